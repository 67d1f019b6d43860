/*
 * Tests Decimal, a signed fixed-point number held as a qint64 count of millionths, so 1234 is
 * stored as 1,234,000,000 units. Data-driven rows check three things: reading printed numbers,
 * rounding to a given number of places, and the four arithmetic operations. Results are compared
 * through toString, which drops trailing zeros. parse returns an optional that is empty for any
 * text it refuses, and every value it accepts must read back to itself from its own toString.
 */
#include "ledger/decimal.h"

#include <QTest>

using Rounding = Decimal::Rounding;
// Registers the enum so it can serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Decimal::Rounding)

class TestDecimal : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void rounding_data();
    void rounding();
    void arithmetic_data();
    void arithmetic();
};

void TestDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("plain"); // toString of the value read
    // units is the stored count of millionths, so 1234.5 becomes 1,234,500,000 and 0.000001
    // becomes 1.
    QTest::addColumn<qint64>("units");

    QTest::newRow("a whole number reads as itself")
        << u"1234"_qs << true << u"1234"_qs << qint64(1'234'000'000);
    QTest::newRow("a fraction loses its trailing zeros")
        << u"1234.50"_qs << true << u"1234.5"_qs << qint64(1'234'500'000);
    QTest::newRow("six decimals are held exactly")
        << u"0.000001"_qs << true << u"0.000001"_qs << qint64(1);
    // Six decimals are the finest step that can be held, so a seventh decimal is refused rather
    // than rounded.
    QTest::newRow("seven decimals are refused")
        << u"0.0000001"_qs << false << QString() << qint64(0);
    QTest::newRow("grouping commas and a yen sign are read")
        << u"¥1,234,567"_qs << true << u"1234567"_qs << qint64(1'234'567'000'000);
    QTest::newRow("full-width digits, comma, point and yen sign are read")
        << u"￥１，２３４．５"_qs << true << u"1234.5"_qs << qint64(1'234'500'000);
    QTest::newRow("a full-width minus is a minus")
        << u"－３"_qs << true << u"-3"_qs << qint64(-3'000'000);
    QTest::newRow("the minus sign U+2212 is a minus")
        << u"\u22122.5"_qs << true << u"-2.5"_qs << qint64(-2'500'000);
    // The triangle and the minus before the yen sign both make the value negative.
    QTest::newRow("a triangle is a minus as brokers print it")
        << u"△1,000"_qs << true << u"-1000"_qs << qint64(-1'000'000'000);
    QTest::newRow("a minus before the yen sign")
        << u"-¥500"_qs << true << u"-500"_qs << qint64(-500'000'000);
    QTest::newRow("surrounding spaces, ideographic too")
        << u"\u3000 42 "_qs << true << u"42"_qs << qint64(42'000'000);
    QTest::newRow("a leading point") << u".5"_qs << true << u"0.5"_qs << qint64(500'000);
    QTest::newRow("minus zero is zero") << u"-0"_qs << true << u"0"_qs << qint64(0);
    QTest::newRow("an empty text is no number") << QString() << false << QString() << qint64(0);
    QTest::newRow("a lone sign is no number") << u"-"_qs << false << QString() << qint64(0);
    QTest::newRow("letters are no number") << u"12a"_qs << false << QString() << qint64(0);
    // Two dashes are refused even though a lone dash could read as a sign.
    QTest::newRow("broker's empty mark is no number")
        << u"--"_qs << false << QString() << qint64(0);
    QTest::newRow("a comma at the end is refused") << u"1,"_qs << false << QString() << qint64(0);
    QTest::newRow("a comma in the fraction is refused")
        << u"1.2,3"_qs << false << QString() << qint64(0);
    QTest::newRow("an exponent is refused") << u"1e3"_qs << false << QString() << qint64(0);
    // qint64 tops out at 9,223,372,036,854,775,807. A whole part of 9223372036854 scales to
    // 9,223,372,036,854,000,000, which fits, while 9223372036855 would scale to
    // 9,223,372,036,855,000,000, which is beyond the limit.
    QTest::newRow("the largest whole part is read")
        << u"9223372036854"_qs << true << u"9223372036854"_qs << qint64(9'223'372'036'854'000'000);
    QTest::newRow("beyond the range is refused")
        << u"9223372036855"_qs << false << QString() << qint64(0);
    // Digits beyond the range make parse fail instead of wrapping around to some other value.
    QTest::newRow("a very long number is refused, not wrapped")
        << u"123456789012345678901234567890"_qs << false << QString() << qint64(0);
}

void TestDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, plain);
    QFETCH(qint64, units);
    const auto read = Decimal::parse(text);
    // For refused text only the empty optional is checked; the plain and units columns are
    // ignored.
    QCOMPARE(read.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(read->units(), units);
    QCOMPARE(read->toString(), plain);
    // What the table stores reads back as the same value.
    QCOMPARE(Decimal::parse(read->toString()), read);
}

void TestDecimal::rounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<Rounding>("rounding");
    QTest::addColumn<QString>("expected");

    // Up rounds toward plus infinity (-814.72 gives -814), Down rounds toward minus infinity (-0.5
    // gives -1), TowardZero cuts the fraction, and HalfUp takes a half away from zero.
    QTest::newRow("up takes a positive fraction to the next yen")
        << u"814.72"_qs << 0 << Rounding::Up << u"815"_qs;
    QTest::newRow("up leaves a whole yen as it is") << u"815"_qs << 0 << Rounding::Up << u"815"_qs;
    QTest::newRow("up takes a negative fraction toward zero")
        << u"-814.72"_qs << 0 << Rounding::Up << u"-814"_qs;
    QTest::newRow("down cuts a positive fraction")
        << u"151001.25"_qs << 0 << Rounding::Down << u"151001"_qs;
    QTest::newRow("down takes a negative fraction away from zero")
        << u"-0.5"_qs << 0 << Rounding::Down << u"-1"_qs;
    QTest::newRow("toward zero cuts a negative fraction")
        << u"-0.5"_qs << 0 << Rounding::TowardZero << u"0"_qs;
    QTest::newRow("half up takes a half away from zero")
        << u"2.5"_qs << 0 << Rounding::HalfUp << u"3"_qs;
    QTest::newRow("half up takes a negative half away from zero")
        << u"-2.5"_qs << 0 << Rounding::HalfUp << u"-3"_qs;
    QTest::newRow("half up keeps less than a half")
        << u"2.499999"_qs << 0 << Rounding::HalfUp << u"2"_qs;
    // 10.125 to two places has an exact half in its third decimal, so half up gives 10.13.
    QTest::newRow("to two places, cents rounded half up")
        << u"10.125"_qs << 2 << Rounding::HalfUp << u"10.13"_qs;
    QTest::newRow("to two places, cut") << u"10.129"_qs << 2 << Rounding::Down << u"10.12"_qs;
    // Six places is already the stored step, so rounding to six places changes nothing.
    QTest::newRow("six places change nothing")
        << u"1.000001"_qs << 6 << Rounding::Up << u"1.000001"_qs;
}

void TestDecimal::rounding()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(Rounding, rounding);
    QFETCH(QString, expected);
    const Decimal d = *Decimal::parse(value);
    QCOMPARE(d.rounded(places, rounding).toString(), expected);
    // Only at zero places is expected a whole number that toLongLong can read; for 10.13 it would
    // return 0.
    if (places == 0)
        QCOMPARE(d.toInteger(rounding), expected.toLongLong());
}

void TestDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("product");  // rounded half up to six places
    QTest::addColumn<QString>("quotient"); // to two places, half up

    // 0.1 + 0.2 is exactly 0.3 here, as it is not in binary floating point.
    QTest::newRow("tenths add exactly")
        << u"0.1"_qs << u"0.2"_qs << u"0.3"_qs << u"-0.1"_qs << u"0.02"_qs << u"0.5"_qs;
    // 1,005 dollars at 150.25 yen: 151,001.25 yen.
    QTest::newRow("dollars times a rate") << u"1005"_qs << u"150.25"_qs << u"1155.25"_qs
                                          << u"854.75"_qs << u"151001.25"_qs << u"6.69"_qs;
    // 0.000001 x 0.5 = 0.0000005, half up to 0.000001; 0.000001 / 0.5 = 0.000002 -> 0.
    QTest::newRow("the smallest product rounds half up")
        << u"0.000001"_qs << u"0.5"_qs << u"0.500001"_qs << u"-0.499999"_qs << u"0.000001"_qs
        << u"0"_qs;
    // 9,000,000,000 x 1,000 needs more than 64 bits on the way: 9 x 10^15 units times
    // 10^9 units is 9 x 10^24 before the scale comes off. The result 9 x 10^12 still fits.
    QTest::newRow("a product beyond 64 bits on the way is exact")
        << u"9000000000"_qs << u"1000"_qs << u"9000001000"_qs << u"8999999000"_qs
        << u"9000000000000"_qs << u"9000000"_qs;
    // -2.5 / 4 is -0.625, which half up to two places takes away from zero to -0.63.
    QTest::newRow("signs multiply")
        << u"-2.5"_qs << u"4"_qs << u"1.5"_qs << u"-6.5"_qs << u"-10"_qs << u"-0.63"_qs;
}

void TestDecimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    const Decimal x = *Decimal::parse(a);
    const Decimal y = *Decimal::parse(b);
    // QTEST compares against the named column of the current row. For example, 1005 / 150.25 is
    // 6.6888…, which becomes 6.69 at two places.
    QTEST((x + y).toString(), "sum");
    QTEST((x - y).toString(), "difference");
    QTEST(Decimal::multiply(x, y).toString(), "product");
    QTEST(Decimal::divide(x, y, 2, Rounding::HalfUp).toString(), "quotient");
}

QTEST_APPLESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
