#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "numbers/boxtext.h"

#include <QTest>

Q_DECLARE_METATYPE(DomesticStockTexts)
Q_DECLARE_METATYPE(RuleSet)

namespace {

// Both sides on the schedule, capital-gains tax withheld, 0.1 % transaction tax stored.
DomesticStockTexts position(const QString &kaine, const QString &kabusuu, const QString &urine,
                            const QString &kitairieki = QString())
{
    DomesticStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.kitairieki = kitairieki;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    texts.flag2 = u"1"_qs;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

// Both sides on free setting with the given rate (a fraction) and amount.
DomesticStockTexts freeSetting(DomesticStockTexts texts, const QString &rate, const QString &amount)
{
    texts.flag1 = texts.flag3 = u"2"_qs;
    texts.tesuuryoupercent = texts.tesuuryoupercents = rate;
    texts.tesuuryoukingaku = texts.tesuuryoukingakus = amount;
    return texts;
}

} // namespace

// The domestic stock calculations under today's rules: a 10 % consumption tax, no transaction
// tax, the tax on the gain withheld as 15.315 % and 5 %, each cut to the yen (none on a loss,
// none in NISA), and no minimum commission for a free setting. The searches give the lowest
// whole-yen price that reaches the target. Every figure is worked by hand in the comment of
// its row.
class tst_DomesticCurrentRules : public QObject
{
    Q_OBJECT

private slots:
    void profitAndLoss_data();
    void profitAndLoss();
    void theTransactionTaxRateOfTheRecordStays();
    void aFreeSideHasNoScheduleLimit();
    void zeroCommissionNisaBreaksEvenAtTheBuyingPrice();
    void breakEvenUnderTheScheduleAndTodaysTaxes();
    void targetPriceReachesTheProfitAfterTax();
    void targetAtATierEdge_data();
    void targetAtATierEdge();
    void aSearchOutOfReachSaysSo_data();
    void aSearchOutOfReachSaysSo();
    void noLowerPriceQualifies_data();
    void noLowerPriceQualifies();
    void theProfitCalculationReproducesTheFoundPrice_data();
    void theProfitCalculationReproducesTheFoundPrice();
};

void tst_DomesticCurrentRules::profitAndLoss_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<QStringList>("expected"); // kai, uri, yaku, shouhizei, yuuka, capital, soneki
    QTest::addColumn<QString>("parts");        // the tax box's tooltip

    // K 1,000,000, B 11,500; S 1,200,000, C 10,800 + 2,500 = 13,300; commission 24,800;
    // consumption tax 1,150 + 1,330 = 2,480; gain 1,200,000 - 1,000,000 - 24,800 - 2,480
    // = 172,720; national 172,720 x 0.15315 = 26,452.068 -> 26,452, local 8,636; tax 35,088;
    // profit 172,720 - 35,088 = 137,632.
    const QStringList gain{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                           u"¥0"_qs,         u"¥35,088"_qs,    u"¥137,632"_qs};
    const QString gainParts = u"所得税・復興特別所得税 ¥26,452 / 住民税 ¥8,636"_qs;
    QTest::newRow("a gain is taxed in two parts after commissions and their 10 % tax")
        << RuleSet::Current << position(u"1000"_qs, u"1000"_qs, u"1200"_qs) << gain << gainParts;

    auto declared = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    declared.flag2 = u"2"_qs;
    QTest::newRow("a declared gain is taxed the same as a withheld one")
        << RuleSet::Current << declared << gain << gainParts;

    const QString noTax = u"所得税・復興特別所得税 ¥0 / 住民税 ¥0"_qs;
    QTest::newRow("a gain in NISA is not taxed")
        << RuleSet::CurrentNisa << position(u"1000"_qs, u"1000"_qs, u"1200"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                       u"¥0"_qs,         u"¥0"_qs,         u"¥172,720"_qs}
        << noTax;

    // S 1,000,000, C 11,500; commission 23,000; consumption tax 2,300; loss 25,300, no tax.
    QTest::newRow("a loss pays no tax")
        << RuleSet::Current << position(u"1000"_qs, u"1000"_qs, u"1000"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,000,000"_qs, u"¥23,000"_qs, u"¥2,300"_qs,
                       u"¥0"_qs,         u"¥0"_qs,         u"-¥25,300"_qs}
        << noTax;

    // No commission at all: gain 200,000, national 30,630, local 10,000; profit 159,370.
    QTest::newRow("a free setting of 0 % and 0 yen charges nothing")
        << RuleSet::Current
        << freeSetting(position(u"1000"_qs, u"1000"_qs, u"1200"_qs), u"0"_qs, u"0"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥0"_qs,      u"¥0"_qs,
                       u"¥0"_qs,         u"¥40,630"_qs,    u"¥159,370"_qs}
        << u"所得税・復興特別所得税 ¥30,630 / 住民税 ¥10,000"_qs;

    // A gain of 90,000: national 90,000 x 0.15315 = 13,783.5 -> 13,783, local 4,500; tax
    // 18,283 (a single 20.315 % gives 18,283.5); profit 71,717.
    QTest::newRow("a gain of 90,000 yen is withheld as 13,783 and 4,500 yen")
        << RuleSet::Current
        << freeSetting(position(u"1000"_qs, u"100"_qs, u"1900"_qs), u"0"_qs, u"0"_qs)
        << QStringList{u"¥100,000"_qs, u"¥190,000"_qs, u"¥0"_qs,      u"¥0"_qs,
                       u"¥0"_qs,       u"¥18,283"_qs,  u"¥71,717"_qs}
        << u"所得税・復興特別所得税 ¥13,783 / 住民税 ¥4,500"_qs;

    // B 100,000 x 0.001 = 100, C 110,000 x 0.001 = 110, both below 2,500; commission 210;
    // consumption tax 10 + 11 = 21; gain 110,000 - 100,000 - 210 - 21 = 9,769; national
    // 1,496.117 -> 1,496, local 488.45 -> 488; tax 1,984, where a single 20.315 % gives
    // 1,984.572 -> 1,985; profit 7,785.
    QTest::newRow("both parts cut a fraction, a yen less than a single rate")
        << RuleSet::Current
        << freeSetting(position(u"500"_qs, u"200"_qs, u"550"_qs), u"0.001"_qs, u"0"_qs)
        << QStringList{u"¥100,000"_qs, u"¥110,000"_qs, u"¥210"_qs,  u"¥21"_qs,
                       u"¥0"_qs,       u"¥1,984"_qs,   u"¥7,785"_qs}
        << u"所得税・復興特別所得税 ¥1,496 / 住民税 ¥488"_qs;

    // K 100,000 and S 120,000: 1,150 and 1,380 by the schedule, 2,500 each by its minimum;
    // commission 5,000; consumption tax 500; gain 14,500; national 2,220.675 -> 2,220, local
    // 725; tax 2,945; profit 11,555.
    QTest::newRow("the schedule keeps its 2,500-yen minimum")
        << RuleSet::Current << position(u"100"_qs, u"1000"_qs, u"120"_qs)
        << QStringList{u"¥100,000"_qs, u"¥120,000"_qs, u"¥5,000"_qs, u"¥500"_qs,
                       u"¥0"_qs,       u"¥2,945"_qs,   u"¥11,555"_qs}
        << u"所得税・復興特別所得税 ¥2,220 / 住民税 ¥725"_qs;

    // 6,250 - 1,000 - 5,000 commission - 500 consumption tax = -250: no tax on a loss.
    auto small = position(u"1000"_qs, u"1"_qs, u"6250"_qs);
    QTest::newRow("a gain before commissions that turns into a loss after them pays no tax")
        << RuleSet::Current << small
        << QStringList{u"¥1,000"_qs, u"¥6,250"_qs, u"¥5,000"_qs, u"¥500"_qs,
                       u"¥0"_qs,     u"¥0"_qs,     u"-¥250"_qs}
        << noTax;
}

void tst_DomesticCurrentRules::profitAndLoss()
{
    QFETCH(RuleSet, rules);
    QFETCH(DomesticStockTexts, texts);
    QFETCH(QStringList, expected);
    QFETCH(QString, parts);

    const auto calculation = DomesticProfitAndLoss::calculate(texts, rules);
    QVERIFY2(calculation, qPrintable(calculation.message()));
    const DomesticStockTexts &out = calculation->texts;
    QCOMPARE((QStringList{out.kai, out.uri, out.yaku, out.shouhizei, out.yuuka, out.capital,
                          out.soneki}),
             expected);
    QCOMPARE(out.capitalParts, parts);
    QCOMPARE(calculation->evaluation.profit, *BoxText::readDouble(expected.last()));

    // The same texts under the rules of the program's time give that time's results.
    const auto described = DomesticProfitAndLoss::calculate(texts);
    QVERIFY(described);
    QVERIFY(described->texts.soneki != out.soneki || expected.last() == u"¥0"_qs);
    QVERIFY(described->texts.capitalParts.isEmpty());
}

void tst_DomesticCurrentRules::theTransactionTaxRateOfTheRecordStays()
{
    // Today's searches charge no transaction tax and leave the record's rate as it is, so the
    // rules of the program's time still find it there.
    auto texts = position(u"1000"_qs, u"1000"_qs, QString());
    texts.torihikizei = u"0.003"_qs;
    const auto search = DomesticPriceSearch::breakEven(texts, RuleSet::Current);
    QVERIFY(search);
    QCOMPARE(search->texts.torihikizei, u"0.003"_qs);
    QCOMPARE(search->texts.yuuka, u"¥0"_qs);
}

void tst_DomesticCurrentRules::aFreeSideHasNoScheduleLimit()
{
    // 150,000,000 on both sides at 0.1 %: 150,000 and 150,000.1 x 1,000 -> 150,000 yen each,
    // no minimum and no word about the schedule's limit, which does not price these sides.
    const auto texts
        = freeSetting(position(u"150000"_qs, u"1000"_qs, u"150000"_qs), u"0.001"_qs, u"0"_qs);
    const auto today = DomesticProfitAndLoss::calculate(texts, RuleSet::Current);
    QVERIFY(today);
    QVERIFY(!today->buying.beyondSchedule);
    QVERIFY(!today->evaluation.sellingBeyondSchedule);
    QCOMPARE(today->texts.yaku, u"¥300,000"_qs);

    const auto scheduled = DomesticProfitAndLoss::calculate(
        position(u"150000"_qs, u"1000"_qs, u"150000"_qs), RuleSet::Current);
    QVERIFY(scheduled);
    QVERIFY(scheduled->buying.beyondSchedule);
    QVERIFY(scheduled->evaluation.sellingBeyondSchedule);
    QCOMPARE(scheduled->texts.yaku, u"¥5,000"_qs);
}

void tst_DomesticCurrentRules::zeroCommissionNisaBreaksEvenAtTheBuyingPrice()
{
    // With nothing charged the profit is (price - 1,001) x 100: exactly 0 at the odd buying
    // price itself, the lowest price the search looks at.
    const auto texts = freeSetting(position(u"1001"_qs, u"100"_qs, QString()), u"0"_qs, u"0"_qs);
    const auto search = DomesticPriceSearch::breakEven(texts, RuleSet::CurrentNisa);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"¥1,001"_qs);
    QCOMPARE(search->texts.soneki, u"¥0"_qs);
    QCOMPARE(search->texts.yaku, u"¥0"_qs);
    QCOMPARE(search->texts.capital, u"¥0"_qs);
    QCOMPARE(search->profit, 0.0);
}

void tst_DomesticCurrentRules::breakEvenUnderTheScheduleAndTodaysTaxes()
{
    // 100 x 2,000: K 200,000, B 2,500 (the minimum). Up to a selling amount of 217,391 the
    // selling commission is 2,500 too, so the gain is 2,000 x price - 205,500: 102 loses
    // 1,500, 103 gains 500, national 76.575 -> 76, local 25, a profit of 399.
    const auto search = DomesticPriceSearch::breakEven(position(u"100"_qs, u"2000"_qs, QString()),
                                                       RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"¥103"_qs);
    QCOMPARE(search->texts.yaku, u"¥5,000"_qs);
    QCOMPARE(search->texts.shouhizei, u"¥500"_qs);
    QCOMPARE(search->texts.capital, u"¥101"_qs);
    QCOMPARE(search->texts.soneki, u"¥399"_qs);
    QCOMPARE(search->trials.size(), 1);
}

void tst_DomesticCurrentRules::targetPriceReachesTheProfitAfterTax()
{
    // 3,000 x 2,000 with 50,000 expected after tax. K 6,000,000, B 42,000 + 12,500 = 54,500.
    // At 3,092: S 6,184,000, C 43,288 + 12,500 = 55,788; commission 110,288; consumption tax
    // 5,450 + 5,578.8 -> 11,029; gain 184,000 - 110,288 - 11,029 = 62,683; national 9,599.90
    // -> 9,599, local 3,134.15 -> 3,134; profit 49,950, 50 short. At 3,093: S 6,186,000,
    // C 55,802; commission 110,302; consumption tax 11,030.2 -> 11,030; gain 64,668; national
    // 9,903.90 -> 9,903, local 3,233.4 -> 3,233; tax 13,136; profit 51,532.
    const auto search = DomesticPriceSearch::targetPrice(
        position(u"3000"_qs, u"2000"_qs, QString(), u"50000"_qs), RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"¥3,093"_qs);
    QCOMPARE(search->texts.yaku, u"¥110,302"_qs);
    QCOMPARE(search->texts.shouhizei, u"¥11,030"_qs);
    QCOMPARE(search->texts.capital, u"¥13,136"_qs);
    QCOMPARE(search->texts.soneki, u"¥51,532"_qs);
    QCOMPARE(search->texts.capitalParts, u"所得税・復興特別所得税 ¥9,903 / 住民税 ¥3,233"_qs);
}

void tst_DomesticCurrentRules::targetAtATierEdge_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("profit");

    // 800 x 1,000 on the schedule: K 800,000, B 9,200.
    // At 999: S 999,000, C 11,488.5 -> 11,488; commission 20,688; consumption tax 920 +
    // 1,148.8 -> 2,069; gain 176,243; national 26,991.6 -> 26,991, local 8,812.15 -> 8,812;
    // profit 140,440.
    // At 1,000, the top of the first tier: S 1,000,000, C 11,500; commission 20,700;
    // consumption tax 2,070; gain 177,230; national 27,142.77 -> 27,142, local 8,861.5 ->
    // 8,861; profit 141,227.
    // At 1,001, the first price of the second tier: S 1,001,000, C 9,009 + 2,500 = 11,509;
    // commission 20,709; consumption tax 2,070.9 -> 2,071; gain 178,220; national 27,294.39 ->
    // 27,294, local 8,911; profit 142,015.
    QTest::newRow("a target met exactly at the top of a tier is found there")
        << u"141227"_qs << u"¥1,000"_qs << u"¥141,227"_qs;
    QTest::newRow("a target a yen above it is found at the first price of the next tier")
        << u"141228"_qs << u"¥1,001"_qs << u"¥142,015"_qs;
    QTest::newRow("a target a yen above the price under the edge is found at the top of the tier")
        << u"140441"_qs << u"¥1,000"_qs << u"¥141,227"_qs;
}

void tst_DomesticCurrentRules::targetAtATierEdge()
{
    QFETCH(QString, expected);
    QFETCH(QString, price);
    QFETCH(QString, profit);
    const auto search = DomesticPriceSearch::targetPrice(
        position(u"800"_qs, u"1000"_qs, QString(), expected), RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QCOMPARE(search->texts.urine, price);
    QCOMPARE(search->texts.soneki, profit);

    // A yen lower falls short, as the profit-and-loss button shows it.
    auto lower = search->texts;
    lower.urine = BoxText::numberToText(*BoxText::readDouble(price) - 1);
    const auto below = DomesticProfitAndLoss::calculate(lower, RuleSet::Current);
    QVERIFY(below);
    QVERIFY(below->evaluation.profit < *BoxText::readDouble(expected));
}

void tst_DomesticCurrentRules::aSearchOutOfReachSaysSo_data()
{
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<bool>("target");
    QTest::addColumn<QString>("message");

    // 1 x 100: no price up to 10 yen pays the 5,000 yen of minimum commissions.
    QTest::newRow("a break-even beyond ten times the buying price")
        << position(u"1"_qs, u"100"_qs, QString()) << false
        << u"検索範囲（買値の10倍まで）の売値では損益が0円以上になりません。"_qs;
    // A fixed commission of 1,000,000 yen a side: up to 20,000 yen a share nothing is gained.
    QTest::newRow("a target that a million-yen commission puts out of reach")
        << freeSetting(position(u"1000"_qs, u"1"_qs, QString(), u"1000"_qs), u"0"_qs,
                       u"1000000"_qs)
        << true << u"検索範囲の売値では期待利益額に届きません。"_qs;
}

void tst_DomesticCurrentRules::aSearchOutOfReachSaysSo()
{
    QFETCH(DomesticStockTexts, texts);
    QFETCH(bool, target);
    QFETCH(QString, message);
    const auto search = target ? DomesticPriceSearch::targetPrice(texts, RuleSet::Current)
                               : DomesticPriceSearch::breakEven(texts, RuleSet::Current);
    QVERIFY(!search);
    QCOMPARE(search.message(), message);
}

void tst_DomesticCurrentRules::noLowerPriceQualifies_data()
{
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<RuleSet>("rules");
    QTest::newRow("break-even of an odd price on the schedule")
        << position(u"1001"_qs, u"300"_qs, QString()) << RuleSet::Current;
    QTest::newRow("a target on the schedule")
        << position(u"3000"_qs, u"2000"_qs, QString(), u"50000"_qs) << RuleSet::Current;
    QTest::newRow("a target for one share, where the tax parts step by a yen")
        << freeSetting(position(u"20000"_qs, u"1"_qs, QString(), u"1000"_qs), u"0.0005"_qs,
                       u"0"_qs)
        << RuleSet::Current;
    QTest::newRow("break-even with a small free setting in NISA")
        << freeSetting(position(u"750"_qs, u"300"_qs, QString()), u"0.00099"_qs, u"0"_qs)
        << RuleSet::CurrentNisa;
}

void tst_DomesticCurrentRules::noLowerPriceQualifies()
{
    // Every whole-yen price from the buying price up to the one found, tried with the
    // profit-and-loss button: only the found one reaches the target.
    QFETCH(DomesticStockTexts, texts);
    QFETCH(RuleSet, rules);
    const bool target = !texts.kitairieki.isEmpty();
    const double goal = target ? *BoxText::readDouble(texts.kitairieki) : 0.0;
    const auto search = target ? DomesticPriceSearch::targetPrice(texts, rules)
                               : DomesticPriceSearch::breakEven(texts, rules);
    QVERIFY2(search, qPrintable(search.message()));
    const qint32 found = *BoxText::readLong(search->texts.urine);
    QVERIFY(search->profit >= goal);
    for (qint32 price = *BoxText::readLong(texts.kaine); price < found; ++price) {
        auto trial = texts;
        trial.urine = QString::number(price);
        const auto calculation = DomesticProfitAndLoss::calculate(trial, rules);
        QVERIFY(calculation);
        QVERIFY2(calculation->evaluation.profit < goal, qPrintable(trial.urine));
    }
}

void tst_DomesticCurrentRules::theProfitCalculationReproducesTheFoundPrice_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::newRow("break-even of 2,500 x 2,000 under today's rules")
        << RuleSet::Current << position(u"2500"_qs, u"2000"_qs, QString());
    QTest::newRow("break-even of 2,500 x 2,000 in NISA")
        << RuleSet::CurrentNisa << position(u"2500"_qs, u"2000"_qs, QString());
    QTest::newRow("break-even at an odd buying price")
        << RuleSet::Current << position(u"1001"_qs, u"300"_qs, QString());
    QTest::newRow("break-even with a small free setting")
        << RuleSet::Current
        << freeSetting(position(u"750"_qs, u"300"_qs, QString()), u"0.00099"_qs, u"0"_qs);
}

void tst_DomesticCurrentRules::theProfitCalculationReproducesTheFoundPrice()
{
    QFETCH(RuleSet, rules);
    QFETCH(DomesticStockTexts, texts);
    const auto search = DomesticPriceSearch::breakEven(texts, rules);
    QVERIFY2(search, qPrintable(search.message()));
    const auto calculation = DomesticProfitAndLoss::calculate(search->texts, rules);
    QVERIFY(calculation);
    QCOMPARE(calculation->texts.soneki, search->texts.soneki);
    QCOMPARE(calculation->texts.capital, search->texts.capital);
    QCOMPARE(calculation->texts.urine, search->texts.urine);
    QVERIFY(calculation->evaluation.profit >= 0);
}

QTEST_GUILESS_MAIN(tst_DomesticCurrentRules)
#include "tst_domesticcurrentrules.moc"
