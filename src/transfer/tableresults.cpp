/*
 * Turns one stored calculator record into the texts its window's result boxes would show. compute
 * picks the table's function by name. Each function reads its inputs from the record through
 * Record, which looks columns up by name, and runs the calculation under the given rule set. It
 * returns the result texts in resultHeaders order, with a remark. Every lookup here compares
 * against the same four table-name constants, so a name that matches none of them gets empty
 * answers.
 */
#include "transfer/tableresults.h"

#include "deposits/domesticdeposit.h"
#include "deposits/foreigndeposit.h"
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "foreign_stock/foreignprofitandloss.h"

namespace {

// The table names as stored. tableNames lists them in menu order, which differs from the order
// here.
const QString kokunaikabu = u"kokunaikabu"_qs;
const QString gaikokukabu = u"gaikokukabu"_qs;
const QString teikij = u"teikij"_qs;
const QString gaikayokin = u"gaikayokin"_qs;

// The stored text of `column`, as the bound box would show it.
struct Record
{
    // These are references, so a Record must not outlive the lists it was built from; compute uses
    // it only within its own call.
    const QStringList &columns;
    const QList<QVariant> &values;

    QString operator[](const QString &column) const
    {
        // Each of these gives an empty string: a column missing from `columns`, an index past the
        // end of `values` (columns {a, b} with values {1}, asked for b) or a NULL value. The
        // calculation then sees an empty box rather than failing here.
        const qsizetype i = columns.indexOf(column);
        return i < 0 || i >= values.size() || values[i].isNull() ? QString() : values[i].toString();
    }
};

TableResults::Results domesticStock(const Record &record, RuleSet rules)
{
    DomesticStockTexts texts;
    texts.kaine = record[u"kaine"_qs];
    texts.kabusuu = record[u"kabusuu"_qs];
    texts.urine = record[u"urine"_qs];
    texts.flag1 = record[u"flag1"_qs];
    texts.tesuuryoupercent = record[u"tesuuryoupercent"_qs];
    texts.tesuuryoukingaku = record[u"tesuuryoukingaku"_qs];
    texts.flag3 = record[u"flag3"_qs];
    texts.tesuuryoupercents = record[u"tssuuryoupercents"_qs]; // stored under another name
    texts.tesuuryoukingakus = record[u"tesuuryoukingakus"_qs];
    texts.flag2 = record[u"flag2"_qs];
    texts.torihikizei = record[u"torihikizei"_qs];
    const auto calculation = DomesticProfitAndLoss::calculate(texts, rules);
    // On failure all seven result texts are empty, one per kokunaikabu header, and the remark
    // carries the calculation's message.
    if (!calculation)
        return {QStringList(7), calculation.message()};
    const DomesticStockTexts &out = calculation->texts;
    QStringList warnings;
    if (calculation->buying.beyondSchedule)
        warnings.append(DomesticMessages::buyingBeyondSchedule);
    if (calculation->evaluation.sellingBeyondSchedule)
        warnings.append(DomesticMessages::sellingBeyondSchedule);
    // Both warnings can apply at once; they are joined with one space into the remark, which stays
    // empty when neither applies.
    return {{out.kai, out.uri, out.yaku, out.shouhizei, out.yuuka, out.capital, out.soneki},
            warnings.join(u' ')};
}

TableResults::Results foreignStock(const Record &record, RuleSet rules)
{
    ForeignStockTexts texts;
    texts.tts = record[u"tts"_qs];
    texts.kaine = record[u"kaine"_qs];
    texts.kabusuu = record[u"kabusuu"_qs];
    texts.urine = record[u"urine"_qs];
    texts.ttb = record[u"ttb"_qs];
    texts.flag1 = record[u"flag1"_qs];
    texts.tesuuryoupercent = record[u"tesuuryoupercent"_qs];
    texts.tesuuryoukingaku = record[u"tesuuryoukingaku"_qs];
    texts.flag3 = record[u"falg3"_qs]; // stored under another name
    texts.tesuuryoupercents = record[u"tssuuryoupercents"_qs];
    texts.tesuuryoukingakus = record[u"tesuuryoukingakus"_qs];
    const auto calculation = ForeignProfitAndLoss::calculate(texts, rules);
    // On failure there are five empty texts, matching the five gaikokukabu headers; a successful
    // computation carries no remark here.
    if (!calculation)
        return {QStringList(5), calculation.message()};
    // The tax on the yen gain has a box of its own only under today's rules; otherwise it
    // stays empty.
    const ForeignStockTexts &out = calculation->texts;
    return {{out.kai, out.uri, out.yaku, out.capital, out.soneki}, {}};
}

TableResults::Results domesticDeposit(const Record &record, RuleSet rules)
{
    const DomesticDeposit::Outcome outcome
        = DomesticDeposit::compute({record[u"gannkinn"_qs], record[u"risoku"_qs],
                                    record[u"yonyuukikann"_qs], record[u"fukurikikan"_qs]},
                                   rules);
    // Two empty texts on failure, as teikij has two result headers.
    if (!outcome.computed)
        return {QStringList(2), outcome.message};
    // The message is passed on even when the deposit computes, so a warning it holds reaches the
    // remark column.
    return {{outcome.risokugaku, outcome.gensenrisokugaku}, outcome.message};
}

TableResults::Results foreignDeposit(const Record &record, RuleSet rules)
{
    const ForeignDeposit::Outcome outcome = ForeignDeposit::compute(
        {record[u"gankin"_qs], record[u"tts"_qs], record[u"riritsu"_qs], record[u"yonyuukikan"_qs],
         record[u"fukurikikan"_qs], record[u"ttb"_qs]},
        rules);
    // Six empty texts on failure, one per gaikayokin header; on success the message again travels
    // with the results.
    if (!outcome.computed)
        return {QStringList(6), outcome.message};
    return {{outcome.ganpon, outcome.risokugaku, outcome.gensenrisokugaku, outcome.goukei,
             outcome.tedorigaku, outcome.soneki},
            outcome.message};
}

} // namespace

const QString TableResults::remarkHeader = u"備考"_qs;
const QString TableResults::ruleSetHeader = u"計算ルール"_qs;

const QStringList &TableResults::tableNames()
{
    static const QStringList names = {kokunaikabu, teikij, gaikokukabu, gaikayokin};
    return names;
}

QString TableResults::caption(const QString &table)
{
    if (table == kokunaikabu)
        return u"国内株"_qs;
    if (table == teikij)
        return u"国内定期預金"_qs;
    if (table == gaikokukabu)
        return u"外国株"_qs;
    if (table == gaikayokin)
        return u"外貨預金"_qs;
    return table;
}

QString TableResults::tableOfWindow(const QString &windowName)
{
    // kokunaiteiki is the one window whose name differs from its table's. Any other window counts
    // only when its name is itself a table name.
    if (windowName == u"kokunaiteiki")
        return teikij;
    return tableNames().contains(windowName) ? windowName : QString();
}

QStringList TableResults::resultHeaders(const QString &table)
{
    if (table == kokunaikabu)
        return {u"買付額"_qs, u"売付額"_qs,         u"委託手数料"_qs,
                u"消費税"_qs, u"有価証券取引税"_qs, u"キャピタルゲイン課税"_qs,
                u"損益額"_qs};
    if (table == gaikokukabu)
        return {u"買付額(外貨）"_qs, u"売付額(外貨)"_qs, u"委託手数料(外貨)"_qs,
                u"キャピタルゲイン課税(円)"_qs, u"損益額(円)"_qs};
    if (table == teikij)
        return {u"利息額"_qs, u"源泉後利息額"_qs};
    if (table == gaikayokin)
        return {u"元本（外貨建て）"_qs, u"利息額（外貨建て）"_qs, u"源泉後利息額（外貨建て）"_qs,
                u"合計（外貨建て）"_qs, u"手取額(円)"_qs,         u"実質損益(円)"_qs};
    return {};
}

QStringList TableResults::exportHeaders(const QString &table)
{
    // Each label gets its unit appended, so 損益額 becomes 損益額(円). For gaikokukabu the first three
    // are in the foreign currency and the last two in yen.
    const QString yen = u"(円)"_qs;
    const QString foreign = u"(外貨)"_qs;
    if (table == kokunaikabu)
        return {u"買付額"_qs + yen, u"売付額"_qs + yen,         u"委託手数料"_qs + yen,
                u"消費税"_qs + yen, u"有価証券取引税"_qs + yen, u"キャピタルゲイン課税"_qs + yen,
                u"損益額"_qs + yen};
    if (table == gaikokukabu)
        return {u"買付額"_qs + foreign, u"売付額"_qs + foreign, u"委託手数料"_qs + foreign,
                u"キャピタルゲイン課税"_qs + yen, u"損益額"_qs + yen};
    if (table == teikij)
        return {u"利息額"_qs + yen, u"源泉後利息額"_qs + yen};
    if (table == gaikayokin)
        return {u"元本"_qs + foreign, u"利息額"_qs + foreign, u"源泉後利息額"_qs + foreign,
                u"合計"_qs + foreign, u"手取額"_qs + yen,     u"実質損益"_qs + yen};
    return {};
}

TableResults::Results TableResults::compute(const QString &table, const QStringList &columns,
                                            const QList<QVariant> &values, RuleSet rules)
{
    const Record record{columns, values};
    if (table == kokunaikabu)
        return domesticStock(record, rules);
    if (table == gaikokukabu)
        return foreignStock(record, rules);
    if (table == teikij)
        return domesticDeposit(record, rules);
    if (table == gaikayokin)
        return foreignDeposit(record, rules);
    // An unknown table gives no texts and no remark.
    return {};
}
