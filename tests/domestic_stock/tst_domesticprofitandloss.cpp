/*
 * Tests DomesticProfitAndLoss::calculate, which reads the typed DomesticStockTexts, parses the
 * numbers and works out the amounts, commission, consumption tax, transaction tax and capital
 * figure. It writes these back as yen strings beside the inputs, which stay unchanged. The
 * data-driven results test checks seven output fields and the profit under several settings, with
 * the arithmetic traced in comments. Other tests check which setting fields the calculation
 * writes, what happens past the commission schedule and the message for each rejected input. The
 * last test calls evaluate() directly with a fixed BuyingSide to show when the transaction tax
 * rate is replaced.
 */
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticprofitandloss.h"

#include <QTest>

// Needed so DomesticStockTexts can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(DomesticStockTexts)

namespace {

// A position on the schedule for both sides, capital-gains tax withheld, 0.1 % transaction tax.
DomesticStockTexts position(const QString &kaine, const QString &kabusuu, const QString &urine)
{
    DomesticStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    // Unlike the price-search helper, this one sets urine, since calculate() works from a given
    // selling price.
    texts.urine = urine;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    texts.flag2 = u"1"_qs;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

} // namespace

class tst_DomesticProfitAndLoss : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void settingFieldsAfterTheCalculation();
    void amountsBeyondTheSchedule();
    void badInput_data();
    void badInput();
    void evaluationLeavesTheTransactionTaxUnlessAsked();
};

void tst_DomesticProfitAndLoss::results_data()
{
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<QStringList>("expected"); // kai, uri, yaku, shouhizei, yuuka, capital, soneki
    QTest::addColumn<double>("profit");

    // Commission 11,500 + 13,300 = 24,800 (1,000,000 × 0.0115 buying; 1,200,000 × 0.009 + 2,500
    // selling), consumption tax 1,240, transaction tax 1,200, capital 12,600; 1,200,000 −
    // 1,000,000 − 24,800 − 1,240 − 1,200 − 12,600 = 160,160.
    QTest::newRow("a profit of 160,160 with the tax withheld")
        << position(u"1000"_qs, u"1000"_qs, u"1200"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥1,240"_qs,
                       u"¥1,200"_qs,     u"¥12,600"_qs,    u"¥160,160"_qs}
        << 160160.0;

    auto declared = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    declared.flag2 = u"2"_qs;
    // Same amounts as the first row, but capital is 0, so the profit is higher by exactly 12,600.
    QTest::newRow("a profit of 172,760 when the tax is declared separately")
        << declared << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥1,240"_qs,
                                   u"¥1,200"_qs,     u"¥0"_qs,         u"¥172,760"_qs}
        << 172760.0;

    // Commission 11,500 + 9,000 + 2,500 = 23,000; with no price gain, the costs alone make the
    // loss.
    QTest::newRow("selling at the buying price loses 35,650")
        << position(u"1000"_qs, u"1000"_qs, u"1000"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,000,000"_qs, u"¥23,000"_qs, u"¥1,150"_qs,
                       u"¥1,000"_qs,     u"¥10,500"_qs,    u"-¥35,650"_qs}
        << -35650.0;

    // The yen sign and grouping commas are parsed away, giving the same results as the first row.
    QTest::newRow("formatted inputs read back as their values")
        << position(u"¥1,000"_qs, u"1,000"_qs, u"¥1,200"_qs)
        << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥1,240"_qs,
                       u"¥1,200"_qs,     u"¥12,600"_qs,    u"¥160,160"_qs}
        << 160160.0;

    // 6,250 - 1,000 - 5,000 commission - 250 consumption tax.
    auto breakEven = position(u"1000"_qs, u"1"_qs, u"6250"_qs);
    breakEven.flag2 = u"2"_qs;
    breakEven.torihikizei = u"0"_qs;
    // flag2 "2" and a zero rate leave no capital or transaction tax, so the price gain of 5,250
    // exactly meets the commission and its consumption tax.
    QTest::newRow("a profit of exactly nothing")
        << breakEven << QStringList{u"¥1,000"_qs, u"¥6,250"_qs, u"¥5,000"_qs, u"¥250"_qs,
                                    u"¥0"_qs,     u"¥0"_qs,     u"¥0"_qs}
        << 0.0;

    auto untouched = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    // Empty setting fields act like schedule and withholding, but the empty rate counts as 0, so
    // yuuka is 0 and the profit is 160,160 + 1,200.
    untouched.flag1 = untouched.flag3 = untouched.flag2 = untouched.torihikizei = QString();
    QTest::newRow(
        "a record nobody set takes the schedule, withholds the tax and has no transaction tax")
        << untouched << QStringList{u"¥1,000,000"_qs, u"¥1,200,000"_qs, u"¥24,800"_qs, u"¥1,240"_qs,
                                    u"¥0"_qs,         u"¥12,600"_qs,    u"¥161,360"_qs}
        << 161360.0;

    // The buying amount 100.5 goes to the even 100; the selling amount 100.5 shows as 101.
    auto halves = position(u"100.5"_qs, u"1"_qs, u"100.5"_qs);
    halves.torihikizei = u"0"_qs;
    // Profit 101 − 100 − 5,000 − 250 − 1 = −5,250, using the rounded amounts.
    QTest::newRow("the buying amount halves to even while the selling amount rounds up")
        << halves << QStringList{u"¥100"_qs, u"¥101"_qs, u"¥5,000"_qs, u"¥250"_qs,
                                 u"¥0"_qs,   u"¥1"_qs,   u"-¥5,250"_qs}
        << -5250.0;

    // B = 11,500.009 (a single) + C = 14,500 -> 26,000.009 -> 26,000; consumption tax 1,300.0004.
    QTest::newRow("a buying commission with a fraction of a yen")
        << position(u"1000.001"_qs, u"1000"_qs, u"1333.33"_qs)
        << QStringList{u"¥1,000,001"_qs, u"¥1,333,330"_qs, u"¥26,000"_qs, u"¥1,300"_qs,
                       u"¥1,333"_qs,     u"¥14,000"_qs,    u"¥290,696"_qs}
        << 290696.0;

    auto free = position(u"500"_qs, u"3000"_qs, u"520.4"_qs);
    // flag1 and flag3 "2" switch both sides to the typed rates and amounts, and the ¥ sign in
    // tesuuryoukingakus is parsed like the price fields.
    free.flag1 = u"2"_qs;
    free.tesuuryoupercent = u"0.005"_qs;
    free.tesuuryoukingaku = u"1000"_qs;
    free.flag3 = u"2"_qs;
    free.tesuuryoupercents = u"0.0021"_qs;
    free.tesuuryoukingakus = u"¥250"_qs;
    free.torihikizei = u"0.0015"_qs;
    // B = 1,500,000 x 0.005 + 1,000 = 8,500; S = 1,561,200, C = 3,278.52 + 250 -> 3,529;
    // consumption tax 425 + 176.45 = 601.45 -> 601.
    QTest::newRow("free setting on both sides")
        << free << QStringList{u"¥1,500,000"_qs, u"¥1,561,200"_qs, u"¥12,029"_qs, u"¥601"_qs,
                               u"¥2,342"_qs,     u"¥16,393"_qs,    u"¥29,835"_qs}
        << 29835.0;
}

void tst_DomesticProfitAndLoss::results()
{
    QFETCH(DomesticStockTexts, texts);
    QFETCH(QStringList, expected);
    QFETCH(double, profit);

    const auto calculation = DomesticProfitAndLoss::calculate(texts);
    // QVERIFY2 prints message(), so a rejected row shows why it failed.
    QVERIFY2(calculation, qPrintable(calculation.message()));
    const DomesticStockTexts &out = calculation->texts;
    QCOMPARE((QStringList{out.kai, out.uri, out.yaku, out.shouhizei, out.yuuka, out.capital,
                          out.soneki}),
             expected);
    QCOMPARE(calculation->evaluation.profit, profit);
    // The inputs stay as they were typed.
    QCOMPARE(out.kaine, texts.kaine);
    QCOMPARE(out.kabusuu, texts.kabusuu);
    QCOMPARE(out.urine, texts.urine);
}

void tst_DomesticProfitAndLoss::settingFieldsAfterTheCalculation()
{
    auto texts = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    // An unknown flag1 and empty flag3 and flag2 are each replaced by "1", and the schedule's
    // rates and amounts are written into both sides' fields.
    texts.flag1 = u"x"_qs;
    texts.flag3 = QString();
    texts.flag2 = QString();
    const auto calculation = DomesticProfitAndLoss::calculate(texts);
    QVERIFY(calculation);
    const DomesticStockTexts &out = calculation->texts;
    QCOMPARE(out.flag1, u"1"_qs);
    QCOMPARE(out.tesuuryoupercent, u"0.0115"_qs);
    QCOMPARE(out.tesuuryoukingaku, u"0"_qs);
    QCOMPARE(out.flag3, u"1"_qs);
    QCOMPARE(out.tesuuryoupercents, u"0.009"_qs);
    QCOMPARE(out.tesuuryoukingakus, u"2500"_qs);
    QCOMPARE(out.flag2, u"1"_qs); // an empty choice withholds the tax
    QCOMPARE(out.capital, u"¥12,600"_qs);
    QCOMPARE(out.torihikizei, u"0.001"_qs);
    QCOMPARE(calculation->buying.amount, 1'000'000);
    // 1,000,000 × 0.0115 + 0 from the fields written above; the commission is a float.
    QCOMPARE(calculation->buying.commission, 11500.0f);
    QCOMPARE(calculation->evaluation.sellingAmount, 1'200'000);
    QVERIFY(!calculation->buying.beyondSchedule);
    QVERIFY(!calculation->evaluation.sellingBeyondSchedule);
}

void tst_DomesticProfitAndLoss::amountsBeyondTheSchedule()
{
    // 150,000,000 buying, 150,000,100 selling: both commissions are the minimum, and the
    // fields of both sides stay as they were.
    auto texts = position(u"150000"_qs, u"1000"_qs, u"150000.1"_qs);
    // With both sides past the schedule, flag "7" and the non-numeric rate are neither replaced
    // nor rejected, whereas flag1 "2" with a non-numeric rate fails in badInput.
    texts.flag1 = texts.flag3 = u"7"_qs;
    texts.tesuuryoupercent = u"a"_qs;
    const auto calculation = DomesticProfitAndLoss::calculate(texts);
    QVERIFY(calculation);
    QVERIFY(calculation->buying.beyondSchedule);
    QVERIFY(calculation->evaluation.sellingBeyondSchedule);
    QCOMPARE(calculation->buying.commission, 2500.0f);
    const DomesticStockTexts &out = calculation->texts;
    QCOMPARE(out.kai, u"¥150,000,000"_qs);
    QCOMPARE(out.uri, u"¥150,000,100"_qs);
    QCOMPARE(out.yaku, u"¥5,000"_qs);
    QCOMPARE(out.flag1, u"7"_qs);
    QCOMPARE(out.tesuuryoupercent, u"a"_qs);
    QCOMPARE(out.flag3, u"7"_qs);

    // The schedule's last yen is still inside it.
    const auto top
        = DomesticProfitAndLoss::calculate(position(u"100000"_qs, u"1000"_qs, u"100000"_qs));
    QVERIFY(top);
    QVERIFY(!top->buying.beyondSchedule);
    QVERIFY(!top->evaluation.sellingBeyondSchedule);
    // At exactly 100,000,000 the commission comes from the schedule, not from the 2,500 minimum.
    QCOMPARE(top->texts.yaku, u"¥770,000"_qs);
}

void tst_DomesticProfitAndLoss::badInput_data()
{
    QTest::addColumn<DomesticStockTexts>("texts");
    QTest::addColumn<QString>("message");

    // Each row starts from the valid position and changes only the fields the lambda touches, so
    // the message belongs to that change.
    auto with = [](auto change) {
        auto texts = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
        change(texts);
        return texts;
    };
    QTest::newRow("an empty buying price")
        << with([](DomesticStockTexts &t) { t.kaine.clear(); }) << DomesticMessages::profitInputs;
    QTest::newRow("an empty number of shares")
        << with([](DomesticStockTexts &t) { t.kabusuu.clear(); }) << DomesticMessages::profitInputs;
    QTest::newRow("an empty selling price")
        << with([](DomesticStockTexts &t) { t.urine.clear(); }) << DomesticMessages::profitInputs;
    // Spaces count as present, so they pass the empty-field check and fail the number check.
    QTest::newRow("a buying price of spaces is present but not a number")
        << with([](DomesticStockTexts &t) { t.kaine = u"  "_qs; })
        << u"買値を数値で入力してください。"_qs;
    QTest::newRow("shares in words") << with([](DomesticStockTexts &t) { t.kabusuu = u"千"_qs; })
                                     << u"株数を数値で入力してください。"_qs;
    QTest::newRow("a selling price with a unit")
        << with([](DomesticStockTexts &t) { t.urine = u"1200円"_qs; })
        << u"売値を数値で入力してください。"_qs;
    QTest::newRow("a buying price below zero")
        << with([](DomesticStockTexts &t) { t.kaine = u"-1000"_qs; })
        << u"買値に0以上の数値を入力してください。"_qs;
    QTest::newRow("shares below zero in full-width")
        << with([](DomesticStockTexts &t) { t.kabusuu = u"－５"_qs; })
        << u"株数に0以上の数値を入力してください。"_qs;
    QTest::newRow("a selling price below zero")
        << with([](DomesticStockTexts &t) { t.urine = u"-1"_qs; })
        << u"売値に0以上の数値を入力してください。"_qs;
    // Digits followed by a letter are rejected as a whole, not read up to the letter.
    QTest::newRow("a full-width number followed by a letter")
        << with([](DomesticStockTexts &t) { t.urine = u"１２a"_qs; })
        << u"売値を数値で入力してください。"_qs;
    // A 300-digit value parses as a number but exceeds the upper limit named in the message.
    QTest::newRow("a buying price of 300 nines")
        << with([](DomesticStockTexts &t) { t.kaine = QString(300, u'9'); })
        << u"買値に1,000兆より小さい数値を入力してください。"_qs;
    // 3,000,000 × 1,000 = 3,000,000,000 exceeds 2,147,483,647.
    QTest::newRow("a buying amount beyond a long")
        << with([](DomesticStockTexts &t) { t.kaine = u"3000000"_qs; })
        << DomesticMessages::buyingAmountOutOfRange;
    // 2,147,484 × 1,000 = 2,147,484,000 is 353 over 2,147,483,647; 2,147,483 would still fit.
    QTest::newRow("a selling amount beyond a long")
        << with([](DomesticStockTexts &t) { t.urine = u"2147484"_qs; })
        << DomesticMessages::sellingAmountOutOfRange;
    QTest::newRow("a transaction tax rate that is not a number")
        << with([](DomesticStockTexts &t) { t.torihikizei = u"0.1%"_qs; })
        << u"手数料等設定の有価証券取引税を数値で入力してください。"_qs;
    QTest::newRow("a transaction tax rate below zero")
        << with([](DomesticStockTexts &t) { t.torihikizei = u"-0.05"_qs; })
        << u"手数料等設定の有価証券取引税に0以上の数値を入力してください。"_qs;
    // With flag1 "2" the typed buying rate is parsed and must be a number.
    QTest::newRow("a free buying rate that is not a number") << with([](DomesticStockTexts &t) {
        t.flag1 = u"2"_qs;
        t.tesuuryoupercent = u"x"_qs;
    }) << u"手数料等設定の購入時の手数料（パーセント）を数値で入力してください。"_qs;
    QTest::newRow("a free selling amount that is not a number") << with([](DomesticStockTexts &t) {
        t.flag3 = u"2"_qs;
        t.tesuuryoukingakus = u"abc"_qs;
    }) << u"手数料等設定の売却時の手数料（金額）を数値で入力してください。"_qs;
    // A rate of 10,000 on a 1,000,000 buying amount gives a commission too large to add up.
    QTest::newRow("a free commission too large to add up") << with([](DomesticStockTexts &t) {
        t.flag1 = u"2"_qs;
        t.tesuuryoupercent = u"10000"_qs;
    }) << DomesticMessages::commissionOutOfRange;
    // 1e10 parses as a rate, but the transaction tax it gives cannot be shown.
    QTest::newRow("a transaction tax too large to show")
        << with([](DomesticStockTexts &t) { t.torihikizei = u"1e10"_qs; })
        << DomesticMessages::transactionTaxOutOfRange;
}

void tst_DomesticProfitAndLoss::badInput()
{
    QFETCH(DomesticStockTexts, texts);
    QFETCH(QString, message);
    const auto calculation = DomesticProfitAndLoss::calculate(texts);
    QVERIFY(!calculation);
    QCOMPARE(calculation.message(), message);
}

void tst_DomesticProfitAndLoss::evaluationLeavesTheTransactionTaxUnlessAsked()
{
    auto texts = position(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    texts.torihikizei = u"0.003"_qs;
    auto asStored = texts;
    // A fixed buying side of 1,000,000 with 11,500 commission inside the schedule lets evaluate()
    // run without calculate().
    const DomesticProfitAndLoss::BuyingSide buying{1'000'000, 11500.0f, false};
    // AsStored keeps 0.003, so yuuka is 1,200,000 × 0.003 = 3,600.
    QVERIFY(DomesticProfitAndLoss::evaluate(asStored, buying,
                                            DomesticProfitAndLoss::TransactionTaxRate::AsStored));
    QCOMPARE(asStored.torihikizei, u"0.003"_qs);
    QCOMPARE(asStored.yuuka, u"¥3,600"_qs);

    auto bySchedule = texts;
    // SetBySchedule writes 0.001 over the stored rate, and yuuka drops to 1,200.
    QVERIFY(DomesticProfitAndLoss::evaluate(
        bySchedule, buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule));
    QCOMPARE(bySchedule.torihikizei, u"0.001"_qs);
    QCOMPARE(bySchedule.yuuka, u"¥1,200"_qs);

    // Free setting on the selling side: the rate stays, whatever it is.
    auto free = texts;
    free.flag3 = u"2"_qs;
    free.tesuuryoupercents = u"0.01"_qs;
    free.tesuuryoukingakus = u"0"_qs;
    QVERIFY(DomesticProfitAndLoss::evaluate(
        free, buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule));
    QCOMPARE(free.torihikizei, u"0.003"_qs);

    // Beyond the schedule the rule writes nothing, and neither does the search's rate.
    auto beyond = texts;
    // 200,000 × 1,000 = 200,000,000 puts the selling side past the schedule.
    beyond.urine = u"200000"_qs;
    QVERIFY(DomesticProfitAndLoss::evaluate(
        beyond, buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule));
    QCOMPARE(beyond.torihikizei, u"0.003"_qs);
}

QTEST_GUILESS_MAIN(tst_DomesticProfitAndLoss)
#include "tst_domesticprofitandloss.moc"
