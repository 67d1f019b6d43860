#pragma once

#include <QString>

// How the import compares the texts of a broker's file with those of a format description.
namespace BrokerText {

// Full-width letters and digits made half-width, the padding gone.
QString normal(const QString &text);

} // namespace BrokerText
