#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"

#include <QTest>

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

// The foreign stock calculations under today's rules: the commission as entered, and 20.315 %
// on the gain in yen (none on a loss, none in NISA). Every figure is worked by hand in the
// comment of its row.
class tst_ForeignCurrentRules : public QObject
{
    Q_OBJECT

private slots:
    void profitAndLoss_data();
    void profitAndLoss();
    void zeroCommissionNisaBreaksEvenAtTheBuyingPrice();
    void targetPriceReachesTheProfitAfterTax();
    void theProfitCalculationReproducesTheFoundPrice_data();
    void theProfitCalculationReproducesTheFoundPrice();
};

void tst_ForeignCurrentRules::profitAndLoss_data()
{
    QTest::addColumn<RuleSet>("rules");
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QStringList>("expected"); // kai, uri, yaku, capital, soneki

    // 1,225 x 108 - 1,050 x 110 - (8 x 110 + 8 x 108) = 132,300 - 115,500 - 1,744 = 15,056;
    // tax 15,056 x 0.20315 = 3,058.63 -> 3,059; profit 11,997.
    const auto example = position(u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"110"_qs, u"108"_qs);
    QTest::newRow("a gain in yen is taxed at 20.315 %")
        << RuleSet::Current << example
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥3,059"_qs, u"¥11,997"_qs};
    QTest::newRow("a gain in NISA is not taxed")
        << RuleSet::CurrentNisa << example
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥0"_qs, u"¥15,056"_qs};

    // Up from 10 to 11 dollars, but the yen rises from 150 to 120: 1,100 x 120 - 1,000 x 150
    // - (8 x 150 + 8 x 120) = 132,000 - 150,000 - 2,160 = -20,160, no tax.
    QTest::newRow("a gain in dollars that is a loss in yen pays no tax")
        << RuleSet::Current << position(u"10"_qs, u"100"_qs, u"11"_qs, u"150"_qs, u"120"_qs)
        << QStringList{u"1,000.00"_qs, u"1,100.00"_qs, u"16.00"_qs, u"¥0"_qs, u"-¥20,160"_qs};

    // Down from 10 to 9.5 dollars, but the yen falls from 100 to 130: 950 x 130 - 1,000 x 100
    // - (800 + 1,040) = 21,660; tax 4,400.23 -> 4,400; profit 17,260.
    QTest::newRow("a loss in dollars that is a gain in yen is taxed")
        << RuleSet::Current << position(u"10"_qs, u"100"_qs, u"9.5"_qs, u"100"_qs, u"130"_qs)
        << QStringList{u"1,000.00"_qs, u"950.00"_qs, u"16.00"_qs, u"¥4,400"_qs, u"¥17,260"_qs};

    // 132,300 - 115,500 = 16,800; tax 3,412.92 -> 3,413; profit 13,387.
    QTest::newRow("no commission leaves the whole gain to be taxed")
        << RuleSet::Current << noCommission(example)
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"0.00"_qs, u"¥3,413"_qs, u"¥13,387"_qs};
}

void tst_ForeignCurrentRules::profitAndLoss()
{
    QFETCH(RuleSet, rules);
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QStringList, expected);

    const auto calculation = ForeignProfitAndLoss::calculate(texts, rules);
    QVERIFY2(calculation, qPrintable(calculation.message()));
    const ForeignStockTexts &out = calculation->texts;
    QCOMPARE((QStringList{out.kai, out.uri, out.yaku, out.capital, out.soneki}), expected);
    QCOMPARE(calculation->profit, *BoxText::readDouble(expected.last()));

    // The rules of the program's time charge no tax on foreign stocks and write no tax box.
    const auto described = ForeignProfitAndLoss::calculate(texts);
    QVERIFY(described);
    QVERIFY(described->texts.capital.isEmpty());
    QCOMPARE(described->profit - calculation->profit, *BoxText::readDouble(expected.at(3)));
}

void tst_ForeignCurrentRules::zeroCommissionNisaBreaksEvenAtTheBuyingPrice()
{
    // With nothing charged and TTS = TTB = 100 the profit is (price - 10) x 100 x 100: 10.02
    // gives 200, too much, and 10 gives exactly 0, which counts as no profit, moves no bound
    // and is tried again until the search ends there.
    const auto texts = noCommission(position(u"10"_qs, u"100"_qs, QString(), u"100"_qs, u"100"_qs));
    const auto search = ForeignPriceSearch::breakEven(texts, RuleSet::CurrentNisa);
    QVERIFY2(search, qPrintable(search.message()));
    QStringList expected{u"50"_qs,    u"25"_qs,   u"12.5"_qs, u"6.25"_qs,  u"9.38"_qs, u"10.94"_qs,
                         u"10.16"_qs, u"9.77"_qs, u"9.97"_qs, u"10.07"_qs, u"10.02"_qs};
    while (expected.size() < 21)
        expected.append(u"10"_qs);
    QCOMPARE(search->prices, expected);
    QVERIFY(!search->found);
    QCOMPARE(search->texts.urine, u"10.00"_qs);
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
    // At 12.02: 1,202 x 108 - 1,050 x 110 - (880 + 864) = 12,572; tax 2,554.00 -> 2,554;
    // profit 10,018, 18 above the target.
    QCOMPARE(search->prices.last(), u"12.02"_qs);
    QVERIFY(search->found);
    QCOMPARE(search->texts.uri, u"1,202.00"_qs);
    QCOMPARE(search->texts.capital, u"¥2,554"_qs);
    QCOMPARE(search->texts.soneki, u"¥10,018"_qs);
    QCOMPARE(search->profit, 10018.0);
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
}

QTEST_GUILESS_MAIN(tst_ForeignCurrentRules)
#include "tst_foreigncurrentrules.moc"
