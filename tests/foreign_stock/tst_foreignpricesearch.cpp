/*
 * Checks ForeignPriceSearch's break-even and target-price searches against traced trial sequences
 * and their final texts. Each test builds a ForeignStockTexts with position(), runs breakEven or
 * targetPrice, and reads the result: trial prices, found flag, profit, formatted texts, caption
 * and beyondLimit warning. A refused input gives a failed Outcome that carries only a message. The
 * traced rows show a bisection. Trials halve the interval between 0 and a high bound and are
 * rounded to the cent, and a search that finds nothing stops after 21 trials. badInput checks
 * which inputs each search refuses, and with which message.
 */
#include "foreign_stock/foreignmessages.h"
#include "foreign_stock/foreignpricesearch.h"

#include <QTest>

// Registers the struct with QMetaType so it can serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(ForeignStockTexts)

namespace {

// Both sides on the fixed commission of 8 units.
ForeignStockTexts position(const QString &kaine, const QString &kabusuu, const QString &tts,
                           const QString &ttb, const QString &kitairieki = QString())
{
    ForeignStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.tts = tts;
    texts.ttb = ttb;
    texts.kitairieki = kitairieki;
    // The result's urine holds the last trial instead, as the checks on texts.urine show, so this
    // 1 does not appear in any expected output.
    texts.urine = u"1"_qs;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    return texts;
}

// Pads list with copies of price until it holds size entries; a list already that long comes back
// unchanged. Used for runs where a trial repeats because no bound moves, such as six distinct
// prices padded to 21 with 10.16.
QStringList repeated(QStringList list, const QString &price, qsizetype size)
{
    while (list.size() < size)
        list.append(price);
    return list;
}

} // namespace

// The foreign break-even and target-price searches: prices to the cent, narrowed to singles.
class tst_ForeignPriceSearch : public QObject
{
    Q_OBJECT

private slots:
    void breakEvenRepeatsAProfitOfExactlyZero();
    void breakEvenStopsAtTheFirstSmallProfit();
    void breakEvenAboveTenTimesTheBuyPriceIsNotReached();
    void targetLiftsTheLastTrialByACent_data();
    void targetLiftsTheLastTrialByACent();
    void targetStopsJustAboveTheExpectedProfit();
    void targetWarnsOfABuyAmountAboveOneHundredMillion_data();
    void targetWarnsOfABuyAmountAboveOneHundredMillion();
    void badInput_data();
    void badInput();
};

void tst_ForeignPriceSearch::breakEvenRepeatsAProfitOfExactlyZero()
{
    // With a buy price of 10 the high bound is 100, so the trials run 50, 25, 12.5, 6.25, then
    // (6.25 + 12.5) ÷ 2 = 9.375 shown as 9.38, then 10.94 and 10.16.
    const auto search = ForeignPriceSearch::breakEven(
        position(u"10"_qs, u"100"_qs, u"100"_qs, u"100"_qs, u"5000"_qs));
    QVERIFY2(search, qPrintable(search.message()));
    // At 10.16 the profit is exactly 0: no bound moves and it is not found.
    QCOMPARE(search->prices,
             repeated({u"50"_qs, u"25"_qs, u"12.5"_qs, u"6.25"_qs, u"9.38"_qs, u"10.94"_qs},
                      u"10.16"_qs, 21));
    QVERIFY(!search->found);
    QCOMPARE(search->profit, 0.0);
    QCOMPARE(search->texts.urine, u"10.16"_qs);
    // The buy amount of 1,000 plus 16 units of commission (8 a side) is the sale of 1,016, so at
    // TTS = TTB = 100 the yen profit is 101,600 − 100,000 − 1,600 = 0.
    QCOMPARE(search->texts.kai, u"1,000.00"_qs);
    QCOMPARE(search->texts.uri, u"1,016.00"_qs);
    QCOMPARE(search->texts.yaku, u"16.00"_qs);
    QCOMPARE(search->texts.soneki, u"¥0"_qs);
    QCOMPARE(search->caption, u"損益分岐点売値"_qs);
    QVERIFY(!search->beyondLimit);
}

void tst_ForeignPriceSearch::breakEvenStopsAtTheFirstSmallProfit()
{
    // The worked example of a new database.
    const auto search
        = ForeignPriceSearch::breakEven(position(u"10.5"_qs, u"100"_qs, u"110"_qs, u"108"_qs));
    QVERIFY(search);
    // The high bound is 105. At 10.86 the profit is 1,086 × 108 − 1,050 × 110 − (880 + 864) = 44,
    // the first positive one, and the search ends after nine trials.
    QCOMPARE(search->prices,
             (QStringList{u"52.5"_qs, u"26.25"_qs, u"13.12"_qs, u"6.56"_qs, u"9.84"_qs, u"11.48"_qs,
                          u"10.66"_qs, u"11.07"_qs, u"10.86"_qs}));
    QVERIFY(search->found);
    QCOMPARE(search->texts.soneki, u"¥44"_qs);
    QCOMPARE(search->texts.urine, u"10.86"_qs);
    QCOMPARE(search->texts.uri, u"1,086.00"_qs);
}

void tst_ForeignPriceSearch::breakEvenAboveTenTimesTheBuyPriceIsNotReached()
{
    // A buy amount of 0 never pays for the 16 units of commission below 0.10.
    const auto search
        = ForeignPriceSearch::breakEven(position(u"0.01"_qs, u"1"_qs, u"100"_qs, u"100"_qs));
    QVERIFY(search);
    QCOMPARE(search->prices.size(), 21);
    QVERIFY(!search->found);
    // A price below one unit drops its leading 0. At .09 the profit is 0.09 × 100 − 0 × 100 −
    // 1,600 = −1,591, and the buy of 0.01 × 1 shows as 0.
    QCOMPARE(search->texts.urine, u".09"_qs);
    QCOMPARE(search->texts.soneki, u"-¥1,591"_qs);
    QVERIFY(search->profit < 0);
}

void tst_ForeignPriceSearch::targetLiftsTheLastTrialByACent_data()
{
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QString>("soneki");
    QTest::addColumn<bool>("found");

    // A profit one yen short of the target moves no bound; the 21st trial lifts the price.
    QTest::newRow("one yen short stays, then a cent more reaches the target")
        << position(u"10"_qs, u"7"_qs, u"100"_qs, u"100"_qs, u"12345"_qs)
        << repeated({u"98.18"_qs, u"49.09"_qs, u"24.55"_qs, u"36.82"_qs, u"30.68"_qs, u"27.61"_qs,
                     u"29.15"_qs},
                    u"29.92"_qs, 20)
               + QStringList{u"29.93"_qs}
        << u"¥12,351"_qs << true;
    // Narrowing to the cent settles on 10.02; the lift gives 400 above the target, which the
    // wider band of the last trials accepts.
    QTest::newRow("a price settled below the target is lifted into the wider band")
        << position(u"10"_qs, u"1000"_qs, u"100"_qs, u"100"_qs, u"1000"_qs)
        << repeated({u"10.05"_qs, u"5.03"_qs, u"7.54"_qs, u"8.8"_qs, u"9.43"_qs, u"9.74"_qs,
                     u"9.9"_qs, u"9.98"_qs, u"10.01"_qs, u"10.03"_qs},
                    u"10.02"_qs, 20)
               + QStringList{u"10.03"_qs}
        << u"¥1,400"_qs << true;
    // The high bound (10 × 1,000 × 2 + 12,345 ÷ 145.5 × 10) ÷ 1,000 ≈ 20.85 gives a first trial of
    // 10.42. The lifted 10.42 yields ¥13,746, which the band around the target 12,345 does not
    // take.
    QTest::newRow("a lift beyond the wider band ends the search unfound")
        << position(u"10"_qs, u"1000"_qs, u"150"_qs, u"145.5"_qs, u"12345"_qs)
        << repeated({u"10.42"_qs, u"5.21"_qs, u"7.82"_qs, u"9.12"_qs, u"9.77"_qs, u"10.1"_qs,
                     u"10.26"_qs, u"10.34"_qs, u"10.38"_qs, u"10.4"_qs},
                    u"10.41"_qs, 20)
               + QStringList{u"10.42"_qs}
        << u"¥13,746"_qs << false;
}

void tst_ForeignPriceSearch::targetLiftsTheLastTrialByACent()
{
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QStringList, prices);
    QFETCH(QString, soneki);
    QFETCH(bool, found);
    // Every row lists 21 trials, so the result's urine must equal the last listed price.
    const auto search = ForeignPriceSearch::targetPrice(texts);
    QVERIFY2(search, qPrintable(search.message()));
    QCOMPARE(search->prices, prices);
    QCOMPARE(search->texts.soneki, soneki);
    QCOMPARE(search->found, found);
    QCOMPARE(search->texts.urine, prices.last());
    QCOMPARE(search->caption, u"期待利益達成のための売値"_qs);
    QCOMPARE(search->texts.kitairieki, texts.kitairieki);
}

void tst_ForeignPriceSearch::targetStopsJustAboveTheExpectedProfit()
{
    const auto search = ForeignPriceSearch::targetPrice(
        position(u"10.5"_qs, u"100"_qs, u"110"_qs, u"108"_qs, u"50000"_qs));
    QVERIFY(search);
    // The high bound is (10.5 × 100 × 2 + 50,000 ÷ 108 × 10) ÷ 100 = 67.296…
    QCOMPARE(search->prices.first(), u"33.65"_qs);
    // At 15.49 the profit is 1,549 × 108 − 1,050 × 110 − 1,744 = 50,048, 48 above the target,
    // reached on the 12th trial.
    QCOMPARE(search->prices.last(), u"15.49"_qs);
    QCOMPARE(search->prices.size(), 12);
    QVERIFY(search->found);
    QCOMPARE(search->texts.soneki, u"¥50,048"_qs);
    QCOMPARE(search->texts.kabusuu, u"100"_qs);
}

void tst_ForeignPriceSearch::targetWarnsOfABuyAmountAboveOneHundredMillion_data()
{
    QTest::addColumn<QString>("kabusuu");
    QTest::addColumn<bool>("beyond");
    // At a buy price of 1 the buy amount equals the shares, so the warning starts strictly above
    // 100,000,000.
    QTest::newRow("100,000,000 units say nothing") << u"100000000"_qs << false;
    QTest::newRow("100,000,001 units are beyond") << u"100000001"_qs << true;
}

void tst_ForeignPriceSearch::targetWarnsOfABuyAmountAboveOneHundredMillion()
{
    QFETCH(QString, kabusuu);
    QFETCH(bool, beyond);
    const auto search = ForeignPriceSearch::targetPrice(
        position(u"1"_qs, kabusuu, u"100"_qs, u"100"_qs, u"1000000"_qs));
    QVERIFY2(search, qPrintable(search.message()));
    // beyondLimit is only a warning: the input is still accepted and the search still runs.
    QCOMPARE(search->beyondLimit, beyond);
    QVERIFY(!search->prices.isEmpty()); // the search goes on
    // The break-even search gives no such warning.
    const auto breakEven
        = ForeignPriceSearch::breakEven(position(u"1"_qs, kabusuu, u"100"_qs, u"100"_qs));
    QVERIFY(breakEven);
    QVERIFY(!breakEven->beyondLimit);
}

void tst_ForeignPriceSearch::badInput_data()
{
    QTest::addColumn<bool>("target");
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QString>("message");

    // Each row copies this valid position and changes one box, so any refusal comes from that box
    // alone.
    const ForeignStockTexts good = position(u"10"_qs, u"100"_qs, u"100"_qs, u"100"_qs, u"5000"_qs);
    // Takes a pointer to a QString member of ForeignStockTexts and returns a copy of good with
    // that member set to text.
    auto with = [&](QString ForeignStockTexts::*box, const QString &text) {
        ForeignStockTexts texts = good;
        texts.*box = text;
        return texts;
    };
    QTest::newRow("break-even: an empty TTB")
        << false << with(&ForeignStockTexts::ttb, QString()) << ForeignMessages::breakEvenInputs;
    // breakEven needs no sell price, so clearing urine still succeeds; a row with an empty message
    // expects success.
    QTest::newRow("break-even: no selling price is needed")
        << false << with(&ForeignStockTexts::urine, QString()) << QString();
    QTest::newRow("break-even: shares in words")
        << false << with(&ForeignStockTexts::kabusuu, u"百"_qs)
        << u"株数を数値で入力してください。"_qs;
    QTest::newRow("break-even: no shares to sell")
        << false << with(&ForeignStockTexts::kabusuu, u"0"_qs)
        << u"株数に0より大きい数値を入力してください。"_qs;
    // 1e9 × 100 shares gives a buy amount of 1e11, too large for the long the row names.
    QTest::newRow("break-even: a buy amount beyond a long")
        << false << with(&ForeignStockTexts::kaine, u"1e9"_qs)
        << ForeignMessages::buyingAmountOutOfRange;
    QTest::newRow("target: an empty expected profit")
        << true << with(&ForeignStockTexts::kitairieki, QString()) << ForeignMessages::targetInputs;
    QTest::newRow("target: an empty TTS")
        << true << with(&ForeignStockTexts::tts, QString()) << ForeignMessages::targetInputs;
    // The target search needs an expected profit of at least 1,000: 999 is refused, while 1,000
    // typed with a comma passes.
    QTest::newRow("target: 999 is refused")
        << true << with(&ForeignStockTexts::kitairieki, u"999"_qs)
        << ForeignMessages::targetTooSmall;
    QTest::newRow("target: 1,000 is accepted")
        << true << with(&ForeignStockTexts::kitairieki, u"1,000"_qs) << QString();
    QTest::newRow("target: an expected profit in words")
        << true << with(&ForeignStockTexts::kitairieki, u"千円"_qs)
        << u"期待利益額を数値で入力してください。"_qs;
    // The target high bound divides by the shares and by TTB, so a 0 in either is refused before
    // any search.
    QTest::newRow("target: zero shares would divide by zero")
        << true << with(&ForeignStockTexts::kabusuu, u"0"_qs)
        << u"株数に0より大きい数値を入力してください。"_qs;
    QTest::newRow("target: a TTB of 0 would divide by zero")
        << true << with(&ForeignStockTexts::ttb, u"0.00"_qs)
        << u"TTBレートに0より大きい数値を入力してください。"_qs;
    // 1e300 breaks the expected profit's own limit of 1,000兆 (1e15) and is refused with that box's
    // message.
    QTest::newRow("target: a search range beyond a single")
        << true << with(&ForeignStockTexts::kitairieki, u"1e300"_qs)
        << u"期待利益額に1,000兆より小さい数値を入力してください。"_qs;
    // 1e14 stays inside that limit, but with a TTB of 1e-30 the high bound's term 1e14 ÷ 1e-30 ×
    // 10 ÷ 100 is about 1e43, beyond the largest single-precision value of about 3.4e38.
    QTest::newRow("target: a search range beyond a single") << true << [&] {
        ForeignStockTexts texts = with(&ForeignStockTexts::kitairieki, u"1e14"_qs);
        texts.ttb = u"1e-30"_qs;
        return texts;
    }() << ForeignMessages::searchRangeOutOfRange;
}

void tst_ForeignPriceSearch::badInput()
{
    QFETCH(bool, target);
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QString, message);
    const auto search
        = target ? ForeignPriceSearch::targetPrice(texts) : ForeignPriceSearch::breakEven(texts);
    // target selects the search. An empty message means the call must succeed; otherwise it must
    // fail with exactly that message.
    if (message.isEmpty()) {
        QVERIFY2(search, qPrintable(search.message()));
    } else {
        QVERIFY(!search);
        QCOMPARE(search.message(), message);
    }
}

// QTEST_MAIN supplies main() to run every private slot, and the .moc include builds the
// meta-object code for this file's Q_OBJECT class.
QTEST_MAIN(tst_ForeignPriceSearch)
#include "tst_foreignpricesearch.moc"
