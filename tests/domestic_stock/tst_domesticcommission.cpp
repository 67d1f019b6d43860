/*
 * Tests the commission rule for domestic stock trades on both sides, against the six-tier schedule
 * and a free setting of rate and amount. Each data row gives settings texts and a contract amount,
 * then the expected commission, the field writes and any failure message. The writes are checked
 * as a rate, amount and kind list, and applied back onto three strings in a separate test. A last
 * test checks the schedule's captions and that neighbouring tiers agree at each boundary.
 */
#include "domestic_stock/domesticcommission.h"
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticschedule.h"

#include <QTest>

using Side = DomesticCommission::Side;
using Field = DomesticCommission::Field;

// Registers Side with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(DomesticCommission::Side)

class tst_DomesticCommission : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void writesGoIntoTheSideFieldsInOrder();
    void scheduleCaptionsMatchTheTiers();
};

void tst_DomesticCommission::rule_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint32>("contractAmount");
    // Buying results are compared as floats, so this column holds the value already narrowed to a
    // single, for example double(11500.009f).
    QTest::addColumn<double>("commission");  // the single's value on the buying side
    QTest::addColumn<QStringList>("writes"); // rate, amount, kind texts; empty: nothing written
    QTest::addColumn<QString>("failure");

    // An empty list means the result must carry no field writes.
    const QStringList none;
    const QStringList tier1{u"0.0115"_qs, u"0"_qs, u"1"_qs};
    const QStringList tier2{u"0.009"_qs, u"2500"_qs, u"1"_qs};
    const QStringList tier3{u"0.007"_qs, u"12500"_qs, u"1"_qs};
    const QStringList tier4{u"0.00575"_qs, u"25000"_qs, u"1"_qs};
    const QStringList tier5{u"0.00375"_qs, u"85000"_qs, u"1"_qs};
    const QStringList tier6{u"0.00225"_qs, u"160000"_qs, u"1"_qs};
    const QString ok;

    // Keeps the column order of rule_data in one place; the failure defaults to empty, which means
    // the call must succeed.
    auto row = [&](const char *name, Side side, const QString &kind, const QString &rate,
                   const QString &amount, qint32 a, double commission, const QStringList &writes,
                   const QString &failure = QString()) {
        QTest::newRow(name) << side << kind << rate << amount << a << commission << writes
                            << failure;
    };

    // The cases the commission schedule is known by.
    row("one million buys at 11,500", Side::Buying, u"1"_qs, u""_qs, u""_qs, 1'000'000, 11500,
        tier1);
    row("one million sells at 11,500", Side::Selling, u"1"_qs, u""_qs, u""_qs, 1'000'000, 11500,
        tier1);
    // 1,000,001 × 0.009 + 2,500 = 11,500.009, which the buying side keeps as a float and the
    // selling side reports as a whole 11,500.
    row("one yen above a million buys at a single's 11,500.009", Side::Buying, u"1"_qs, u""_qs,
        u""_qs, 1'000'001, double(11500.009f), tier2);
    row("one yen above a million sells at whole 11,500", Side::Selling, u"1"_qs, u""_qs, u""_qs,
        1'000'001, 11500, tier2);
    // 100,000 × 0.0115 = 1,150, below the minimum, so 2,500 is expected.
    row("100,000 gives 1,150 and the minimum lifts it", Side::Buying, u"1"_qs, u""_qs, u""_qs,
        100'000, 2500, tier1);
    // 217,391 × 0.0115 = 2,499.9965: the buying side lifts it to the 2,500 minimum while the
    // selling side rounds it to 2,500.
    row("217,391 buys at the minimum", Side::Buying, u"1"_qs, u""_qs, u""_qs, 217'391, 2500, tier1);
    row("217,391 sells at 2,500 by rounding", Side::Selling, u"1"_qs, u""_qs, u""_qs, 217'391, 2500,
        tier1);
    row("the top of the schedule gives 385,000", Side::Buying, u"1"_qs, u""_qs, u""_qs, 100'000'000,
        385000, tier6);
    row("the top of the schedule sells at 385,000", Side::Selling, u"1"_qs, u""_qs, u""_qs,
        100'000'000, 385000, tier6);
    // Above the last tier's bound the minimum of 2,500 applies and no tier is written back,
    // whatever the rate and amount texts hold.
    row("one yen beyond the schedule buys at the minimum and writes nothing", Side::Buying, u"1"_qs,
        u"0.009"_qs, u"2500"_qs, 100'000'001, 2500, none);
    row("one yen beyond the schedule sells at the minimum and writes nothing", Side::Selling,
        u"x"_qs, u""_qs, u""_qs, 100'000'001, 2500, none);
    // 1,000,000 × 0.005 + 1,000 = 6,000.
    row("free setting of 0.5 % and 1,000 yen on a million", Side::Buying, u"2"_qs, u"0.005"_qs,
        u"1000"_qs, 1'000'000, 6000, none);
    // 1,000,000 × 0 + 0 = 0, so the 2,500 minimum is expected even under free setting.
    row("free setting left empty gives the minimum", Side::Buying, u"2"_qs, u"0"_qs, u"0"_qs,
        1'000'000, 2500, none);
    row("free setting never set counts as nothing and gives the minimum", Side::Selling, u"2"_qs,
        QString(), QString(), 5'000'000, 2500, none);

    // Where the tiers meet.
    row("five million closes the second tier", Side::Selling, u"1"_qs, u""_qs, u""_qs, 5'000'000,
        47500, tier2);
    row("five million and one opens the third tier", Side::Selling, u"1"_qs, u""_qs, u""_qs,
        5'000'001, 47500, tier3);
    row("ten million closes the third tier", Side::Buying, u"1"_qs, u""_qs, u""_qs, 10'000'000,
        82500, tier3);
    // The expected value is worked in double and then narrowed to float, in the same way as the
    // buying commission.
    row("ten million and one opens the fourth tier", Side::Buying, u"1"_qs, u""_qs, u""_qs,
        10'000'001, double(float(10'000'001 * 0.00575 + 25000)), tier4);
    row("thirty million closes the fourth tier", Side::Selling, u"1"_qs, u""_qs, u""_qs, 30'000'000,
        197500, tier4);
    row("thirty million and one opens the fifth tier", Side::Selling, u"1"_qs, u""_qs, u""_qs,
        30'000'001, 197500, tier5);
    row("fifty million closes the fifth tier", Side::Buying, u"1"_qs, u""_qs, u""_qs, 50'000'000,
        272500, tier5);
    row("fifty million and one opens the sixth tier", Side::Selling, u"1"_qs, u""_qs, u""_qs,
        50'000'001, 272500, tier6);
    // Zero and negative amounts fall in the first tier; their commission of zero or less is raised
    // to the minimum.
    row("zero lies in the first tier", Side::Selling, u"1"_qs, u""_qs, u""_qs, 0, 2500, tier1);
    row("a negative amount lies in the first tier", Side::Buying, u"1"_qs, u""_qs, u""_qs, -5000,
        2500, tier1);
    row("a large buying commission is narrowed to a single", Side::Buying, u"1"_qs, u""_qs, u""_qs,
        12'345'679, double(float(12'345'679 * 0.00575 + 25000)), tier4);

    // Only the exact text "2" selects free setting.
    row("an empty kind takes the schedule", Side::Buying, QString(), u"0.5"_qs, u"99"_qs, 2'000'000,
        20500, tier2);
    row("a kind of 2 with a space takes the schedule", Side::Selling, u" 2"_qs, u"0.5"_qs, u"99"_qs,
        2'000'000, 20500, tier2);
    row("a kind of 2.0 takes the schedule", Side::Selling, u"2.0"_qs, u"0.5"_qs, u"99"_qs,
        2'000'000, 20500, tier2);

    // Free setting: the selling side halves to even, the buying side keeps the fraction.
    row("a selling half yen goes down to even", Side::Selling, u"2"_qs, u"0.5"_qs, u"0"_qs, 5001,
        2500, none);
    row("a selling half yen goes up to even", Side::Selling, u"2"_qs, u"0.5"_qs, u"0"_qs, 5003,
        2502, none);
    row("a buying half yen stays", Side::Buying, u"2"_qs, u"0.5"_qs, u"0"_qs, 5003, 2501.5, none);
    // The grouped text "3,000" reads as 3,000: 1,000,000 × 0.001 + 3,000 = 4,000.
    row("a free amount with grouping reads as its value", Side::Selling, u"2"_qs, u"0.001"_qs,
        u"3,000"_qs, 1'000'000, 4000, none);
    // 200,000,000 × 0.001 = 200,000; the schedule's upper bound does not apply to a free setting.
    row("free setting above the schedule still applies", Side::Selling, u"2"_qs, u"0.001"_qs,
        u"0"_qs, 200'000'000, 200000, none);

    // Free settings that cannot be used.
    row("a buying rate that is not a number", Side::Buying, u"2"_qs, u"abc"_qs, u"0"_qs, 1000, 0,
        none, u"手数料等設定の購入時の手数料（パーセント）を数値で入力してください。"_qs);
    row("a buying amount that is not a number", Side::Buying, u"2"_qs, u"0.01"_qs, u"円"_qs, 1000,
        0, none, u"手数料等設定の購入時の手数料（金額）を数値で入力してください。"_qs);
    row("a selling rate that is not a number", Side::Selling, u"2"_qs, u" "_qs, u"0"_qs, 1000, 0,
        none, u"手数料等設定の売却時の手数料（パーセント）を数値で入力してください。"_qs);
    row("a selling amount that is not a number", Side::Selling, u"2"_qs, u"0"_qs, u"--1"_qs, 1000,
        0, none, u"手数料等設定の売却時の手数料（金額）を数値で入力してください。"_qs);
    row("a buying rate below zero", Side::Buying, u"2"_qs, u"-0.01"_qs, u"0"_qs, 1'000'000, 0, none,
        u"手数料等設定の購入時の手数料（パーセント）に0以上の数値を入力してください。"_qs);
    row("a selling amount below zero", Side::Selling, u"2"_qs, u"0"_qs, u"-500"_qs, 1'000'000, 0,
        none, u"手数料等設定の売却時の手数料（金額）に0以上の数値を入力してください。"_qs);
    row("a buying rate of 300 nines", Side::Buying, u"2"_qs, QString(300, u'9'), u"0"_qs, 1000, 0,
        none,
        u"手数料等設定の購入時の手数料（パーセント）に1,000兆より小さい数値を入力してください。"_qs);
    // 100 × 100,000,000 = 10,000,000,000, which fails with the shared out-of-range message.
    row("a selling commission beyond a long", Side::Selling, u"2"_qs, u"100"_qs, u"0"_qs,
        100'000'000, 0, none, DomesticMessages::commissionOutOfRange);
    // 1e14 × 100,000,000 = 1e22 fails on the buying side with the same message.
    row("a buying commission too large to show to the yen", Side::Buying, u"2"_qs, u"1e14"_qs,
        u"0"_qs, 100'000'000, 0, none, DomesticMessages::commissionOutOfRange);
}

void tst_DomesticCommission::rule()
{
    QFETCH(Side, side);
    QFETCH(QString, kind);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(qint32, contractAmount);
    QFETCH(double, commission);
    QFETCH(QStringList, writes);
    QFETCH(QString, failure);

    const DomesticCommission::Settings settings{kind, rate, amount};
    QList<DomesticCommission::FieldWrite> expectedWrites;
    // Writes come in the order rate, amount, kind, so the lists above are rebuilt into field
    // writes in that order.
    if (!writes.isEmpty()) {
        expectedWrites = {{Field::Rate, writes.at(0)},
                          {Field::Amount, writes.at(1)},
                          {Field::Kind, writes.at(2)}};
    }

    if (side == Side::Buying) {
        const auto result = DomesticCommission::buying(settings, contractAmount);
        // ok() must be false exactly when a failure message is expected; on failure only the
        // message is checked.
        QCOMPARE(result.ok(), failure.isEmpty());
        if (!result) {
            QCOMPARE(result.message(), failure);
            return;
        }
        QCOMPARE(result->commission, float(commission));
        QCOMPARE(result->writes, expectedWrites);
    } else {
        const auto result = DomesticCommission::selling(settings, contractAmount);
        QCOMPARE(result.ok(), failure.isEmpty());
        if (!result) {
            QCOMPARE(result.message(), failure);
            return;
        }
        QCOMPARE(double(result->commission), commission);
        QCOMPARE(result->writes, expectedWrites);
    }
}

// Checks that apply() writes each field into its own string and replaces what was there before.
void tst_DomesticCommission::writesGoIntoTheSideFieldsInOrder()
{
    QString kind = u"x"_qs;
    QString rate = u"old rate"_qs;
    QString amount = u"old amount"_qs;
    // A kind of "x" is not "2", so the schedule is used: 7,000,000 falls in the third tier, and
    // 7,000,000 × 0.007 + 12,500 = 61,500.
    const auto result = DomesticCommission::selling({kind, rate, amount}, 7'000'000);
    QVERIFY(result);
    QCOMPARE(result->commission, 61500);
    DomesticCommission::apply(result->writes, kind, rate, amount);
    QCOMPARE(kind, u"1"_qs);
    QCOMPARE(rate, u"0.007"_qs);
    QCOMPARE(amount, u"12500"_qs);
}

void tst_DomesticCommission::scheduleCaptionsMatchTheTiers()
{
    const auto &tiers = DomesticSchedule::tiers();
    // The schedule has six tiers; indices 0, 3 and 5 are checked as the first, fourth and last.
    QCOMPARE(tiers.size(), 6);
    QCOMPARE(tiers.at(0).caption, u"100万円以下"_qs);
    QCOMPARE(tiers.at(0).rateCaption, u"約定代金の1.150%"_qs);
    QVERIFY(tiers.at(0).amountCaption.isEmpty());
    QCOMPARE(tiers.at(3).caption, u"1000万円超3000万円以下"_qs);
    QCOMPARE(tiers.at(3).rateCaption, u"約定代金の0.575%"_qs);
    QCOMPARE(tiers.at(3).amountCaption, u"25,000円"_qs);
    QCOMPARE(tiers.at(5).caption, u"5000万円超1億円以下"_qs);
    QCOMPARE(tiers.at(5).amountCaption, u"160,000円"_qs);
    // Each tier meets the one before without a step.
    for (qsizetype i = 1; i < tiers.size(); ++i) {
        // At each bound both neighbouring tiers must give the same commission; for example, at
        // 1,000,000 the first gives 11,500 + 0 and the second gives 9,000 + 2,500.
        const double bound = tiers.at(i - 1).upTo;
        QCOMPARE(bound * tiers.at(i - 1).rate + tiers.at(i - 1).fixedAmount,
                 bound * tiers.at(i).rate + tiers.at(i).fixedAmount);
    }
}

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is defined in this file.
QTEST_GUILESS_MAIN(tst_DomesticCommission)
#include "tst_domesticcommission.moc"
