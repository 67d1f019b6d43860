#pragma once

#include "ledger/decimal.h"
#include "ledger/trade.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of a broker's file that data cannot say, each under the name a format description
// gives it in "hooks".
namespace BrokerHooks {

// The names of the hooks for the tax column and for text fields.
QStringList taxHooks();
QStringList textHooks();

// The tax of `trade` as the ledger keeps it (yen), from the column's value under hook `name`.
std::optional<Decimal> tax(const QString &name, const std::optional<Decimal> &value,
                           const Trade &trade);
// A text field as the ledger keeps it, from the field's text under hook `name`.
QString text(const QString &name, const QString &field);

} // namespace BrokerHooks
