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
// tax, 20.315 % on the gain (none on a loss, none in NISA), and no minimum commission for a
// free setting. Every figure is worked by hand in the comment of its row.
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
    void theProfitCalculationReproducesTheFoundPrice_data();
    void theProfitCalculationReproducesTheFoundPrice();
};

void tst_DomesticCurrentRules::profitAndLoss_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<QStringList>("expected"); // kai, uri, yaku, shouhizei, yuuka, capital, soneki

    // K 1,000,000, B 11,500; S 1,200,000, C 10,800 + 2,500 = 13,300; commission 24,800;
    // consumption tax 1,150 + 1,330 = 2,480; gain 1,200,000 - 1,000,000 - 24,800 - 2,480
    // = 172,720; tax 172,720 x 0.20315 = 35,088.068; profit 172,720 - 35,088 = 137,632.
    const QStringList gain{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                           u"¥0"_qs,         u"¥35,088"_qs,    u"¥137,632"_qs};
    QTest::newRow("a gain is taxed at 20.315 % after commissions and their 10 % tax")
        << RuleSet::Current << position(u"1000"_qs, u"1000"_qs, u"1200"_qs) << gain;

    auto declared = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    declared.flag2 = u"2"_qs;
    QTest::newRow("a declared gain is taxed the same as a withheld one")
        << RuleSet::Current << declared << gain;

    QTest::newRow("a gain in NISA is not taxed")
        << RuleSet::CurrentNisa << position(u"1000"_qs, u"1000"_qs, u"1200"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥2,480"_qs,
                       u"¥0"_qs,         u"¥0"_qs,         u"¥172,720"_qs};

    // S 1,000,000, C 11,500; commission 23,000; consumption tax 2,300; loss 25,300, no tax.
    QTest::newRow("a loss pays no tax")
        << RuleSet::Current << position(u"1000"_qs, u"1000"_qs, u"1000"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,000,000"_qs, u"¥23,000"_qs, u"¥2,300"_qs,
                       u"¥0"_qs,         u"¥0"_qs,         u"-¥25,300"_qs};

    // No commission at all: gain 200,000, tax 40,630, profit 159,370.
    QTest::newRow("a free setting of 0 % and 0 yen charges nothing")
        << RuleSet::Current
        << freeSetting(position(u"1000"_qs, u"1000"_qs, u"1200"_qs), u"0"_qs, u"0"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥0"_qs,      u"¥0"_qs,
                       u"¥0"_qs,         u"¥40,630"_qs,    u"¥159,370"_qs};

    // B 100,000 x 0.001 = 100, C 110,000 x 0.001 = 110, both below 2,500; commission 210;
    // consumption tax 10 + 11 = 21; gain 110,000 - 100,000 - 210 - 21 = 9,769; tax
    // 1,984.572 -> 1,985; profit 7,784.
    QTest::newRow("a small free-setting commission has no minimum")
        << RuleSet::Current
        << freeSetting(position(u"500"_qs, u"200"_qs, u"550"_qs), u"0.001"_qs, u"0"_qs)
        << QStringList{u"¥100,000"_qs, u"¥110,000"_qs, u"¥210"_qs,  u"¥21"_qs,
                       u"¥0"_qs,       u"¥1,985"_qs,   u"¥7,784"_qs};

    // K 100,000 and S 120,000: 1,150 and 1,380 by the schedule, 2,500 each by its minimum;
    // commission 5,000; consumption tax 500; gain 14,500; tax 2,945.675 -> 2,946; profit
    // 11,554.
    QTest::newRow("the schedule keeps its 2,500-yen minimum")
        << RuleSet::Current << position(u"100"_qs, u"1000"_qs, u"120"_qs)
        << QStringList{u"¥100,000"_qs, u"¥120,000"_qs, u"¥5,000"_qs, u"¥500"_qs,
                       u"¥0"_qs,       u"¥2,946"_qs,   u"¥11,554"_qs};

    // 6,250 - 1,000 - 5,000 commission - 500 consumption tax = -250: no tax on a loss.
    auto small = position(u"1000"_qs, u"1"_qs, u"6250"_qs);
    QTest::newRow("a gain before commissions that turns into a loss after them pays no tax")
        << RuleSet::Current << small
        << QStringList{u"¥1,000"_qs, u"¥6,250"_qs, u"¥5,000"_qs, u"¥500"_qs,
                       u"¥0"_qs,     u"¥0"_qs,     u"-¥250"_qs};
}

void tst_DomesticCurrentRules::profitAndLoss()
{
    QFETCH(RuleSet, rules);
    QFETCH(DomesticStockTexts, texts);
    QFETCH(QStringList, expected);

    const auto calculation = DomesticProfitAndLoss::calculate(texts, rules);
    QVERIFY2(calculation, qPrintable(calculation.message()));
    const DomesticStockTexts &out = calculation->texts;
    QCOMPARE((QStringList{out.kai, out.uri, out.yaku, out.shouhizei, out.yuuka, out.capital,
                          out.soneki}),
             expected);
    QCOMPARE(calculation->evaluation.profit, *BoxText::readDouble(expected.last()));

    // The same texts under the rules of the program's time give that time's results.
    const auto described = DomesticProfitAndLoss::calculate(texts);
    QVERIFY(described);
    QVERIFY(described->texts.soneki != out.soneki || expected.last() == u"¥0"_qs);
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
    // With nothing charged the profit is (price - 1,000) x 100: 1,001 gives 100, which is not
    // below 100, and 1,000 gives exactly 0, which counts as no profit, moves no bound and is
    // tried again until the search ends there.
    const auto texts = freeSetting(position(u"1000"_qs, u"100"_qs, QString()), u"0"_qs, u"0"_qs);
    const auto search = DomesticPriceSearch::breakEven(texts, RuleSet::CurrentNisa);
    QVERIFY2(search, qPrintable(search.message()));
    QVERIFY(!search->found);
    QCOMPARE(search->trials.size(), 21);
    QCOMPARE(search->trials.at(12).price, u"1001"_qs);
    QCOMPARE(search->trials.at(12).difference, 100.0);
    QCOMPARE(search->trials.last().price, u"1000"_qs);
    QCOMPARE(search->texts.urine, u"¥1,000"_qs);
    QCOMPARE(search->texts.soneki, u"¥0"_qs);
    QCOMPARE(search->texts.yaku, u"¥0"_qs);
    QCOMPARE(search->texts.capital, u"¥0"_qs);
    QCOMPARE(search->profit, 0.0);
}

void tst_DomesticCurrentRules::breakEvenUnderTheScheduleAndTodaysTaxes()
{
    // 100 x 2,000: K 200,000, B 2,500 (the minimum). Up to a selling amount of 217,391 the
    // selling commission is 2,500 too, so the gain is 2,000 x price - 205,500: 102 loses
    // 1,500, 103 gains 500, taxed 101.575 -> 102, a profit of 398. The midpoint of 102 and
    // 103 rounds to the even 102, tried again until the last trial lifts it to 103, whose
    // profit lies in the last trials' band.
    const auto search = DomesticPriceSearch::breakEven(position(u"100"_qs, u"2000"_qs, QString()),
                                                       RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QStringList prices;
    for (const auto &trial : search->trials)
        prices.append(trial.price);
    QStringList expected{u"550"_qs, u"325"_qs, u"212"_qs, u"156"_qs, u"128"_qs,
                         u"114"_qs, u"107"_qs, u"104"_qs, u"102"_qs, u"103"_qs};
    while (expected.size() < 20)
        expected.append(u"102"_qs);
    expected.append(u"103"_qs);
    QCOMPARE(prices, expected);
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"¥103"_qs);
    QCOMPARE(search->texts.yaku, u"¥5,000"_qs);
    QCOMPARE(search->texts.shouhizei, u"¥500"_qs);
    QCOMPARE(search->texts.capital, u"¥102"_qs);
    QCOMPARE(search->texts.soneki, u"¥398"_qs);
}

void tst_DomesticCurrentRules::targetPriceReachesTheProfitAfterTax()
{
    // 3,000 x 2,000 with 50,000 expected after tax. K 6,000,000, B 42,000 + 12,500 = 54,500.
    // At 3,092: S 6,184,000, C 43,288 + 12,500 = 55,788; commission 110,288; consumption tax
    // 5,450 + 5,578.8 -> 11,029; gain 184,000 - 110,288 - 11,029 = 62,683; tax 12,734.05
    // -> 12,734; profit 49,949, 51 short. The midpoint of 3,092 and 3,093 rounds to the even
    // 3,092, so the search stays there until the last trial lifts it to 3,093: S 6,186,000,
    // C 55,802; commission 110,302; consumption tax 11,030.2 -> 11,030; gain 64,668; tax
    // 13,137.30 -> 13,137; profit 51,531, not in the last trials' band.
    const auto search = DomesticPriceSearch::targetPrice(
        position(u"3000"_qs, u"2000"_qs, QString(), u"50000"_qs), RuleSet::Current);
    QVERIFY2(search, qPrintable(search.message()));
    QCOMPARE(search->trials.size(), 21);
    QCOMPARE(search->trials.at(19).price, u"3092"_qs);
    QCOMPARE(search->trials.at(19).difference, -51.0);
    QCOMPARE(search->trials.at(19).texts.capital, u"¥12,734"_qs);
    QVERIFY(!search->found);
    QCOMPARE(search->texts.urine, u"¥3,093"_qs);
    QCOMPARE(search->texts.yaku, u"¥110,302"_qs);
    QCOMPARE(search->texts.shouhizei, u"¥11,030"_qs);
    QCOMPARE(search->texts.capital, u"¥13,137"_qs);
    QCOMPARE(search->texts.soneki, u"¥51,531"_qs);
}

void tst_DomesticCurrentRules::theProfitCalculationReproducesTheFoundPrice_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::newRow("break-even of 2,500 x 2,000 under today's rules")
        << RuleSet::Current << position(u"2500"_qs, u"2000"_qs, QString());
    QTest::newRow("break-even of 2,500 x 2,000 in NISA")
        << RuleSet::CurrentNisa << position(u"2500"_qs, u"2000"_qs, QString());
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
}

QTEST_GUILESS_MAIN(tst_DomesticCurrentRules)
#include "tst_domesticcurrentrules.moc"
