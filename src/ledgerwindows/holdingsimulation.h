#pragma once

#include <QMetaType>
#include <QString>

// A holding handed to a stock window to simulate its sale: the texts its boxes take, as a
// person would type them. For a foreign holding the price is in the currency and `rate` is the
// TTS the price was worked back at; for a yen holding `rate` is empty.
struct HoldingSimulation
{
    QString name;   // 銘柄名
    QString price;  // 買値: the average unit cost
    QString shares; // 株数: the quantity held
    QString rate;   // TTS
};

Q_DECLARE_METATYPE(HoldingSimulation)
