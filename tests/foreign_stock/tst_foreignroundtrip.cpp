/*
 * Runs the profit calculation, the break-even search and the target search on each row's texts
 * under every rule set, once normally and once inside a BoxText::Reference::Scope, and requires
 * identical results. everything() flattens all three outcomes into one string list. The list holds
 * the shown texts, trial prices, found and limit flags, and each double profit as its raw 64-bit
 * pattern in hex, so even a last-bit difference fails. A failed outcome adds its message instead,
 * so a refused input must be refused with the same words.
 */
#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtextreference.h"

#include <QTest>

#include <bit>

Q_DECLARE_METATYPE(ForeignStockTexts)

// The foreign calculation as the program makes it, against the same calculation with every
// text's round trip taken the reference way (BoxText::Reference::Scope): the texts, the
// messages and the numbers must be the same, to the bit, under every rule set.
class tst_ForeignRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheReference_data();
    void sameAsTheReference();
};

namespace {

// Both sides on the fixed commission of 8 units.
ForeignStockTexts position(const QString &tts, const QString &kaine, const QString &kabusuu,
                           const QString &urine, const QString &ttb)
{
    ForeignStockTexts texts;
    texts.tts = tts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.ttb = ttb;
    // An expected profit of 30,000 on every row gives the target search something to aim at.
    texts.kitairieki = u"30000"_qs;
    texts.flag1 = texts.flag3 = u"1"_qs;
    return texts;
}

// Both sides on the free setting.
ForeignStockTexts freeSetting(ForeignStockTexts texts, const QString &rate, const QString &amount)
{
    // Kind 2 on both sides, with the same percent and amount for buying and selling.
    texts.flag1 = texts.flag3 = u"2"_qs;
    texts.tesuuryoupercent = texts.tesuuryoupercents = rate;
    texts.tesuuryoukingaku = texts.tesuuryoukingakus = amount;
    return texts;
}

QStringList shown(const ForeignStockTexts &t)
{
    // Keeps a fixed order of inputs then outputs, so entries line up between the two runs and a
    // mismatch points to one box.
    return {t.tts,
            t.kaine,
            t.kabusuu,
            t.urine,
            t.ttb,
            t.kitairieki,
            t.flag1,
            t.tesuuryoupercent,
            t.tesuuryoukingaku,
            t.flag3,
            t.tesuuryoupercents,
            t.tesuuryoukingakus,
            t.kai,
            t.uri,
            t.yaku,
            t.capital,
            t.soneki,
            t.capitalParts};
}

QString number(double value)
{
    // Uses the hex of the double's bit pattern, so 0.0 and −0.0, or values one ulp apart, give
    // different texts.
    return QString::number(std::bit_cast<quint64>(value), 16);
}

QStringList searched(const Outcome<ForeignPriceSearch::Result> &result)
{
    // A failed search adds only its message.
    if (!result)
        return {result.message()};
    return shown(result->texts) << result->prices << QString::number(result->found)
                                << number(result->profit) << QString::number(result->beyondLimit);
}

QStringList everything(const ForeignStockTexts &texts, RuleSet rules)
{
    QStringList all;
    const auto calculation = ForeignProfitAndLoss::calculate(texts, rules);
    if (calculation)
        all << shown(calculation->texts) << number(calculation->profit);
    else
        all << calculation.message();
    return all << searched(ForeignPriceSearch::breakEven(texts, rules))
               << searched(ForeignPriceSearch::targetPrice(texts, rules));
}

} // namespace

void tst_ForeignRoundTrip::sameAsTheReference_data()
{
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::newRow("the worked example")
        << position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs);
    QTest::newRow("a loss in yen from the exchange rate alone")
        << position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"10.6"_qs, u"95"_qs);
    QTest::newRow("a gain in yen from the exchange rate alone")
        << position(u"95"_qs, u"10.5"_qs, u"100"_qs, u"10.4"_qs, u"130"_qs);
    QTest::newRow("selling for nothing")
        << position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"0"_qs, u"108"_qs);

    // Halves at every rounding step: the buying amount (to long, halves to even), the
    // selling amount to the cent and its whole units, the commissions, the tax on the gain.
    QTest::newRow("a buying amount of half a unit rounds to even")
        << position(u"110"_qs, u"10.5"_qs, u"1"_qs, u"12.25"_qs, u"108"_qs);
    // 10.5 rounds down to 10 and 11.5 up to 12, covering both directions of halves to even.
    QTest::newRow("a buying amount of an odd half unit")
        << position(u"110"_qs, u"11.5"_qs, u"1"_qs, u"12.25"_qs, u"108"_qs);
    // 12.34505 × 100 = 1,234.505, a sale that ends in half a cent.
    QTest::newRow("a selling amount of half a cent")
        << position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.34505"_qs, u"108"_qs);
    QTest::newRow("a selling amount of half a unit")
        << position(u"110"_qs, u"10.5"_qs, u"1"_qs, u"12.5"_qs, u"108"_qs);
    QTest::newRow("a free setting whose commissions end in halves") << freeSetting(
        position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs), u"0.005"_qs, u"0"_qs);
    QTest::newRow("a commission in single precision with a fraction")
        << freeSetting(position(u"109.87"_qs, u"123.45"_qs, u"789"_qs, u"135.79"_qs, u"111.11"_qs),
                       u"0.00333"_qs, u"0.5"_qs);
    QTest::newRow("rates with many decimals")
        << position(u"110.123456"_qs, u"10.5"_qs, u"1234"_qs, u"12.25"_qs, u"108.654321"_qs);

    // The largest values and texts that are not usable.
    QTest::newRow("a buying amount above the target search's limit")
        << position(u"110"_qs, u"1000"_qs, u"200000"_qs, u"1100"_qs, u"108"_qs);
    // 30,000 × 100,000 = 3e9 is outside long. The row above, 1,000 × 200,000 = 2e8, stays within
    // it but exceeds the target search's 100,000,000 warning limit.
    QTest::newRow("a buying amount beyond the range of long")
        << position(u"110"_qs, u"30000"_qs, u"100000"_qs, u"31000"_qs, u"108"_qs);
    // A sale of 999,999,999,999,999 units at a TTB of 999,999 is far beyond what a box can show.
    QTest::newRow("a profit beyond what a box shows")
        << position(u"110"_qs, u"1"_qs, u"1"_qs, u"999999999999999"_qs, u"999999"_qs);
    QTest::newRow("full-width digits") << position(
        u"\uFF11\uFF11\uFF10"_qs, u"10.5"_qs, u"\uFF11\uFF10\uFF10"_qs, u"12.25"_qs, u"108"_qs);
    QTest::newRow("a rate that is not a number")
        << position(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"x"_qs);
}

void tst_ForeignRoundTrip::sameAsTheReference()
{
    QFETCH(ForeignStockTexts, texts);
    for (const RuleSet rules : RuleSets::all()) {
        const QStringList fast = everything(texts, rules);
        // The scope is created after fast is computed, so only the second call runs the reference
        // round trips. It ends with each pass of the loop, so the next rule set's first call runs
        // outside it.
        const BoxText::Reference::Scope reference;
        QCOMPARE(fast, everything(texts, rules));
    }
}

QTEST_GUILESS_MAIN(tst_ForeignRoundTrip)
#include "tst_foreignroundtrip.moc"
