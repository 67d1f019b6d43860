/*
 * Checks which font, boldness and colour the RTF reader gives each character when the font table
 * has gaps, numbers out of order, duplicate numbers and numbers in the thousands. fontOfText_data
 * builds rows from a few shared RTF sources, and each row names one character index. fontOfText
 * reads a row's bytes into a fresh QTextDocument and checks the plain text first. It then compares
 * the attributes at that index against the row.
 */
#include "richtext/rtfreader.h"
#include "richtext/textattributes.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The reader's font table: fonts found by their numbers however the file numbers them, the
// first entry of a number kept, and the format of text in each font, whether the font is used
// once or again, in one style or several.
class tst_RtfFontTable : public QObject
{
    Q_OBJECT

private slots:
    void fontOfText_data();
    void fontOfText();
};

void tst_RtfFontTable::fontOfText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family"); // empty: the document's default font
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("colour"); // empty: automatic

    // Entries 0–3 and 10 sit among gaps, 5000 and 9000 are far numbers, and 1 and 9000 each appear
    // twice; the rows expect the first entries "One" and "First far" to win.
    const QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Zero;}{\\f1 One;}{\\f2 Two;}"
                             "{\\f3 Three;}{\\f5000 Far;}{\\f9000 First far;}{\\f9000 Second far;}"
                             "{\\f1 Second one;}{\\f10 Ten;}}";
    QTest::newRow("a font numbered far beyond the others keeps its name")
        << table + "\\f5000 a\\f1 b}" << u"ab"_qs << 0 << u"Far"_qs << false << QString();
    QTest::newRow("a font after a far one keeps its name")
        << table + "\\f5000 a\\f1 b}" << u"ab"_qs << 1 << u"One"_qs << false << QString();
    QTest::newRow("the first entry of a number counts")
        << table + "\\f1 a}" << u"a"_qs << 0 << u"One"_qs << false << QString();
    QTest::newRow("the first entry of a far number counts")
        << table + "\\f9000 a}" << u"a"_qs << 0 << u"First far"_qs << false << QString();
    // Number 7 falls in the gap between 3 and 10.
    QTest::newRow("a number between the table's numbers names no font")
        << table + "\\f7 a}" << u"a"_qs << 0 << QString() << false << QString();
    QTest::newRow("a number beyond the table's numbers names no font")
        << table + "\\f77 a}" << u"a"_qs << 0 << QString() << false << QString();

    // Font 700 comes when the table is short, again when it has grown past 700 fonts' reach.
    QByteArray grown = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Zero;}{\\f700 Early;}";
    // The loop adds fonts 1 to 200 between the two 700 entries, so "Late" arrives as the table's
    // 203rd entry, followed by 800.
    for (int f = 1; f <= 200; ++f)
        grown += "{\\f" + QByteArray::number(f) + " F" + QByteArray::number(f) + ";}";
    grown += "{\\f700 Late;}{\\f800 Eight hundred;}}";
    QTest::newRow("a far number keeps its first entry when the table grows to reach it")
        << grown + "\\f700 a\\f800 b\\f200 c}" << u"abc"_qs << 0 << u"Early"_qs << false
        << QString();
    QTest::newRow("a number the grown table reaches keeps its name")
        << grown + "\\f700 a\\f800 b\\f200 c}" << u"abc"_qs << 1 << u"Eight hundred"_qs << false
        << QString();
    QTest::newRow("a font of the grown table keeps its name")
        << grown + "\\f700 a\\f800 b\\f200 c}" << u"abc"_qs << 2 << u"F200"_qs << false
        << QString();

    // Trace: a is f1 plain, b is f2 bold, \b0 makes c f3 plain, d is f1 plain, \b makes e f1 bold,
    // and f is f2 with bold still on.
    const QByteArray styles = table + "\\f1 a\\b\\f2 b\\b0\\f3 c\\f1 d\\b e\\f2 f}";
    QTest::newRow("a font's first text takes its font")
        << styles << u"abcdef"_qs << 0 << u"One"_qs << false << QString();
    QTest::newRow("a font first used in bold is bold")
        << styles << u"abcdef"_qs << 1 << u"Two"_qs << true << QString();
    QTest::newRow("a font first used after bold ends is not bold")
        << styles << u"abcdef"_qs << 2 << u"Three"_qs << false << QString();
    QTest::newRow("a font used again keeps its name")
        << styles << u"abcdef"_qs << 3 << u"One"_qs << false << QString();
    QTest::newRow("a font used again in another style takes the style")
        << styles << u"abcdef"_qs << 4 << u"One"_qs << true << QString();
    QTest::newRow("a font used again after another font keeps its name")
        << styles << u"abcdef"_qs << 5 << u"Two"_qs << true << QString();

    // The second colour table redefines entry 1 while \cf1 stays in force, so b expects blue where
    // a got red; b is at index 2 because the paragraph mark is index 1.
    const QByteArray colours = table
                               + "{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\f1 a\\par"
                                 "{\\colortbl;\\red0\\green0\\blue255;}\\f2 b}";
    QTest::newRow("a font's first text takes the colour of the table then")
        << colours << u"a\nb"_qs << 0 << u"One"_qs << false << u"#ff0000"_qs;
    QTest::newRow("a font first used after the colour table changes takes the new colour")
        << colours << u"a\nb"_qs << 2 << u"Two"_qs << false << u"#0000ff"_qs;

    // The document code page is 1252, but the row expects the far font's \fcharset128 to decode
    // the two escaped bytes into one character.
    QTest::newRow("a far font's character set decodes its text")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}{\\f7000\\fcharset128 B;}}"
                      "\\f7000 \\'82\\'a0}")
        << u"あ"_qs << 0 << u"B"_qs << false << QString();
}

void tst_RtfFontTable::fontOfText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, index);
    QTextDocument document;
    // QVERIFY returns from the test on failure, so the later checks never run on a document that
    // failed to read.
    QVERIFY(RtfReader().read(rtf, &document));
    QTEST(document.toPlainText(), "text");
    QTextCursor cursor(&document);
    // QTextCursor::charFormat gives the format of the character before the cursor, so position
    // index + 1 reads the character at index.
    cursor.setPosition(index + 1);
    const TextAttributes a = TextAttributes::of(cursor.charFormat(), document.defaultFont());
    QFETCH(QString, family);
    // An empty row family is turned into the document default's family here, so the rows need not
    // know which family the platform uses by default.
    QCOMPARE(a.family, family.isEmpty() ? document.defaultFont().family() : family);
    QTEST(a.bold, "bold");
    // QColor::name gives lowercase "#rrggbb", matching the rows; an invalid colour becomes an
    // empty string, so it matches the rows that expect no colour.
    QTEST(a.colour.isValid() ? a.colour.name() : QString(), "colour");
}

// QTEST_MAIN supplies main, and the .moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(tst_RtfFontTable)
#include "tst_rtffonttable.moc"
