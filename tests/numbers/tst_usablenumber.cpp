/*
 * Table-driven checks of UsableNumber. read turns typed text into a double under a Sign rule and
 * yields either the value or a message built from the box's label. fits says whether a computed
 * value lies within the range shown to the yen. beyondRange builds the overflow message from a
 * result name and its inputs. For each pair, QTest runs the _data function first, then runs the
 * test function once per row it added.
 */
#include "numbers/usablenumber.h"

#include <QTest>

class tst_UsableNumber : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void fitsTheRangeShownToTheYen_data();
    void fitsTheRangeShownToTheYen();
    void beyondRangeNamesResultAndInputs();
};

using UsableNumber::Sign;

void tst_UsableNumber::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Sign>("sign");
    QTest::addColumn<QString>("message"); // empty: the value is usable
    QTest::addColumn<double>("value");

    // Each expected message embeds the label that read is given in the test below, so changing
    // that label means changing all four texts.
    const QString notNumber = u"買値を数値で入力してください。"_qs;
    const QString negative = u"買値に0以上の数値を入力してください。"_qs;
    const QString notPositive = u"買値に0より大きい数値を入力してください。"_qs;
    const QString tooLarge = u"買値に1,000兆より小さい数値を入力してください。"_qs;

    // These rows show that read accepts text as the window shows it: a yen sign with thousands
    // separators, and full-width digits.
    QTest::newRow("a price as the window formats it")
        << u"¥1,000"_qs << Sign::NotNegative << QString() << 1000.0;
    QTest::newRow("full-width digits") << u"１２３"_qs << Sign::NotNegative << QString() << 123.0;
    QTest::newRow("zero where the box may hold zero")
        << u"0"_qs << Sign::NotNegative << QString() << 0.0;
    // A row that expects a message still lists 0.0 as its value; read() compares the value only
    // when the reading is usable, so that 0.0 is never checked.
    QTest::newRow("a full-width letter after digits is not a number")
        << u"１２a"_qs << Sign::NotNegative << notNumber << 0.0;
    QTest::newRow("empty is not a number") << QString() << Sign::NotNegative << notNumber << 0.0;
    // 1e400 overflows a double, so it is reported as not a number. The 300 nines further down
    // still parse, to about 1e300, and are reported as too large instead.
    QTest::newRow("an exponent beyond a double is not a number")
        << u"1e400"_qs << Sign::NotNegative << notNumber << 0.0;
    QTest::newRow("below zero") << u"-5"_qs << Sign::NotNegative << negative << 0.0;
    QTest::newRow("full-width minus") << u"－５"_qs << Sign::NotNegative << negative << 0.0;
    // "-0" parses to negative zero, which compares equal to 0 and is not below zero, so
    // NotNegative accepts it.
    QTest::newRow("minus zero is zero") << u"-0"_qs << Sign::NotNegative << QString() << 0.0;
    // Positive rejects zero and negatives with the same message, while 0.0001 is accepted.
    QTest::newRow("zero where the box divides") << u"0"_qs << Sign::Positive << notPositive << 0.0;
    QTest::newRow("below zero where the box divides")
        << u"-1"_qs << Sign::Positive << notPositive << 0.0;
    QTest::newRow("a tiny divisor") << u"0.0001"_qs << Sign::Positive << QString() << 0.0001;
    QTest::newRow("below zero where the box may be negative")
        << u"-35,650"_qs << Sign::Any << QString() << -35650.0;
    // The limit is exclusive: fifteen nines are the largest value accepted and 10^15 is the first
    // one rejected.
    QTest::newRow("the largest number shown to the yen")
        << u"999999999999999"_qs << Sign::NotNegative << QString() << 999999999999999.0;
    QTest::newRow("ten to the fifteenth")
        << u"1000000000000000"_qs << Sign::NotNegative << tooLarge << 0.0;
    QTest::newRow("300 nines") << QString(300, u'9') << Sign::NotNegative << tooLarge << 0.0;
    // Under Any the limit applies on both sides, so -1e16 gets the same too-large message as a
    // large positive number.
    QTest::newRow("far below zero where the box may be negative")
        << u"-1e16"_qs << Sign::Any << tooLarge << 0.0;
}

void tst_UsableNumber::read()
{
    QFETCH(QString, text);
    QFETCH(Sign, sign);
    QFETCH(QString, message);
    QFETCH(double, value);

    // The Reading converts to bool for "usable" and dereferences to the value; its message is
    // empty exactly when it is usable, which the next two comparisons check.
    const UsableNumber::Reading reading = UsableNumber::read(text, u"買値"_qs, sign);
    QCOMPARE(reading.message, message);
    QCOMPARE(bool(reading), message.isEmpty());
    if (reading)
        QCOMPARE(*reading, value);
}

void tst_UsableNumber::fitsTheRangeShownToTheYen_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");

    // fits takes a computed value rather than text, so infinity and NaN must be rejected by it
    // directly; its bound is the same 1e15, exclusive, checked on both sides.
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("a loss") << -35650.0 << true;
    QTest::newRow("just below the limit") << 999999999999999.0 << true;
    QTest::newRow("the limit") << 1e15 << false;
    QTest::newRow("below minus the limit") << -2e15 << false;
    QTest::newRow("infinity") << qInf() << false;
    QTest::newRow("not a number") << qQNaN() << false;
}

void tst_UsableNumber::fitsTheRangeShownToTheYen()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QCOMPARE(UsableNumber::fits(value), fits);
}

void tst_UsableNumber::beyondRangeNamesResultAndInputs()
{
    // The inputs arrive already joined into one string, so the caller chooses their separator;
    // beyondRange only places the two parts into a fixed sentence.
    QCOMPARE(UsableNumber::beyondRange(u"利息額"_qs, u"元金、年利率"_qs),
             u"利息額が計算できる範囲を超えています。元金、年利率を確認してください。"_qs);
}

QTEST_MAIN(tst_UsableNumber)
#include "tst_usablenumber.moc"
