#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

class DatePicker;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class RecordNavigator;

// A holding handed to a stock window to simulate its sale: the texts its boxes take, as a
// person would type them. For a foreign holding the price is in the currency and `rate` is the
// TTS the price was worked back at; for a yen holding `rate` is empty.
struct HoldingSimulation
{
    QString name;     // 銘柄名
    QString price;    // 買値: the average unit cost
    QString shares;   // 株数: the quantity held
    QString rate;     // TTS
    QDate purchased;  // 購入日: the 約定日 of the holding's latest purchase
    QString currency; // 通貨 as the ledger names it ("USドル"); empty for yen

    // Moves the stock window's `records` to a record that holds nothing (one is added after the
    // last when every record is in use) and types the holding into its boxes: the purchase
    // date, the name, the buying price, the shares and, where the window has them, the TTS and
    // the currency. False when the window keeps its record.
    bool startRecord(RecordNavigator *records, DatePicker *dateBox, QPlainTextEdit *nameBox,
                     QLineEdit *priceBox, QLineEdit *sharesBox, QLineEdit *rateBox = nullptr,
                     QComboBox *currencyBox = nullptr) const;

    // The caption a currency box offers for the ledger's `currency` ("USドル" is the box's
    // "米ドル"); the ledger's own text where the box offers none of its names.
    static QString currencyCaption(const QString &currency, const QStringList &offered);
};

Q_DECLARE_METATYPE(HoldingSimulation)
