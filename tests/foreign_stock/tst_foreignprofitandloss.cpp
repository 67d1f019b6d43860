/*
 * Checks ForeignProfitAndLoss::calculate, which turns the window's texts into a buy amount (kai),
 * a sell amount (uri), commissions (yaku) and a yen profit (soneki and profit). The profit is sale
 * × TTB − buy × TTS − (buy commission × TTS + sell commission × TTB), as the worked rows trace
 * with exact expected texts. missingOrBadInput checks the message given for each refused box.
 * agreesWithAnIndependentComputation draws 2,000 random trades and compares every output with
 * reference(), which recomputes the same rules in whole cents.
 */
#include "foreign_stock/foreignmessages.h"
#include "foreign_stock/foreignprofitandloss.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(ForeignStockTexts)

namespace {

// Sets both commission kinds to 1, the fixed 8 units a side; kitairieki stays empty and calculate
// still succeeds.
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

// Whole units with grouping commas, written out without the program's formatting.
QString grouped(qlonglong whole)
{
    // Inserts a comma before every third digit from the right, so 1234567 becomes 1,234,567 and
    // three digits or fewer pass through. Every caller here passes a non-negative value.
    QString digits = QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

// The same rules worked out another way, for prices to the cent and whole shares: amounts in
// whole cents, the yen profit rounded half away from zero.
struct Reference
{
    // Expected texts of the four output boxes; profit records whether the yen profit is strictly
    // positive once rounded to the yen.
    QString kai, uri, yaku, soneki;
    bool profit;
};

Reference reference(qlonglong priceCents, qlonglong shares, qlonglong sellCents, double tts,
                    double ttb, bool buyingFree, bool sellingFree, double rate, double fixed)
{
    Reference r;
    // Buy amount: to long of price × shares, multiplied in double as the rule says (357.97 ×
    // 1,450 lies just below 519,056.5), halves to even.
    const qlonglong a = std::llrint(double(priceCents) / 100 * double(shares));
    // A buy amount of 0 shows only .00, as the worked row with a buy price of 0 expects.
    r.kai = (a == 0 ? QString() : grouped(a)) + u".00"_qs;

    // The sale stays exact in cents, so 13,000.50 is 1,300,050 cents and its halves are never lost
    // to doubles.
    const qlonglong saleCents = sellCents * shares;
    // Below one unit the integer part is dropped, so 9 cents reads .09.
    r.uri = (saleCents >= 100 ? grouped(saleCents / 100) : QString()) + u'.'
            + QString::number(saleCents % 100).rightJustified(2, u'0');
    qlonglong base = saleCents / 100;
    // Rounds the sale's whole units half to even by hand: 13,000.50 has an even base and stays
    // 13,000, while 13,001.50 becomes 13,002.
    if (saleCents % 100 > 50 || (saleCents % 100 == 50 && base % 2 == 1))
        ++base;

    // The buying commission is kept as a float, so its single-precision error reaches the profit
    // (71.725 becomes 71.72499847…). The selling commission is rounded to whole units from the
    // rounded sale.
    const float cb = buyingFree ? float(double(a) * rate + fixed) : 8.0f;
    const qlonglong cs = sellingFree ? std::llrint(double(base) * rate + fixed) : 8;
    // yaku adds both commissions and rounds the sum to whole units, e.g. 71.725 + 75 = 146.725 →
    // 147.
    r.yaku = grouped(std::llrint(double(cb) + double(cs))) + u".00"_qs;

    const double p
        = double(saleCents) / 100 * ttb - double(a) * tts - (double(cb) * tts + double(cs) * ttb);
    // Rounding to a millionth first absorbs floating-point noise near .5, then llround rounds half
    // away from zero. Working on the absolute value keeps losses symmetric with gains.
    const qlonglong yen = std::llround(std::round(std::fabs(p) * 1e6) / 1e6);
    // A loss that rounds to 0 yen is shown as ¥0, without a minus sign.
    r.soneki = (p < 0 && yen != 0 ? u"-¥"_qs : u"¥"_qs) + grouped(yen);
    r.profit = p > 0 && yen != 0;
    return r;
}

QString cents(qlonglong value)
{
    // Writes whole cents as a price with two decimals: 12345 → 123.45, 5 → 0.05.
    return QString::number(value / 100) + u'.'
           + QString::number(value % 100).rightJustified(2, u'0');
}

} // namespace

// The profit and loss in yen of a foreign stock trade, over the window's texts.
class tst_ForeignProfitAndLoss : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void emptyKindsBecomeTheFixedCommission();
    void missingOrBadInput_data();
    void missingOrBadInput();
    void agreesWithAnIndependentComputation();
};

void tst_ForeignProfitAndLoss::workedExamples_data()
{
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QString>("kai");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("yaku");
    QTest::addColumn<QString>("soneki");
    QTest::addColumn<double>("profit");

    QTest::newRow("132,300 - 115,500 - (880 + 864) is a profit of 15,056")
        << position(u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"110"_qs, u"108"_qs) << u"1,050.00"_qs
        << u"1,225.00"_qs << u"16.00"_qs << u"¥15,056"_qs << 15056.0;
    // 12.34 × 3 = 37.02 is brought to 37 for kai, but the sale keeps its cents: 3,702 − 3,700 −
    // 1,600 = −1,598.
    QTest::newRow("only the buy amount is brought to a whole unit")
        << position(u"12.34"_qs, u"3"_qs, u"12.34"_qs, u"100"_qs, u"100"_qs) << u"37.00"_qs
        << u"37.02"_qs << u"16.00"_qs << u"-¥1,598"_qs << -1598.0;
    QTest::newRow("a buy price of 0 shows .00")
        << position(u"0"_qs, u"100"_qs, u"1"_qs, u"100"_qs, u"100"_qs) << u".00"_qs << u"100.00"_qs
        << u"16.00"_qs << u"¥8,400"_qs << 8400.0;
    QTest::newRow("selling at cost plus the commissions is a profit of exactly 0")
        << position(u"10"_qs, u"100"_qs, u"10.16"_qs, u"100"_qs, u"100"_qs) << u"1,000.00"_qs
        << u"1,016.00"_qs << u"16.00"_qs << u"¥0"_qs << 0.0;
    QTest::newRow("full-width digits read as their numbers")
        << position(u"１０．５"_qs, u"１００"_qs, u"１２．２５"_qs, u"￥１１０"_qs, u"１０８"_qs)
        << u"1,050.00"_qs << u"1,225.00"_qs << u"16.00"_qs << u"¥15,056"_qs << 15056.0;
    // 1,100,000 × 108.5 − 1,050,000 × 110 − (880 + 868) = 3,848,252; commas and the yen sign are
    // read back as the plain number.
    QTest::newRow("formatted inputs read back as their values")
        << position(u"1,050.00"_qs, u"1,000"_qs, u"1,100.00"_qs, u"¥110"_qs, u"108.5"_qs)
        << u"1,050,000.00"_qs << u"1,100,000.00"_qs << u"16.00"_qs << u"¥3,848,252"_qs << 3848252.0;

    ForeignStockTexts free
        = position(u"123.45"_qs, u"100"_qs, u"130.0050"_qs, u"110"_qs, u"108"_qs);
    // Kind 2 on each side replaces the 8 units with percent × amount + fixed: 12,345 × 0.005 + 10
    // when buying, 13,000 × 0.005 + 10 when selling.
    free.flag1 = u"2"_qs;
    free.tesuuryoupercent = u"0.005"_qs;
    free.tesuuryoukingaku = u"10"_qs;
    free.flag3 = u"2"_qs;
    free.tesuuryoupercents = u"0.005"_qs;
    free.tesuuryoukingakus = u"10"_qs;
    // Cb = 71.725 as a single, the base of 13,000.50 is 13,000 and Cs = 75, the total 147:
    // 13,000.50 × 108 − 12,345 × 110 − (71.72499847… × 110 + 75 × 108) = 30,114.25.
    QTest::newRow("free settings on both sides: 71.725 and 75 make 147")
        << free << u"12,345.00"_qs << u"13,000.50"_qs << u"147.00"_qs << u"¥30,114"_qs << 30114.0;
}

void tst_ForeignProfitAndLoss::workedExamples()
{
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QString, kai);
    QFETCH(QString, uri);
    QFETCH(QString, yaku);
    QFETCH(QString, soneki);
    QFETCH(double, profit);

    const auto calculation = ForeignProfitAndLoss::calculate(texts);
    QVERIFY2(calculation, qPrintable(calculation.message()));
    QCOMPARE(calculation->texts.kai, kai);
    QCOMPARE(calculation->texts.uri, uri);
    QCOMPARE(calculation->texts.yaku, yaku);
    QCOMPARE(calculation->texts.soneki, soneki);
    // profit holds the yen result as a double equal to the shown soneki in every row.
    QCOMPARE(calculation->profit, profit);
    // The inputs stay as typed.
    QCOMPARE(calculation->texts.kaine, texts.kaine);
    QCOMPARE(calculation->texts.urine, texts.urine);
    QCOMPARE(calculation->texts.kabusuu, texts.kabusuu);
}

void tst_ForeignProfitAndLoss::emptyKindsBecomeTheFixedCommission()
{
    ForeignStockTexts texts = position(u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"110"_qs, u"108"_qs);
    // Empty kinds fall back to the fixed commission. The result texts are rewritten to kind 1, 0
    // percent and 8 units, so the 0.01 typed into the selling percent does not survive.
    texts.flag1.clear();
    texts.flag3.clear();
    texts.tesuuryoupercents = u"0.01"_qs;
    const auto calculation = ForeignProfitAndLoss::calculate(texts);
    QVERIFY(calculation);
    QCOMPARE(calculation->texts.yaku, u"16.00"_qs);
    QCOMPARE(calculation->texts.soneki, u"¥15,056"_qs);
    const ForeignStockTexts &after = calculation->texts;
    QCOMPARE((QStringList{after.flag1, after.tesuuryoupercent, after.tesuuryoukingaku}),
             (QStringList{u"1"_qs, u"0"_qs, u"8"_qs}));
    QCOMPARE((QStringList{after.flag3, after.tesuuryoupercents, after.tesuuryoukingakus}),
             (QStringList{u"1"_qs, u"0"_qs, u"8"_qs}));
}

void tst_ForeignProfitAndLoss::missingOrBadInput_data()
{
    QTest::addColumn<ForeignStockTexts>("texts");
    QTest::addColumn<QString>("message");

    const ForeignStockTexts good
        = position(u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"110"_qs, u"108"_qs);
    // Each row changes one box of good. 1e400 does not fit a double and gets the not-a-number
    // message. 1e15 reaches the 1,000兆 limit. A TTB of 1e14 makes a profit near 1.2e17 yen. A buy
    // or sell price of 1e8 with 100 shares gives 1e10, past the long range.
    const struct
    {
        const char *row;
        QString ForeignStockTexts::*box;
        QString text;
        QString message;
    } rows[] = {
        {"an empty buy price", &ForeignStockTexts::kaine, QString(), ForeignMessages::profitInputs},
        {"an empty number of shares", &ForeignStockTexts::kabusuu, QString(),
         ForeignMessages::profitInputs},
        {"an empty sell price", &ForeignStockTexts::urine, QString(),
         ForeignMessages::profitInputs},
        {"an empty TTS", &ForeignStockTexts::tts, QString(), ForeignMessages::profitInputs},
        {"an empty TTB", &ForeignStockTexts::ttb, QString(), ForeignMessages::profitInputs},
        {"a TTS in words", &ForeignStockTexts::tts, u"百十"_qs,
         u"TTSレートを数値で入力してください。"_qs},
        {"a negative TTS", &ForeignStockTexts::tts, u"-110"_qs,
         u"TTSレートに0以上の数値を入力してください。"_qs},
        {"a buy price in words", &ForeignStockTexts::kaine, u"abc"_qs,
         u"買値を数値で入力してください。"_qs},
        {"a buy price of 1,000兆", &ForeignStockTexts::kaine, u"1e15"_qs,
         u"買値に1,000兆より小さい数値を入力してください。"_qs},
        {"shares in words", &ForeignStockTexts::kabusuu, u"千株"_qs,
         u"株数を数値で入力してください。"_qs},
        {"negative shares typed full-width", &ForeignStockTexts::kabusuu, u"－５"_qs,
         u"株数に0以上の数値を入力してください。"_qs},
        {"a sell price in words", &ForeignStockTexts::urine, u"1e400"_qs,
         u"売値を数値で入力してください。"_qs},
        {"a negative sell price", &ForeignStockTexts::urine, u"-1"_qs,
         u"売値に0以上の数値を入力してください。"_qs},
        {"a TTB in words", &ForeignStockTexts::ttb, u"x"_qs,
         u"TTBレートを数値で入力してください。"_qs},
        {"a profit that cannot be shown to the yen", &ForeignStockTexts::ttb, u"1e14"_qs,
         ForeignMessages::profitOutOfRange},
        {"a buy amount beyond a long", &ForeignStockTexts::kaine, u"1e8"_qs,
         ForeignMessages::buyingAmountOutOfRange},
        {"a sell amount beyond a long", &ForeignStockTexts::urine, u"1e8"_qs,
         ForeignMessages::sellingAmountOutOfRange},
    };
    for (const auto &row : rows) {
        ForeignStockTexts texts = good;
        // Writes the row's text into its box through the member pointer before adding the row.
        texts.*row.box = row.text;
        QTest::newRow(row.row) << texts << row.message;
    }
}

void tst_ForeignProfitAndLoss::missingOrBadInput()
{
    QFETCH(ForeignStockTexts, texts);
    QFETCH(QString, message);
    const auto calculation = ForeignProfitAndLoss::calculate(texts);
    // Every row must fail, and the Outcome's message must match exactly.
    QVERIFY(!calculation);
    QCOMPARE(calculation.message(), message);
}

void tst_ForeignProfitAndLoss::agreesWithAnIndependentComputation()
{
    // A fixed seed makes the 2,000 draws identical on every run, so a failing case named by where
    // can be replayed.
    QRandomGenerator random(20261213);
    for (int i = 0; i < 2000; ++i) {
        // bounded(a, b) excludes b, which gives these ranges: prices 0.01 to 499.99, shares 1 to
        // 4,999, rates 80.00 to 159.99, percent 0 to 0.0099 and fixed amount 0 to 29.99.
        const qlonglong priceCents = random.bounded(1, 50'000);
        const qlonglong sellCents = random.bounded(1, 50'000);
        const qlonglong shares = random.bounded(1, 5'000);
        const double tts = double(random.bounded(8'000, 16'000)) / 100;
        const double ttb = double(random.bounded(8'000, 16'000)) / 100;
        // Each side independently takes either the free setting or the fixed 8 units; free sides
        // share one rate and amount.
        const bool buyingFree = random.bounded(2) == 1;
        const bool sellingFree = random.bounded(2) == 1;
        const double rate = double(random.bounded(0, 100)) / 10'000;
        const double fixed = double(random.bounded(0, 3'000)) / 100;

        // Prices go in as exact cent texts, so reference() can work in whole cents without reading
        // them back.
        ForeignStockTexts texts
            = position(cents(priceCents), QString::number(shares), cents(sellCents),
                       QString::number(tts), QString::number(ttb));
        if (buyingFree) {
            texts.flag1 = u"2"_qs;
            texts.tesuuryoupercent = QString::number(rate);
            texts.tesuuryoukingaku = QString::number(fixed);
        }
        if (sellingFree) {
            texts.flag3 = u"2"_qs;
            texts.tesuuryoupercents = QString::number(rate);
            texts.tesuuryoukingakus = QString::number(fixed);
        }
        const Reference expected = reference(priceCents, shares, sellCents, tts, ttb, buyingFree,
                                             sellingFree, rate, fixed);
        const auto calculation = ForeignProfitAndLoss::calculate(texts);
        const QByteArray where
            = QStringLiteral("%1 × %2 → %3 at %4/%5, free %6/%7 %8 %9")
                  .arg(texts.kaine, texts.kabusuu, texts.urine, texts.tts, texts.ttb)
                  .arg(buyingFree)
                  .arg(sellingFree)
                  .arg(rate)
                  .arg(fixed)
                  .toUtf8();
        QVERIFY2(calculation, where.constData());
        QVERIFY2(calculation->texts.kai == expected.kai, where.constData());
        QVERIFY2(calculation->texts.uri == expected.uri, where.constData());
        QVERIFY2(calculation->texts.yaku == expected.yaku, where.constData());
        // A soneki mismatch also prints both texts, the program's first.
        QVERIFY2(calculation->texts.soneki == expected.soneki,
                 (where + " " + calculation->texts.soneki.toUtf8() + " " + expected.soneki.toUtf8())
                     .constData());
        // Only the sign of profit is compared, since reference() keeps the yen text and not the
        // double.
        QVERIFY2((calculation->profit > 0) == expected.profit, where.constData());
    }
}

QTEST_MAIN(tst_ForeignProfitAndLoss)
#include "tst_foreignprofitandloss.moc"
