#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(ForeignStockTexts)
Q_DECLARE_METATYPE(RuleSet)

namespace {

// Both sides on the fixed commission of 8 units.
ForeignStockTexts position(const QString &kaine, const QString &kabusuu, const QString &urine,
                           const QString &tts, const QString &ttb)
{
    ForeignStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.tts = tts;
    texts.ttb = ttb;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    return texts;
}

// Both sides on a free setting of 0 % and 0 units.
ForeignStockTexts noCommission(ForeignStockTexts texts)
{
    texts.flag1 = texts.flag3 = u"2"_qs;
    texts.tesuuryoupercent = texts.tesuuryoupercents = u"0"_qs;
    texts.tesuuryoukingaku = texts.tesuuryoukingakus = u"0"_qs;
    return texts;
}

} // namespace

// The foreign stock calculations under today's rules: the commission as entered, and the tax on
// the gain in yen withheld as 15.315 % and 5 %, each cut to the yen (none on a loss, none in
// NISA). The searches give the lowest price to the cent that reaches the target. Every figure
// is worked by hand in the comment of its row.
class tst_ForeignCurrentRules : public QObject
{
    Q_OBJECT

private slots:
    void profitAndLoss_data();
    void profitAndLoss();
    void zeroCommissionNisaBreaksEvenAtTheBuyingPrice();
    void targetPriceReachesTheProfitAfterTax();
    void breakEvenIsTheLowestCentThatDoesNotLose();
    void aTargetOutOfReachSaysSo();
    void noLowerPriceQualifies_data();
    void noLowerPriceQualifies();
    void theProfitCalculationReproducesTheFoundPrice_data();
    void theProfitCalculationReproducesTheFoundPrice();
};

void tst_ForeignCurrentRules::profitAndLoss_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QStringList>("expected"); // kai, uri, yaku, capital, soneki
    QTest::addColumn<QString>("parts");        // the tax box's tooltip

    // 1,225 x 108 - 1,050 x 110 - (8 x 110 + 8 x 108) = 132,300 - 115,500 - 1,744 = 15,056;
    // national 2,305.83 -> 2,305, local 752.8 -> 752; tax 3,057 (a single 20.315 % gives
    // 3,058.63 -> 3,059); profit 11,999.
    const auto example = position(u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"110"_qs, u"108"_qs);
    QTest::newRow("a gain in yen is taxed in two parts, each cut to the yen")
        << RuleSet::Current << example
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥3,057"_qs, u"¥11,999"_qs}
        << u"所得税・復興特別所得税 ¥2,305 / 住民税 ¥752"_qs;
    const QString noTax = u"所得税・復興特別所得税 ¥0 / 住民税 ¥0"_qs;
    QTest::newRow("a gain in NISA is not taxed")
        << RuleSet::CurrentNisa << example
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥0"_qs, u"¥15,056"_qs}
        << noTax;

    // Up from 10 to 11 dollars, but the yen rises from 150 to 120: 1,100 x 120 - 1,000 x 150
    // - (8 x 150 + 8 x 120) = 132,000 - 150,000 - 2,160 = -20,160, no tax.
    QTest::newRow("a gain in dollars that is a loss in yen pays no tax")
        << RuleSet::Current << position(u"10"_qs, u"100"_qs, u"11"_qs, u"150"_qs, u"120"_qs)
        << QStringList{u"1,000.00"_qs, u"1,100.00"_qs, u"16.00"_qs, u"¥0"_qs, u"-¥20,160"_qs}
        << noTax;

    // Down from 10 to 9.5 dollars, but the yen falls from 100 to 130: 950 x 130 - 1,000 x 100
    // - (800 + 1,040) = 21,660; national 3,317.23 -> 3,317, local 1,083; profit 17,260.
    QTest::newRow("a loss in dollars that is a gain in yen is taxed")
        << RuleSet::Current << position(u"10"_qs, u"100"_qs, u"9.5"_qs, u"100"_qs, u"130"_qs)
        << QStringList{u"1,000.00"_qs, u"950.00"_qs, u"16.00"_qs, u"¥4,400"_qs, u"¥17,260"_qs}
        << u"所得税・復興特別所得税 ¥3,317 / 住民税 ¥1,083"_qs;

    // 132,300 - 115,500 = 16,800; national 2,572.92 -> 2,572, local 840; profit 13,388.
    QTest::newRow("no commission leaves the whole gain to be taxed")
        << RuleSet::Current << noCommission(example)
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"0.00"_qs, u"¥3,412"_qs, u"¥13,388"_qs}
        << u"所得税・復興特別所得税 ¥2,572 / 住民税 ¥840"_qs;

    // 1,900 x 100 - 1,000 x 100 = 90,000: national 13,783.5 -> 13,783, local 4,500; tax
    // 18,283; profit 71,717.
    QTest::newRow("a gain of 90,000 yen is withheld as 13,783 and 4,500 yen")
        << RuleSet::Current
        << noCommission(position(u"10"_qs, u"100"_qs, u"19"_qs, u"100"_qs, u"100"_qs))
        << QStringList{u"1,000.00"_qs, u"1,900.00"_qs, u"0.00"_qs, u"¥18,283"_qs, u"¥71,717"_qs}
        << u"所得税・復興特別所得税 ¥13,783 / 住民税 ¥4,500"_qs;
}

void tst_ForeignCurrentRules::profitAndLoss()
{
    QFETCH(RuleSet, rules);
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QStringList, expected);
    QFETCH(QString, parts);

    const auto calculation = ForeignProfitAndLoss::calculate(texts, rules);
    QVERIFY2(calculation, qPrintable(calculation.message()));
    const ForeignStockTexts &out = calculation->texts;
    QCOMPARE((QStringList{out.kai, out.uri, out.yaku, out.capital, out.soneki}), expected);
    QCOMPARE(out.capitalParts, parts);
    QCOMPARE(calculation->profit, *BoxText::readDouble(expected.last()));

    // The rules of the program's time charge no tax on foreign stocks and write no tax box.
    const auto described = ForeignProfitAndLoss::calculate(texts);
    QVERIFY(described);
    QVERIFY(described->texts.capital.isEmpty());
    QCOMPARE(described->profit - calculation->profit, *BoxText::readDouble(expected.at(3)));
}

void tst_ForeignCurrentRules::zeroCommissionNisaBreaksEvenAtTheBuyingPrice()
{
    // With nothing charged and TTS = TTB = 100 the profit is (price - 10.01) x 100 x 100:
    // exactly 0 at the odd buying price, -100 a cent lower.
    const auto texts
        = noCommission(position(u"10.01"_qs, u"100"_qs, QString(), u"100"_qs, u"100"_qs));
    const auto search = ForeignPriceSearch::breakEven(texts, RuleSet::CurrentNisa);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"10.01"_qs);
    QCOMPARE(search->texts.yaku, u"0.00"_qs);
    QCOMPARE(search->texts.capital, u"¥0"_qs);
    QCOMPARE(search->texts.soneki, u"¥0"_qs);
}

void tst_ForeignCurrentRules::targetPriceReachesTheProfitAfterTax()
{
    auto texts = position(u"10.5"_qs, u"100"_qs, QString(), u"110"_qs, u"108"_qs);
    texts.kitairieki = u"10000"_qs;
    const auto search = ForeignPriceSearch::targetPrice(texts, RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    // At 12.01: 1,201 x 108 - 1,050 x 110 - (880 + 864) = 12,464; national 1,908.86 -> 1,908,
    // local 623.2 -> 623; profit 9,933, short. At 12.02: 12,572; national 1,925.40 -> 1,925,
    // local 628.6 -> 628; tax 2,553; profit 10,019.
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"12.02"_qs);
    QCOMPARE(search->texts.uri, u"1,202.00"_qs);
    QCOMPARE(search->texts.capital, u"¥2,553"_qs);
    QCOMPARE(search->texts.soneki, u"¥10,019"_qs);
    QCOMPARE(search->profit, 10019.0);
}

void tst_ForeignCurrentRules::breakEvenIsTheLowestCentThatDoesNotLose()
{
    // 10.5 x 100, TTS 110, TTB 108: the profit before tax is 10,800 x price - 117,244. At
    // 10.86: 117,288 - 117,244 = 44; national 6.74 -> 6, local 2.2 -> 2; profit 36. At 10.85:
    // 117,180 - 117,244 = -64, a loss.
    const auto texts = position(u"10.5"_qs, u"100"_qs, QString(), u"110"_qs, u"108"_qs);
    const auto search = ForeignPriceSearch::breakEven(texts, RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QCOMPARE(search->texts.urine, u"10.86"_qs);
    QCOMPARE(search->texts.soneki, u"¥36"_qs);

    auto lower = search->texts;
    lower.urine = u"10.85"_qs;
    const auto below = ForeignProfitAndLoss::calculate(lower, RuleSet::Current);
    QVERIFY(below);
    QCOMPARE(below->texts.soneki, u"-¥64"_qs);
}

void tst_ForeignCurrentRules::aTargetOutOfReachSaysSo()
{
    // A fixed commission of 100,000 dollars a side: no price in the range gains 1,000 yen.
    auto texts = position(u"10"_qs, u"1"_qs, QString(), u"100"_qs, u"100"_qs);
    texts.flag1 = texts.flag3 = u"2"_qs;
    texts.tesuuryoupercent = texts.tesuuryoupercents = u"0"_qs;
    texts.tesuuryoukingaku = texts.tesuuryoukingakus = u"100000"_qs;
    texts.kitairieki = u"1000"_qs;
    const auto search = ForeignPriceSearch::targetPrice(texts, RuleSet::Current);
    QVERIFY(!search);
    QCOMPARE(search.message(), u"検索範囲の売値では期待利益額に届きません。"_qs);
}

void tst_ForeignCurrentRules::noLowerPriceQualifies_data()
{
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::newRow("break-even on the fixed commission")
        << position(u"10.5"_qs, u"100"_qs, QString(), u"110"_qs, u"108"_qs);
    // 0.5 % of the selling amount in whole dollars: the commission steps by a dollar, 150 yen,
    // every 200 dollars of the sale, so the profit falls back below the target now and then.
    auto stepping = position(u"25.37"_qs, u"3"_qs, QString(), u"151"_qs, u"150"_qs);
    stepping.flag1 = stepping.flag3 = u"2"_qs;
    stepping.tesuuryoupercent = stepping.tesuuryoupercents = u"0.005"_qs;
    stepping.tesuuryoukingaku = stepping.tesuuryoukingakus = u"0"_qs;
    QTest::newRow("break-even with a commission that steps by a dollar") << stepping;
    stepping.kitairieki = u"1000"_qs;
    QTest::newRow("a target with a commission that steps by a dollar") << stepping;
}

void tst_ForeignCurrentRules::noLowerPriceQualifies()
{
    // Every price to the cent below the one found, tried with the profit-and-loss button:
    // none reaches the target.
    QFETCH(ForeignStockTexts, texts);
    const bool target = !texts.kitairieki.isEmpty();
    const double goal = target ? *BoxText::readDouble(texts.kitairieki) : 0.0;
    const auto search = target ? ForeignPriceSearch::targetPrice(texts, RuleSet::Current)
                               : ForeignPriceSearch::breakEven(texts, RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(search->profit >= goal);
    const auto found = qint64(std::llround(*BoxText::readDouble(search->texts.urine) * 100));
    for (qint64 cents = 0; cents < found; ++cents) {
        auto trial = texts;
        trial.urine = QString::number(double(cents) / 100, 'f', 2);
        const auto calculation = ForeignProfitAndLoss::calculate(trial, RuleSet::Current);
        QVERIFY(calculation);
        QVERIFY2(calculation->profit < goal, qPrintable(trial.urine));
    }
}

void tst_ForeignCurrentRules::theProfitCalculationReproducesTheFoundPrice_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::newRow("break-even of 10.5 x 100 under today's rules")
        << RuleSet::Current << position(u"10.5"_qs, u"100"_qs, QString(), u"110"_qs, u"108"_qs);
    QTest::newRow("break-even of 10.5 x 100 in NISA")
        << RuleSet::CurrentNisa << position(u"10.5"_qs, u"100"_qs, QString(), u"110"_qs, u"108"_qs);
}

void tst_ForeignCurrentRules::theProfitCalculationReproducesTheFoundPrice()
{
    QFETCH(RuleSet, rules);
    QFETCH(ForeignStockTexts, texts);
    const auto search = ForeignPriceSearch::breakEven(texts, rules);
    QVERIFY2(search, qPrintable(search.message()));
    const auto calculation = ForeignProfitAndLoss::calculate(search->texts, rules);
    QVERIFY(calculation);
    QCOMPARE(calculation->texts.soneki, search->texts.soneki);
    QCOMPARE(calculation->texts.capital, search->texts.capital);
    QVERIFY(calculation->profit >= 0);
}

QTEST_GUILESS_MAIN(tst_ForeignCurrentRules)
#include "tst_foreigncurrentrules.moc"
