/*
 * Tests BoxText, which reads numbers from text typed into boxes and writes numbers back as text,
 * either plainly or in a few fixed patterns. Data-driven pairs cover reading doubles and 32-bit
 * integers, the two rounding rules, plain text for doubles and floats, and formatting by pattern.
 * Further tests check that formatted text reads back to the value it came from and that full-width
 * input is folded to half width. The last test checks that showMessage reaches the dialogs
 * FakeDialogs records.
 */
#include "numbers/boxtext.h"
#include "support/fakedialogs.h"
#include "widgets/dialogs.h"

#include <QTest>

using namespace BoxText;

class tst_BoxText : public QObject
{
    Q_OBJECT

private slots:
    void readDouble_data();
    void readDouble();
    void readLong_data();
    void readLong();
    void toLongRoundsHalvesToEven_data();
    void toLongRoundsHalvesToEven();
    void roundToPlaces_data();
    void roundToPlaces();
    void numberToText_data();
    void numberToText();
    void singleToText();
    void formatValue_data();
    void formatValue();
    void formatText_data();
    void formatText();
    void formattedTextsReadBack();
    void patternsByText();
    void halfWidthKeepsWhatIsNotFullWidth();
    void calculatorMessage();
};

// Accepted text may carry a yen sign, grouping commas, one sign, surrounding spaces and an
// exponent. Letters after the number, a second point or sign, or a comma before any digit make the
// whole text unreadable rather than giving a partial value.
void tst_BoxText::readDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("plain digits") << u"1000"_qs << true << 1000.0;
    QTest::newRow("yen sign and grouping") << u"\u00A52,500"_qs << true << 2500.0;
    QTest::newRow("full-width yen sign") << u"\uFFE52,500"_qs << true << 2500.0;
    QTest::newRow("negative currency") << u"-\u00A535,650"_qs << true << -35650.0;
    QTest::newRow("grouping with two decimals") << u"12,500.00"_qs << true << 12500.0;
    QTest::newRow("bare decimals") << u".00"_qs << true << 0.0;
    QTest::newRow("bare half") << u".50"_qs << true << 0.5;
    QTest::newRow("surrounding spaces") << u"  1,000.5 "_qs << true << 1000.5;
    QTest::newRow("plus sign") << u"+7"_qs << true << 7.0;
    QTest::newRow("fraction") << u"0.0115"_qs << true << 0.0115;
    QTest::newRow("exponent") << u"1E+3"_qs << true << 1000.0;
    QTest::newRow("letters are not a number") << u"abc"_qs << false << 0.0;
    QTest::newRow("spaces are not a number") << u"   "_qs << false << 0.0;
    QTest::newRow("empty is not a number") << QString() << false << 0.0;
    QTest::newRow("a lone point is not a number") << u"."_qs << false << 0.0;
    QTest::newRow("trailing letters") << u"12abc"_qs << false << 0.0;
    QTest::newRow("two points") << u"1.2.3"_qs << false << 0.0;
    QTest::newRow("two signs") << u"--5"_qs << false << 0.0;
    QTest::newRow("leading comma") << u",100"_qs << false << 0.0;
    // A value too large for a double is refused instead of being read as infinity.
    QTest::newRow("overflow") << u"1e999"_qs << false << 0.0;

    // As a Japanese input method types in full-width mode.
    QTest::newRow("full-width digits") << u"１２３"_qs << true << 123.0;
    QTest::newRow("full-width digits with a full-width comma")
        << u"１，０００"_qs << true << 1000.0;
    QTest::newRow("full-width minus") << u"－５"_qs << true << -5.0;
    QTest::newRow("the minus sign U+2212") << u"\u22125"_qs << true << -5.0;
    QTest::newRow("full-width yen sign, digits and comma") << u"￥１，０００"_qs << true << 1000.0;
    QTest::newRow("full-width point") << u"０．５"_qs << true << 0.5;
    QTest::newRow("full-width and half-width mixed") << u"1，2００.５"_qs << true << 1200.5;
    QTest::newRow("ideographic spaces around") << u"\u3000１２\u3000"_qs << true << 12.0;
    // Folding applies only to the number's own characters: a full-width letter after the digits is
    // still trailing text, and kanji numerals are not digits at all.
    QTest::newRow("a full-width letter still ends the number") << u"１２ａ"_qs << false << 0.0;
    QTest::newRow("kanji numerals are not read") << u"十二"_qs << false << 0.0;
}

void tst_BoxText::readDouble()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const auto result = BoxText::readDouble(text);
    QCOMPARE(result.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*result, value);
}

void tst_BoxText::readLong_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("value");

    // readLong reads as readDouble does, rounds halves to even and refuses results outside the
    // signed 32-bit range; 2147483648 is one past the largest and fails.
    QTest::newRow("currency text") << u"\u00A51,200,000"_qs << true << 1200000;
    QTest::newRow("half goes to even") << u"2.5"_qs << true << 2;
    QTest::newRow("largest long") << u"2147483647"_qs << true << 2147483647;
    // Written as a sum so that every operand is an int literal.
    QTest::newRow("smallest long") << u"-2147483648"_qs << true << int(-2147483647 - 1);
    QTest::newRow("above long") << u"2147483648"_qs << false << 0;
    QTest::newRow("below long") << u"-2147483649"_qs << false << 0;
    QTest::newRow("not a number") << u"x"_qs << false << 0;
}

void tst_BoxText::readLong()
{
    QFETCH(QString, text);
    QFETCH(bool, inRange);
    QFETCH(int, value);
    const auto result = BoxText::readLong(text);
    QCOMPARE(result.has_value(), inRange);
    if (inRange)
        QCOMPARE(*result, value);
}

void tst_BoxText::toLongRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Exact halves go to the nearest even whole number in both signs; a value only near a half,
    // such as 2.4999, rounds normally, and 11500.009 just loses its fraction.
    QTest::newRow("2.5 to 2") << 2.5 << 2;
    QTest::newRow("3.5 to 4") << 3.5 << 4;
    QTest::newRow("-2.5 to -2") << -2.5 << -2;
    QTest::newRow("-3.5 to -4") << -3.5 << -4;
    QTest::newRow("2.4999 to 2") << 2.4999 << 2;
    QTest::newRow("11500.009 to 11500") << 11500.009 << 11500;
}

void tst_BoxText::toLongRoundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(BoxText::toLong(value).value(), expected);
}

void tst_BoxText::roundToPlaces_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    QTest::newRow("midpoint 103.5 goes to 104") << 103.5 << 0 << 104.0;
    QTest::newRow("midpoint 102.5 goes to 102") << 102.5 << 0 << 102.0;
    // 0.125 is exact in binary, so it is a true tie at the second place and goes to the even 0.12.
    QTest::newRow("two places, quarter goes to even") << 0.125 << 2 << 0.12;
    QTest::newRow("two places, plain") << 323.204 << 2 << 323.2;
    QTest::newRow("negative midpoint") << -0.5 << 0 << 0.0;
}

void tst_BoxText::roundToPlaces()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    QCOMPARE(BoxText::roundTo(value, places), expected);
}

// numberToText writes no grouping and no trailing zeros. The computed rows check that a product or
// quotient comes out as the short decimal a person expects. Very large values keep an E exponent,
// while small ones such as 0.00001 are written out.
void tst_BoxText::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rate") << 0.0115 << u"0.0115"_qs;
    QTest::newRow("whole") << 2500.0 << u"2500"_qs;
    QTest::newRow("one decimal") << 12.5 << u"12.5"_qs;
    QTest::newRow("negative half") << -0.5 << u"-0.5"_qs;
    QTest::newRow("zero") << 0.0 << u"0"_qs;
    QTest::newRow("negative zero") << -0.0 << u"0"_qs;
    QTest::newRow("percent times hundred") << 0.005 * 100 << u"0.5"_qs;
    QTest::newRow("fraction of a percent") << 0.1 / 100 << u"0.001"_qs;
    QTest::newRow("fifteen digits") << 123456789012345.0 << u"123456789012345"_qs;
    QTest::newRow("small value written out") << 0.00001 << u"0.00001"_qs;
    QTest::newRow("large value keeps an exponent") << 1e20 << u"1E+20"_qs;
}

void tst_BoxText::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(BoxText::numberToText(value), expected);
}

void tst_BoxText::singleToText()
{
    QCOMPARE(BoxText::numberToText(71.725f), u"71.725"_qs);
    // 1000001 * 0.009 + 2500 is 11500.009; toSingle narrows it to a float, and the float overload
    // writes that as 11500.01.
    QCOMPARE(BoxText::numberToText(BoxText::toSingle(1000001 * 0.009 + 2500)), u"11500.01"_qs);
    QCOMPARE(BoxText::numberToText(2500.0f), u"2500"_qs);
}

// Each pattern is looked up from its text first. Currency puts the yen sign after any minus,
// groups by thousands and shows no decimals.
void tst_BoxText::formatValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("currency of a thousand") << 1000.0 << u"Currency"_qs << u"\u00A51,000"_qs;
    QTest::newRow("currency of a loss") << -35650.0 << u"Currency"_qs << u"-\u00A535,650"_qs;
    QTest::newRow("currency of zero") << 0.0 << u"Currency"_qs << u"\u00A50"_qs;
    // Currency rounds halves away from zero, unlike toLong: 1240.5 gives 1,241 and -0.5 gives a
    // loss of 1, while -0.4 rounds to zero and drops its minus.
    QTest::newRow("currency half rounds away from zero")
        << 1240.5 << u"Currency"_qs << u"\u00A51,241"_qs;
    QTest::newRow("currency negative half") << -0.5 << u"Currency"_qs << u"-\u00A51"_qs;
    QTest::newRow("currency tiny loss shows no minus") << -0.4 << u"Currency"_qs << u"\u00A50"_qs;
    QTest::newRow("currency of millions") << 1200000.0 << u"Currency"_qs << u"\u00A51,200,000"_qs;
    QTest::newRow("whole of zero") << 0.0 << u"###,###,##0"_qs << u"0"_qs;
    QTest::newRow("whole grouping") << 12500.0 << u"###,###,##0"_qs << u"12,500"_qs;
    QTest::newRow("two decimals of a half") << 0.5 << u"###,##0.00"_qs << u"0.50"_qs;
    QTest::newRow("two decimals of zero") << 0.0 << u"###,##0.00"_qs << u"0.00"_qs;
    QTest::newRow("two decimals grouping") << 8256.0 << u"###,##0.00"_qs << u"8,256.00"_qs;
    // The double nearest 1.005 lies just below it, yet the pattern rounds the decimal as written
    // and shows 1.01.
    QTest::newRow("two decimals read by a person") << 1.005 << u"###,##0.00"_qs << u"1.01"_qs;
    // The bare pattern drops the zero before the point, so values under one start with the point;
    // 0.999 rounds to 1.00 and gains its leading digit.
    QTest::newRow("bare of a half") << 0.5 << u"###,###,###.00"_qs << u".50"_qs;
    QTest::newRow("bare of zero") << 0.0 << u"###,###,###.00"_qs << u".00"_qs;
    QTest::newRow("bare of thousands") << 2500.0 << u"###,###,###.00"_qs << u"2,500.00"_qs;
    QTest::newRow("short bare pattern") << 12500.0 << u"###,###.00"_qs << u"12,500.00"_qs;
    QTest::newRow("bare rounds up to one") << 0.999 << u"###,###.00"_qs << u"1.00"_qs;
}

void tst_BoxText::formatValue()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(BoxText::formatValue(value, BoxText::patternFromText(pattern).value()), expected);
}

// Only text readDouble accepts is formatted; empty, unreadable and all-space text comes back
// unchanged, and an already formatted amount reads to the same value and so formats the same.
void tst_BoxText::formatText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a number is formatted") << u"1000"_qs << u"\u00A51,000"_qs;
    QTest::newRow("a formatted number is formatted again")
        << u"\u00A51,000"_qs << u"\u00A51,000"_qs;
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("other text comes back") << u"abc"_qs << u"abc"_qs;
    QTest::newRow("the empty-result marker comes back") << u"  "_qs << u"  "_qs;
}

void tst_BoxText::formatText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BoxText::formatText(text, Pattern::Currency), expected);
}

void tst_BoxText::formattedTextsReadBack()
{
    // Every value has at most two decimals, so both two-decimal patterns must read back exactly.
    // Currency shows none, so its value is first rounded with std::round, which also sends halves
    // away from zero.
    const double values[] = {0, 0.5, -35650, 1234567.89, 0.01, 999999999};
    for (double v : values) {
        for (Pattern p : {Pattern::TwoDecimals, Pattern::TwoDecimalsBare}) {
            const QString text = BoxText::formatValue(v, p);
            QCOMPARE(BoxText::readDouble(text).value(), v);
        }
        const QString currency = BoxText::formatValue(std::round(v), Pattern::Currency);
        QCOMPARE(BoxText::readDouble(currency).value(), std::round(v));
    }
}

void tst_BoxText::patternsByText()
{
    // An unknown pattern text gives no pattern rather than a near match.
    QVERIFY(!BoxText::patternFromText(u"#,##0"_qs).has_value());
    QCOMPARE(BoxText::patternFromText(u"###,###.00"_qs), Pattern::TwoDecimalsBare);
}

void tst_BoxText::halfWidthKeepsWhatIsNotFullWidth()
{
    // Full-width ASCII forms, letters, digits and signs alike, map to ASCII. Everything else
    // stays, including the full-width yen sign that readDouble still accepts.
    QCOMPARE(halfWidth(u"ＡＢｃ１２３－＋．，"_qs), u"ABc123-+.,"_qs);
    // Kana, kanji, half-width kana and the yen signs are no full-width ASCII forms.
    QCOMPARE(halfWidth(u"米ドル ｶﾅ ¥￥"_qs), u"米ドル ｶﾅ ¥￥"_qs);
    // Formatting writes half-width.
    QCOMPARE(BoxText::formatText(u"１，０００"_qs, Pattern::Currency), u"\u00A51,000"_qs);
    // Text that does not read as a number comes back exactly as given, still full-width; only
    // formatted output is half-width.
    QCOMPARE(BoxText::formatText(u"１２ａ"_qs, Pattern::Currency), u"１２ａ"_qs);
}

void tst_BoxText::calculatorMessage()
{
    FakeDialogs dialogs;
    // With no parent, the message still reaches FakeDialogs, which records each message and the
    // title it was shown under; the title is not taken from the message.
    showMessage(nullptr, u"買値、株数、売値を入力してください。"_qs);
    QCOMPARE(dialogs.messages, QStringList{u"買値、株数、売値を入力してください。"_qs});
    QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
}

QTEST_MAIN(tst_BoxText)
#include "tst_boxtext.moc"
