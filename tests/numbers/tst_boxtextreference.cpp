/*
 * Runs BoxText's fast readers and formatters side by side with BoxText::Reference and demands
 * identical results. compareValue puts one value through all four patterns, through numberToText,
 * and through toSingle and the float overload, reading each text back with both readers. Table
 * tests feed it chosen edge values, each negated too, plus texts to read; agreesOverManyValues
 * feeds it seeded random amounts. The last test checks that Reference::Scope objects nest.
 */
#include "numbers/boxtext.h"
#include "numbers/boxtextreference.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using BoxText::Pattern;

// The fast readers and formatters of BoxText against the reference round trip they replace:
// every text and every value read back must be the reference's, to the bit.
class tst_BoxTextReference : public QObject
{
    Q_OBJECT

private slots:
    void formatsAsTheReference_data();
    void formatsAsTheReference();
    void writesNumbersAsTheReference_data();
    void writesNumbersAsTheReference();
    void readsAsTheReference_data();
    void readsAsTheReference();
    void agreesOverManyValues();
    void referenceScopesNest();
};

namespace {

// compareValue and readsAsTheReference loop over all four of these.
constexpr Pattern patterns[]
    = {Pattern::Currency, Pattern::Whole, Pattern::TwoDecimals, Pattern::TwoDecimalsBare};

// A double's bits, so that a comparison tells 0 from -0 and a last bit apart.
quint64 bits(double value)
{
    return std::bit_cast<quint64>(value);
}

QString bitsText(std::optional<double> value)
{
    // An empty reading becomes none, so a value and a failed reading compare in one QCOMPARE and a
    // mismatch prints as hex bits.
    return value ? QString::number(bits(*value), 16) : u"none"_qs;
}

// Everything the reference does with a value, compared with the fast path.
void compareValue(double value)
{
    for (Pattern pattern : patterns) {
        const QString text = BoxText::formatValue(value, pattern);
        QCOMPARE(text, BoxText::Reference::formatValue(value, pattern));
        // Reading each text back with both readers catches a reader that differs even where the
        // formatters agree.
        QCOMPARE(bitsText(BoxText::readDouble(text)),
                 bitsText(BoxText::Reference::readDouble(text)));
    }
    const QString plain = BoxText::numberToText(value);
    QCOMPARE(plain, BoxText::Reference::numberToText(value));
    QCOMPARE(bitsText(BoxText::readDouble(plain)), bitsText(BoxText::Reference::readDouble(plain)));
    // Narrowing every value with toSingle covers the float overload too.
    const float single = BoxText::toSingle(value);
    QCOMPARE(BoxText::numberToText(single), BoxText::Reference::numberToText(single));
}

} // namespace

void tst_BoxTextReference::formatsAsTheReference_data()
{
    QTest::addColumn<double>("value");
    // The largest double under 0.5, which must not be treated as a half.
    const double below = std::nextafter(0.5, 0.0);
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("a whole number of yen") << 1200000.0;
    QTest::newRow("a loss") << -35650.0;
    QTest::newRow("a half of a yen rounds away from zero") << 1240.5;
    QTest::newRow("a negative half of a yen") << -1240.5;
    QTest::newRow("a half of a cent") << 2.675;
    QTest::newRow("a half of a cent that a person reads as one") << 1.005;
    QTest::newRow("a half at the third place") << 0.125;
    QTest::newRow("just below a half in binary") << below;
    // The doubles one step either side of 137.5 show whether rounding follows the binary value,
    // and both paths must make the same choice.
    QTest::newRow("just below a half of a yen, shown as a half") << 137.49999999999997;
    QTest::newRow("just above a half of a yen") << 137.50000000000003;
    // Near 1e14 the spacing of doubles is 1/64, so halves and quarters at the sixteenth digit are
    // still exact and form true ties.
    QTest::newRow("a half at the sixteenth digit, to even") << 1e14 + 0.5;
    QTest::newRow("a half at the sixteenth digit, odd") << 100000000000001.5;
    QTest::newRow("a quarter at the sixteenth digit") << 12345678901234.25;
    QTest::newRow("three quarters at the sixteenth digit") << 12345678901234.75;
    QTest::newRow("near a half at the sixteenth digit") << std::nextafter(1e14 + 0.5, 0.0);
    QTest::newRow("nines that carry into a new digit") << 999.9999999999999;
    QTest::newRow("nines that carry to a thousand") << 999.995;
    QTest::newRow("a loss that rounds to nothing") << -0.004;
    QTest::newRow("a loss of a half of a cent") << -0.005;
    QTest::newRow("a consumption tax with a binary tail") << 2510 * 0.05;
    QTest::newRow("a commission in single precision") << double(11500.01f);
    // The rows close in on 1e15 from below, reach it, then pass to 2^53, above which not every
    // whole number is a double, and to far larger values.
    QTest::newRow("the largest usable value") << std::nextafter(1e15, 0.0);
    QTest::newRow("the largest whole usable value") << 999999999999999.0;
    QTest::newRow("a usable value with a half") << 999999999999998.5;
    QTest::newRow("the usable limit itself") << 1e15;
    QTest::newRow("the largest exact whole number") << 9007199254740992.0;
    QTest::newRow("beyond every box") << 1e300;
    QTest::newRow("the largest double") << std::numeric_limits<double>::max();
    QTest::newRow("a small rate") << 0.0115;
    QTest::newRow("a rate written out") << 0.00001;
    QTest::newRow("a rate with fifteen digits written out") << 1.23456789012345e-10;
    QTest::newRow("a rate that keeps an exponent") << 1e-20;
    QTest::newRow("the least normal double") << std::numeric_limits<double>::min();
    QTest::newRow("a subnormal double") << std::numeric_limits<double>::denorm_min();
    // Infinities and NaN must format and read back as the reference does, whatever text that
    // gives.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void tst_BoxTextReference::formatsAsTheReference()
{
    QFETCH(double, value);
    compareValue(value);
    // Negating every row covers both signs, and turns zero into negative zero.
    compareValue(-value);
}

void tst_BoxTextReference::writesNumbersAsTheReference_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("a price in single precision") << 71.725f;
    QTest::newRow("a search's midpoint") << 12.34f;
    QTest::newRow("a whole number") << 2500.0f;
    QTest::newRow("seven digits") << 1234567.0f;
    QTest::newRow("eight digits keep an exponent") << 12345678.0f;
    QTest::newRow("a total in single precision") << 8012.345f;
    QTest::newRow("a small single") << 0.0000123f;
    QTest::newRow("a tiny single") << 1e-9f;
    QTest::newRow("the largest single") << std::numeric_limits<float>::max();
}

void tst_BoxTextReference::writesNumbersAsTheReference()
{
    QFETCH(float, value);
    QCOMPARE(BoxText::numberToText(value), BoxText::Reference::numberToText(value));
    // Each float is compared in both signs.
    QCOMPARE(BoxText::numberToText(-value), BoxText::Reference::numberToText(-value));
}

void tst_BoxTextReference::readsAsTheReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a currency text") << u"\u00A51,234,567"_qs;
    QTest::newRow("a loss in currency") << u"-\u00A535,650"_qs;
    QTest::newRow("a bare amount") << u".50"_qs;
    QTest::newRow("grouped with decimals") << u"1,234.56"_qs;
    QTest::newRow("full-width digits and yen sign") << u"\uFFE5\uFF11\uFF0C\uFF10\uFF10\uFF10"_qs;
    QTest::newRow("a minus sign and an ideographic space") << u"\u3000\u22125.5\u3000"_qs;
    QTest::newRow("the yen sign before the sign") << u"\u00A5-12"_qs;
    QTest::newRow("a plus sign") << u"+7"_qs;
    QTest::newRow("spaces around") << u"  42  "_qs;
    QTest::newRow("a trailing point") << u"5."_qs;
    QTest::newRow("leading zeros") << u"007.50"_qs;
    QTest::newRow("minus zero") << u"-0"_qs;
    // 9007199254740993 lies exactly halfway between two doubles, and the 55-digit row is longer
    // than the fast reading holds.
    QTest::newRow("seventeen digits round to the nearest double") << u"12345678901234567"_qs;
    QTest::newRow("a halfway decimal between two doubles") << u"9007199254740993"_qs;
    QTest::newRow("a long fraction") << u"0.1000000000000000055511151231257827"_qs;
    QTest::newRow("more digits than the fast reading holds")
        << u"1234567890123456789012345678901234567890123456789012345"_qs;
    QTest::newRow("an exponent") << u"1.5e3"_qs;
    QTest::newRow("an exponent beyond a double") << u"1e999"_qs;
    QTest::newRow("an exponent below a double") << u"1e-999"_qs;
    QTest::newRow("an exponent without digits") << u"1e"_qs;
    QTest::newRow("a comma first") << u",5"_qs;
    QTest::newRow("a comma in the fraction") << u"1.2,3"_qs;
    QTest::newRow("two points") << u"1.2.3"_qs;
    QTest::newRow("a point alone") << u"."_qs;
    QTest::newRow("a space after the sign") << u"- 5"_qs;
    QTest::newRow("two signs") << u"--5"_qs;
    QTest::newRow("letters") << u"abc"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("the empty-result marker") << BoxText::emptyResultMarker;
}

void tst_BoxTextReference::readsAsTheReference()
{
    QFETCH(QString, text);
    QCOMPARE(bitsText(BoxText::readDouble(text)), bitsText(BoxText::Reference::readDouble(text)));
    const std::optional<double> reference = BoxText::Reference::readDouble(text);
    // readLong must equal toLong of the reference reading and be empty exactly when that reading
    // fails.
    QCOMPARE(BoxText::readLong(text), reference ? BoxText::toLong(*reference) : std::nullopt);
    for (Pattern pattern : patterns) {
        // For each pattern, formatText must return empty or unreadable text as given, and
        // otherwise the reference's formatting of the reference's reading.
        const QString formatted = text.isEmpty() || !reference
                                      ? text
                                      : BoxText::Reference::formatValue(*reference, pattern);
        QCOMPARE(BoxText::formatText(text, pattern), formatted);
    }
}

void tst_BoxTextReference::agreesOverManyValues()
{
    // Amounts of every size, and the values a calculation makes near the places where the
    // patterns and the reading round: halves of a yen and of a cent and their neighbours.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 15);
    std::uniform_int_distribution<qint64> whole(0, 999'999'999'999);
    for (int i = 0; i < 1500; ++i) {
        // Mantissas in [1, 10) times 10^-8 to 10^15 give amounts from 1e-8 up to just below 1e16,
        // past the usable limit.
        compareValue(mantissa(random) * std::pow(10.0, exponent(random)));
        const double half = double(whole(random)) + 0.5;
        // For a whole of 1234 this tries the doubles nearest 1234.5, 12.345 and 1.2345, each with
        // its neighbours one step down and one step up.
        for (double place : {1.0, 100.0, 1000.0}) {
            const double atHalf = half / place;
            compareValue(atHalf);
            compareValue(std::nextafter(atHalf, 0.0));
            compareValue(std::nextafter(atHalf, 1e300));
        }
        // What a calculation makes of whole yen: a rate of it, 5 % of a commission.
        const double yen = double(whole(random) % 100'000'000);
        compareValue(yen * 0.0115);
        compareValue(yen * 0.05 + 2500 * 0.05);
        // Narrowing to a float and widening back gives a double carrying a float's rounding.
        compareValue(double(BoxText::toSingle(yen * 0.009 + 2500)));
    }
}

void tst_BoxTextReference::referenceScopesNest()
{
    // Scopes nest: the reference path holds until the outermost one ends.
    QVERIFY(!BoxText::Reference::active());
    {
        const BoxText::Reference::Scope outer;
        {
            const BoxText::Reference::Scope inner;
            QVERIFY(BoxText::Reference::active());
        }
        QVERIFY(BoxText::Reference::active());
    }
    QVERIFY(!BoxText::Reference::active());
}

QTEST_GUILESS_MAIN(tst_BoxTextReference)
#include "tst_boxtextreference.moc"
