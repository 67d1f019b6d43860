#pragma once

#include <QMetaType>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class RecordNavigator;

// A holding handed to a stock window to simulate its sale: the texts its boxes take, as a
// person would type them. For a foreign holding the price is in the currency and `rate` is the
// TTS the price was worked back at; for a yen holding `rate` is empty.
struct HoldingSimulation
{
    QString name;   // 銘柄名
    QString price;  // 買値: the average unit cost
    QString shares; // 株数: the quantity held
    QString rate;   // TTS

    // Moves the stock window's `records` to a record that holds nothing (one is added after the
    // last when every record is in use) and types the holding into its boxes: the name, the
    // buying price, the shares and, where the window has one, the TTS. False when the window
    // keeps its record.
    bool startRecord(RecordNavigator *records, QPlainTextEdit *nameBox, QLineEdit *priceBox,
                     QLineEdit *sharesBox, QLineEdit *rateBox = nullptr) const;
};

Q_DECLARE_METATYPE(HoldingSimulation)
