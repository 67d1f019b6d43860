#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "numbers/boxtextreference.h"

#include <QTest>

#include <bit>

Q_DECLARE_METATYPE(DomesticStockTexts)

// The domestic calculation as the program makes it, against the same calculation with every
// text's round trip taken the reference way (BoxText::Reference::Scope): the texts, the
// messages and the numbers must be the same, to the bit, under every rule set.
class tst_DomesticRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheReference_data();
    void sameAsTheReference();
};

namespace {

// A position on the schedule for both sides, capital-gains tax withheld, 0.1 % transaction tax.
DomesticStockTexts position(const QString &kaine, const QString &kabusuu, const QString &urine)
{
    DomesticStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.kitairieki = u"50000"_qs;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    texts.flag2 = u"1"_qs;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

// Both sides on the free setting.
DomesticStockTexts freeSetting(DomesticStockTexts texts, const QString &rate, const QString &amount)
{
    texts.flag1 = texts.flag3 = u"2"_qs;
    texts.tesuuryoupercent = texts.tesuuryoupercents = rate;
    texts.tesuuryoukingaku = texts.tesuuryoukingakus = amount;
    return texts;
}

// Every box's text and every number, so that a difference shows where it lies.
QStringList shown(const DomesticStockTexts &t)
{
    return {t.kaine,
            t.kabusuu,
            t.urine,
            t.kitairieki,
            t.flag1,
            t.tesuuryoupercent,
            t.tesuuryoukingaku,
            t.flag3,
            t.tesuuryoupercents,
            t.tesuuryoukingakus,
            t.flag2,
            t.torihikizei,
            t.kai,
            t.uri,
            t.yaku,
            t.shouhizei,
            t.yuuka,
            t.capital,
            t.soneki,
            t.capitalParts};
}

QString number(double value)
{
    return QString::number(std::bit_cast<quint64>(value), 16);
}

QStringList calculated(const DomesticStockTexts &texts, RuleSet rules)
{
    const auto calculation = DomesticProfitAndLoss::calculate(texts, rules);
    if (!calculation)
        return {calculation.message()};
    QStringList all = shown(calculation->texts);
    all << QString::number(calculation->buying.amount)
        << number(double(calculation->buying.commission))
        << QString::number(calculation->buying.beyondSchedule)
        << QString::number(calculation->evaluation.sellingAmount)
        << number(calculation->evaluation.profit)
        << QString::number(calculation->evaluation.sellingBeyondSchedule);

    // A search's trial: the selling side sets the transaction tax rate.
    DomesticStockTexts trial = calculation->texts;
    const auto evaluation = DomesticProfitAndLoss::evaluate(
        trial, calculation->buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule,
        rules);
    all << (evaluation ? number(evaluation->profit) : evaluation.message()) << shown(trial);
    return all;
}

QStringList searched(const Outcome<DomesticPriceSearch::Result> &result)
{
    if (!result)
        return {result.message()};
    QStringList all = shown(result->texts);
    all << QString::number(result->trials.size()) << QString::number(result->found)
        << number(result->profit);
    for (const DomesticPriceSearch::Trial &trial : result->trials)
        all << trial.price << number(trial.difference) << shown(trial.texts);
    return all;
}

QStringList everything(const DomesticStockTexts &texts, RuleSet rules)
{
    return calculated(texts, rules) << searched(DomesticPriceSearch::breakEven(texts, rules))
                                    << searched(DomesticPriceSearch::targetPrice(texts, rules));
}

} // namespace

void tst_DomesticRoundTrip::sameAsTheReference_data()
{
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::newRow("the worked example") << position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    QTest::newRow("a loss") << position(u"1000"_qs, u"1000"_qs, u"900"_qs);
    QTest::newRow("a loss of every cost") << position(u"1000"_qs, u"1000"_qs, u"1000"_qs);
    QTest::newRow("selling for nothing") << position(u"1000"_qs, u"1000"_qs, u"0"_qs);
    auto declared = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    declared.flag2 = u"2"_qs;
    QTest::newRow("the tax declared separately") << declared;

    // The edges of the schedule's tiers, on the selling side and the buying side.
    QTest::newRow("a selling amount at the first tier's edge")
        << position(u"900"_qs, u"1000"_qs, u"1000"_qs);
    QTest::newRow("a selling amount just past the first tier")
        << position(u"900"_qs, u"1000"_qs, u"1000.001"_qs);
    QTest::newRow("a buying amount at the second tier's edge")
        << position(u"5000"_qs, u"1000"_qs, u"5100"_qs);
    QTest::newRow("a buying amount just past the second tier")
        << position(u"5000.001"_qs, u"1000"_qs, u"5100"_qs);
    QTest::newRow("amounts at the third and fourth tiers' edges")
        << position(u"10000"_qs, u"1000"_qs, u"30000"_qs);
    QTest::newRow("amounts at the fifth and last tiers' edges")
        << position(u"50000"_qs, u"1000"_qs, u"100000"_qs);
    QTest::newRow("a selling amount just beyond the schedule")
        << position(u"50000"_qs, u"1000"_qs, u"100000.001"_qs);
    QTest::newRow("a buying amount beyond the schedule")
        << position(u"100001"_qs, u"1000"_qs, u"110000"_qs);

    // Halves at every rounding step: the amounts (to long, halves to even), the commissions
    // and their consumption tax, the transaction tax and the tax on the gain (the patterns,
    // halves away from zero).
    QTest::newRow("a buying amount of a half yen rounds to even")
        << position(u"100.5"_qs, u"1"_qs, u"150"_qs);
    QTest::newRow("a buying amount of an odd half yen")
        << position(u"101.5"_qs, u"1"_qs, u"150"_qs);
    QTest::newRow("a selling amount shown with half a yen")
        << position(u"1000"_qs, u"1000"_qs, u"1200.0005"_qs);
    QTest::newRow("a selling amount shown with an odd half yen")
        << position(u"1000"_qs, u"1000"_qs, u"1200.0015"_qs);
    QTest::newRow("a transaction tax of half a yen")
        << position(u"1000"_qs, u"1000"_qs, u"1234.5"_qs);
    QTest::newRow("a commission whose consumption tax ends in a half")
        << freeSetting(position(u"1000"_qs, u"1000"_qs, u"1200"_qs), u"0"_qs, u"2510"_qs);
    QTest::newRow("a commission in single precision with a fraction")
        << freeSetting(position(u"1234.56"_qs, u"789"_qs, u"1357.9"_qs), u"0.00333"_qs, u"0.5"_qs);
    QTest::newRow("a free setting of nothing")
        << freeSetting(position(u"1000"_qs, u"1000"_qs, u"1200"_qs), u"0"_qs, u"0"_qs);
    QTest::newRow("a free setting whose commission is half a yen")
        << freeSetting(position(u"100"_qs, u"1"_qs, u"120"_qs), u"0"_qs, u"0.5"_qs);
    QTest::newRow("a gain whose tax parts end in fractions")
        << position(u"1000"_qs, u"1000"_qs, u"1234.567"_qs);

    // The largest values: amounts near the range of long, and beyond it.
    QTest::newRow("a selling amount near the range of long")
        << position(u"1000000"_qs, u"2000"_qs, u"1073741.8235"_qs);
    QTest::newRow("a selling amount beyond the range of long")
        << position(u"1000000"_qs, u"2000"_qs, u"1073742"_qs);
    QTest::newRow("a buying amount beyond the range of long")
        << position(u"2000000"_qs, u"2000"_qs, u"1"_qs);
    QTest::newRow("a price too large to use")
        << position(u"1000"_qs, u"1000"_qs, u"1000000000000000"_qs);

    // Texts as a person types them, and texts that are not numbers.
    QTest::newRow("full-width digits and a yen sign") << position(
        u"\uFFE5\uFF11,\uFF10\uFF10\uFF10"_qs, u"\uFF11\uFF10\uFF10\uFF10"_qs, u" 1,200 "_qs);
    QTest::newRow("a selling price that is not a number")
        << position(u"1000"_qs, u"1000"_qs, u"abc"_qs);
    auto badRate = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    badRate.torihikizei = u"x"_qs;
    QTest::newRow("a transaction tax rate that is not a number") << badRate;
}

void tst_DomesticRoundTrip::sameAsTheReference()
{
    QFETCH(DomesticStockTexts, texts);
    for (const RuleSet rules : RuleSets::all()) {
        const QStringList fast = everything(texts, rules);
        const BoxText::Reference::Scope reference;
        QCOMPARE(fast, everything(texts, rules));
    }
}

QTEST_GUILESS_MAIN(tst_DomesticRoundTrip)
#include "tst_domesticroundtrip.moc"
