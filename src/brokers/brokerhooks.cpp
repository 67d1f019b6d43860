#include "brokers/brokerhooks.h"

#include "csv/csvwriter.h"

namespace {

// A dollar (or other currency) tax is withheld in yen at the trade's rate; a yen's fraction is
// never withheld.
const QString taxInTradeCurrencyToYen = u"taxInTradeCurrencyToYen"_qs;

// The ledger's own export writes a text a spreadsheet would take for a formula after an
// apostrophe; the text it stands for is the one without it.
const QString restoreSpreadsheetText = u"restoreSpreadsheetText"_qs;

} // namespace

QStringList BrokerHooks::taxHooks()
{
    return {taxInTradeCurrencyToYen};
}

QStringList BrokerHooks::textHooks()
{
    return {restoreSpreadsheetText};
}

std::optional<Decimal> BrokerHooks::tax(const QString &name, const std::optional<Decimal> &value,
                                        const Trade &trade)
{
    if (name == taxInTradeCurrencyToYen && value && trade.rate)
        return Decimal::fromInteger(
            Decimal::multiply(*value, *trade.rate).toInteger(Decimal::Rounding::TowardZero));
    return value;
}

QString BrokerHooks::text(const QString &name, const QString &field)
{
    if (name == restoreSpreadsheetText)
        return CsvWriter::restored(field);
    return field;
}
