/*
 * Tests DomesticPriceSearch, which takes a DomesticStockTexts and looks for a selling price by
 * trying prices between bounds. breakEven() searches for the price where the profit breaks even,
 * and targetPrice() for the price where it reaches kitairieki. Each test builds its input with
 * position(), runs one of the two searches and checks the recorded trials, the found flag, the
 * formatted texts and the caption. A failed search converts to false and carries message(). One
 * data-driven test feeds a search result back into DomesticProfitAndLoss::calculate to show the
 * two agree, and another pins the message for each kind of rejected input.
 */
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"

#include <QTest>

// Lets DomesticStockTexts go through QTest data columns and QFETCH; without it
// addColumn<DomesticStockTexts> does not compile.
Q_DECLARE_METATYPE(DomesticStockTexts)

namespace {

// Both sides on the schedule, capital-gains tax withheld.
DomesticStockTexts position(const QString &kaine, const QString &kabusuu,
                            const QString &kitairieki = QString())
{
    DomesticStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.kitairieki = kitairieki;
    // flag1, flag3 and flag2 at "1" with a 0.001 rate give the setup described above; individual
    // tests then change single fields on the returned copy.
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    texts.flag2 = u"1"_qs;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

// Collects the trial prices in search order, so a whole search path can be compared as one list.
QStringList prices(const DomesticPriceSearch::Result &result)
{
    QStringList list;
    for (const auto &trial : result.trials)
        list.append(trial.price);
    return list;
}

} // namespace

class tst_DomesticPriceSearch : public QObject
{
    Q_OBJECT

private slots:
    void breakEvenSettlesOnAnEvenMidpoint();
    void breakEvenLiftsTheLastTrialByOneYen();
    void targetStopsJustAboveTheExpectedProfit();
    void trialsBeyondTheScheduleAreMarked();
    void theSearchSetsTheTransactionTaxUnderTheSchedule();
    void aFreeSellingSideKeepsTheTransactionTax();
    void theProfitCalculationReproducesTheFoundPrice_data();
    void theProfitCalculationReproducesTheFoundPrice();
    void badInput_data();
    void badInput();
};

void tst_DomesticPriceSearch::breakEvenSettlesOnAnEvenMidpoint()
{
    // 550 is halfway between 100 and 1,000, and each later trial halves the remaining interval:
    // (100 + 325) / 2 = 212.5 becomes 212, and (100 + 107) / 2 = 103.5 becomes the even 104.
    const auto search = DomesticPriceSearch::breakEven(position(u"100"_qs, u"2000"_qs));
    QVERIFY2(search, qPrintable(search.message()));
    // The midpoint of 103 and 104 rounds to the even 104, which is tried again until the wider
    // band of the last two trials ends the search.
    QStringList expected{u"550"_qs, u"325"_qs, u"212"_qs, u"156"_qs, u"128"_qs,
                         u"114"_qs, u"107"_qs, u"104"_qs, u"102"_qs, u"103"_qs};
    // Ten distinct trials plus ten repeats of 104 make twenty trials in all.
    while (expected.size() < 20)
        expected.append(u"104"_qs);
    QCOMPARE(prices(*search), expected);
    QVERIFY(search->found);
    // 358 at 104 counts as found, while 1,696 in the next test does not.
    QCOMPARE(search->profit, 358.0);
    QCOMPARE(search->texts.urine, u"¥104"_qs);
    QCOMPARE(search->texts.kabusuu, u"2,000"_qs);
    QCOMPARE(search->texts.soneki, u"¥358"_qs);
    QCOMPARE(search->texts.kai, u"¥200,000"_qs);
    QCOMPARE(search->caption, u"損益分岐点売値"_qs);
    // The break-even search leaves kitairieki empty in its result texts, unlike targetPrice below.
    QVERIFY(search->texts.kitairieki.isEmpty());
}

void tst_DomesticPriceSearch::breakEvenLiftsTheLastTrialByOneYen()
{
    const auto search = DomesticPriceSearch::breakEven(position(u"2500"_qs, u"2000"_qs));
    QVERIFY(search);
    // Twenty trials end at 2,580, still a loss of 266, so a twenty-first trial one yen higher is
    // appended; in the test above the twentieth trial is already a profit and no extra trial
    // appears.
    QCOMPARE(search->trials.size(), 21);
    const auto &beforeLast = search->trials.at(19);
    QCOMPARE(beforeLast.price, u"2580"_qs);
    QCOMPARE(beforeLast.difference, -266.0);
    QCOMPARE(search->trials.last().price, u"2581"_qs);
    QCOMPARE(search->trials.last().difference, 1696.0);
    QVERIFY(!search->found); // 1,696 is not below 1,000
    QCOMPARE(search->texts.urine, u"¥2,581"_qs);
    QCOMPARE(search->texts.soneki, u"¥1,696"_qs);
    // The reported texts and profit come from the lifted trial.
    QCOMPARE(search->profit, 1696.0);
}

void tst_DomesticPriceSearch::targetStopsJustAboveTheExpectedProfit()
{
    const auto search
        = DomesticPriceSearch::targetPrice(position(u"3000"_qs, u"2000"_qs, u"50000"_qs));
    QVERIFY(search);
    // The upper bound 30,250 puts the first trial at the midpoint of 3,000 and 30,250.
    QCOMPARE(search->trials.first().price, u"16625"_qs);
    QCOMPARE(search->trials.size(), 15); // iteration 14 is the last
    QCOMPARE(search->trials.last().price, u"3119"_qs);
    // The difference is measured from kitairieki: 50,064 − 50,000 = 64.
    QCOMPARE(search->trials.last().difference, 64.0);
    QVERIFY(search->found);
    QCOMPARE(search->texts.urine, u"¥3,119"_qs);
    QCOMPARE(search->texts.soneki, u"¥50,064"_qs);
    QCOMPARE(search->texts.kitairieki, u"50000"_qs); // the target-price search keeps it
    QCOMPARE(search->caption, u"期待利益達成のための売値"_qs);
    // Each trial lies inside the bounds the trials before it have set.
    for (const auto &trial : search->trials)
        QVERIFY(trial.price.toInt() >= 3000 && trial.price.toInt() <= 30250);
}

void tst_DomesticPriceSearch::trialsBeyondTheScheduleAreMarked()
{
    // 20,000 x 1,000: the first trial of 110,000 sells for 110,000,000.
    const auto search = DomesticPriceSearch::breakEven(position(u"20000"_qs, u"1000"_qs));
    QVERIFY(search);
    // 110,000 is halfway between 20,000 and 200,000; the other test file shows the schedule still
    // covers 100,000,000, so 110,000,000 lies past it.
    QCOMPARE(search->trials.first().price, u"110000"_qs);
    QCOMPARE(search->trials.first().sellingAmount, 110'000'000);
    QVERIFY(search->trials.first().sellingBeyondSchedule);
    QCOMPARE(search->trials.first().texts.uri, u"¥110,000,000"_qs);
    // Every later trial is lower, so only the first one is marked.
    for (qsizetype i = 1; i < search->trials.size(); ++i)
        QVERIFY(!search->trials.at(i).sellingBeyondSchedule);
    QVERIFY(!search->buying.beyondSchedule);

    // 200,000 × 1,000 = 200,000,000 puts the buying side itself past the schedule, where its
    // commission is 2,500.
    const auto large = DomesticPriceSearch::breakEven(position(u"200000"_qs, u"1000"_qs));
    QVERIFY(large);
    QVERIFY(large->buying.beyondSchedule);
    QCOMPARE(large->buying.commission, 2500.0f);
}

void tst_DomesticPriceSearch::theSearchSetsTheTransactionTaxUnderTheSchedule()
{
    // Both the 0.005 rate and the empty flag3 are expected to be overwritten by the search.
    auto texts = position(u"1000"_qs, u"1000"_qs);
    texts.torihikizei = u"0.005"_qs;
    texts.flag3 = QString();
    const auto search = DomesticPriceSearch::breakEven(texts);
    QVERIFY(search);
    QCOMPARE(search->texts.torihikizei, u"0.001"_qs);
    QCOMPARE(search->texts.flag3, u"1"_qs);
    // The first trial already pays 0.1 %.
    QCOMPARE(search->trials.first().texts.yuuka, u"¥5,500"_qs);
}

void tst_DomesticPriceSearch::aFreeSellingSideKeepsTheTransactionTax()
{
    auto texts = position(u"1000"_qs, u"1000"_qs);
    texts.torihikizei = u"0.005"_qs;
    // flag3 "2" selects free setting on the selling side; with it the search keeps the stored rate
    // and the free commission fields.
    texts.flag3 = u"2"_qs;
    texts.tesuuryoupercents = u"0.01"_qs;
    texts.tesuuryoukingakus = u"0"_qs;
    const auto search = DomesticPriceSearch::breakEven(texts);
    QVERIFY(search);
    QCOMPARE(search->texts.torihikizei, u"0.005"_qs);
    QCOMPARE(search->texts.tesuuryoupercents, u"0.01"_qs);
    QCOMPARE(search->texts.flag3, u"2"_qs);
}

void tst_DomesticPriceSearch::theProfitCalculationReproducesTheFoundPrice_data()
{
    QTest::addColumn<bool>("target");
    QTest::addColumn<DomesticStockTexts>("texts");

    QTest::newRow("break-even of 100 x 2,000") << false << position(u"100"_qs, u"2000"_qs);
    QTest::newRow("break-even of 2,500 x 2,000") << false << position(u"2500"_qs, u"2000"_qs);
    QTest::newRow("target of 50,000 on 3,000 x 2,000")
        << true << position(u"3000"_qs, u"2000"_qs, u"50000"_qs);
    // A yen sign and grouping in the inputs, another rate and flag2 "2" check the round trip under
    // non-default settings.
    auto stored = position(u"¥1,234.5"_qs, u"1,500"_qs, u"12345"_qs);
    stored.torihikizei = u"0.003"_qs;
    stored.flag2 = u"2"_qs;
    QTest::newRow("target with another stored tax rate and the tax declared") << true << stored;
}

void tst_DomesticPriceSearch::theProfitCalculationReproducesTheFoundPrice()
{
    QFETCH(bool, target);
    QFETCH(DomesticStockTexts, texts);
    const auto search
        = target ? DomesticPriceSearch::targetPrice(texts) : DomesticPriceSearch::breakEven(texts);
    QVERIFY(search);
    // kitairieki is cleared on the input and the expected copy alike, so the comparison covers
    // only what calculate() works out from the found selling price.
    auto again = search->texts;
    again.kitairieki.clear();
    const auto calculation = DomesticProfitAndLoss::calculate(again);
    QVERIFY(calculation);
    auto expected = search->texts;
    expected.kitairieki.clear();
    // Equality of every field shows that the search's result texts match a direct profit
    // calculation at that price.
    QCOMPARE(calculation->texts, expected);
}

void tst_DomesticPriceSearch::badInput_data()
{
    QTest::addColumn<bool>("target");
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<QString>("message");

    QTest::newRow("break-even without a buying price")
        << false << position(QString(), u"100"_qs) << DomesticMessages::breakEvenInputs;
    QTest::newRow("break-even without shares")
        << false << position(u"100"_qs, QString()) << DomesticMessages::breakEvenInputs;
    QTest::newRow("target without an expected profit")
        << true << position(u"100"_qs, u"100"_qs) << DomesticMessages::targetInputs;
    // 999 and −5,000 are rejected as too small, while 50,000 and 12,345 above are accepted.
    QTest::newRow("an expected profit of 999 is too small")
        << true << position(u"100"_qs, u"100"_qs, u"999"_qs) << DomesticMessages::targetTooSmall;
    QTest::newRow("a negative expected profit is too small")
        << true << position(u"100"_qs, u"100"_qs, u"-5000"_qs) << DomesticMessages::targetTooSmall;
    QTest::newRow("an expected profit in words")
        << true << position(u"100"_qs, u"100"_qs, u"一万"_qs)
        << u"期待利益額を数値で入力してください。"_qs;
    QTest::newRow("a buying price in words")
        << false << position(u"百"_qs, u"100"_qs) << u"買値を数値で入力してください。"_qs;
    QTest::newRow("zero shares cannot spread the expected profit")
        << true << position(u"100"_qs, u"0"_qs, u"5000"_qs)
        << u"株数に0より大きい数値を入力してください。"_qs;
    QTest::newRow("zero shares have no break-even price")
        << false << position(u"100"_qs, u"0"_qs) << u"株数に0より大きい数値を入力してください。"_qs;
    // The full-width zero is read as the number 0, so it gets the same message as the ASCII zero
    // rather than a not-a-number message.
    QTest::newRow("zero shares in full-width have no break-even price")
        << false << position(u"100"_qs, u"０"_qs)
        << u"株数に0より大きい数値を入力してください。"_qs;
    QTest::newRow("shares below zero")
        << false << position(u"100"_qs, u"-5"_qs) << u"株数に0以上の数値を入力してください。"_qs;
    // The buying amount 300,000,000 × 0.1 = 30,000,000 is small; what is rejected is the range of
    // prices to search.
    QTest::newRow("a buying price too large for the search range")
        << false << position(u"300000000"_qs, u"0.1"_qs) << DomesticMessages::searchRangeOutOfRange;
    // 1e9 parses as a number; spread over one share it pushes the search range out of range.
    QTest::newRow("an expected profit too large for the search range")
        << true << position(u"100"_qs, u"1"_qs, u"1e9"_qs)
        << DomesticMessages::searchRangeOutOfRange;
    // For 100,000 shares any trial above 21,474 gives a selling amount over 2,147,483,647.
    QTest::newRow("trial selling amounts beyond a long")
        << false << position(u"10000"_qs, u"100000"_qs)
        << DomesticMessages::sellingAmountOutOfRange;
}

void tst_DomesticPriceSearch::badInput()
{
    QFETCH(bool, target);
    QFETCH(DomesticStockTexts, texts);
    QFETCH(QString, message);
    const auto search
        = target ? DomesticPriceSearch::targetPrice(texts) : DomesticPriceSearch::breakEven(texts);
    // A rejected search converts to false, and message() returns the text for the failing check.
    QVERIFY(!search);
    QCOMPARE(search.message(), message);
}

QTEST_GUILESS_MAIN(tst_DomesticPriceSearch)
#include "tst_domesticpricesearch.moc"
