/*
 * Types a holding into a stock window. startRecord first moves the navigator to an empty record
 * and stops if that fails, then fills the date, currency, name, price, shares and rate boxes.
 * currencyCaption maps the ledger's currency name onto a caption the currency box lists.
 */
#include "stock/holdingsimulation.h"

#include "store/recordnavigator.h"
#include "widgets/datepicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

bool HoldingSimulation::startRecord(RecordNavigator *records, DatePicker *dateBox,
                                    QPlainTextEdit *nameBox, QLineEdit *priceBox,
                                    QLineEdit *sharesBox, QLineEdit *rateBox,
                                    QComboBox *currencyBox) const
{
    // Nothing is typed unless the move succeeds, so a refused move leaves the current record's
    // boxes untouched.
    if (!records->moveToEmptyRecord())
        return false;
    if (purchased.isValid())
        dateBox->setDate(purchased);
    // Yen holdings have an empty currency and leave the box as it stands.
    if (currencyBox && !currency.isEmpty()) {
        QStringList offered;
        for (int i = 0; i < currencyBox->count(); ++i)
            offered.append(currencyBox->itemText(i));
        const QString caption = currencyCaption(currency, offered);
        // When the box lists no such item, the caption goes in as edit text instead of as a
        // selection.
        const int index = currencyBox->findText(caption);
        if (index >= 0)
            currencyBox->setCurrentIndex(index);
        else
            currencyBox->setEditText(caption);
    }
    nameBox->setPlainText(name);
    priceBox->setText(price);
    sharesBox->setText(shares);
    if (rateBox)
        rateBox->setText(rate);
    return true;
}

QString HoldingSimulation::currencyCaption(const QString &currency, const QStringList &offered)
{
    // NFKC folds full-width letters to ASCII, so a full-width "ＵＳＤ" compares as "USD".
    const QString text = currency.normalized(QString::NormalizationForm_KC).trimmed();
    if (offered.contains(text))
        return text;
    // The names brokers and the ledger give a currency, and the box's own for it.
    static const QList<std::pair<QStringList, QString>> names = {
        {{u"USドル"_qs, u"USD"_qs, u"米ドル"_qs, u"ドル"_qs}, u"米ドル"_qs},
        {{u"EUR"_qs, u"ユーロ"_qs}, u"ユーロ"_qs},
        {{u"AUD"_qs, u"豪ドル"_qs, u"AUドル"_qs}, u"豪ドル"_qs},
        {{u"NZD"_qs, u"NZドル"_qs}, u"NZドル"_qs},
        {{u"SGD"_qs, u"SGドル"_qs, u"SPドル"_qs, u"シンガポールドル"_qs}, u"SPドル"_qs},
        {{u"HKD"_qs, u"HKドル"_qs, u"香港ドル"_qs}, u"HKドル"_qs},
        {{u"CHF"_qs, u"スイスフラン"_qs}, u"スイスフラン"_qs},
    };
    // Spellings match case-insensitively, but a caption is returned only if the box offers it. For
    // example, "usd" with "米ドル" on offer gives "米ドル".
    for (const auto &[spellings, caption] : names) {
        if (spellings.contains(text, Qt::CaseInsensitive) && offered.contains(caption))
            return caption;
    }
    // With no match, the trimmed original comes back, not the normalized text.
    return currency.trimmed();
}
