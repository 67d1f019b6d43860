/*
 * Tests RtfReader's three entry points: read from bytes or a QIODevice into a whole document,
 * insert at a QTextCursor, and errorString after either. The helpers textOf, load and attributesAt
 * turn a result into a string or a TextAttributes value for one character, so rows can compare
 * plain values. Data-driven pairs cover decoding of text, character formats, paragraph alignment
 * and malformed input. Single tests cover failure handling, insertion, undo, a round trip through
 * RtfWriter, and files from folders whose paths come from KANELOGICA_* macros.
 */
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textattributes.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document's text with paragraphs joined by "\n"; line breaks and no-break spaces stay
// as they are.
QString textOf(const QTextDocument &document)
{
    QStringList blocks;
    // A QTextDocument always holds at least one block, so an empty document gives "" rather than
    // no text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    // Joining rather than ending each block with "\n" means only an empty last block shows as a
    // trailing "\n", as in the row expecting "one\n".
    return blocks.join(QLatin1Char('\n'));
}

// Returns the document's text even when reading fails; ok may be null when the caller only wants
// the text.
QString load(const QByteArray &rtf, bool *ok = nullptr)
{
    QTextDocument document;
    RtfReader reader;
    const bool result = reader.read(rtf, &document);
    if (ok)
        *ok = result;
    return textOf(document);
}

// Attributes of the character at an index of the document's text.
TextAttributes attributesAt(const QTextDocument &document, int index)
{
    // QTextCursor takes a non-const document pointer; this cursor only moves and reads, so the
    // document is not changed.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // charFormat reports the character before the cursor, hence index + 1.
    cursor.setPosition(index + 1);
    return TextAttributes::of(cursor.charFormat(), document.defaultFont());
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows for slot X.
class tst_RtfReader : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void characterFormats_data();
    void characterFormats();
    void alignment_data();
    void alignment();
    void malformedInput_data();
    void malformedInput();
    void notRtfIsAnErrorAndLeavesTheDocument();
    void unreadableDeviceIsAnError();
    void insertAtCursor_data();
    void insertAtCursor();
    void insertKeepsTheTargetParagraphAlignment();
    void manyFontsKeepTheirNamesAndAChangedFontIsSaved();
    void readingIsNoStepToUndoButInsertingIs();
    void corpus_data();
    void corpus();
    void corpusFormats();
    void libreOfficeFixture_data();
    void libreOfficeFixture();
    void libreOfficeStructure();
    void fuzzCorpusReplays();
};

void tst_RtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The single space after \b and after \b0 is the control word's delimiter, so "\b0  again"
    // keeps one of its two spaces and the words come out singly spaced.
    QTest::newRow("plain words with the delimiting space of a control word")
        << QByteArray("{\\rtf1\\ansi\\deff0 Hello \\b world\\b0  again}")
        << u"Hello world again"_qs;
    QTest::newRow("line ends in the file are not text")
        << QByteArray("{\\rtf1 one\r\ntwo\nthree}") << u"onetwothree"_qs;
    QTest::newRow("paragraphs, the last mark closes the last paragraph")
        << QByteArray("{\\rtf1 one\\par two\\par}") << u"one\ntwo"_qs;
    // The second \par closes an empty paragraph, giving the empty last block that textOf shows as
    // a trailing "\n".
    QTest::newRow("an empty paragraph before the last mark is kept")
        << QByteArray("{\\rtf1 one\\par\\par}") << u"one\n"_qs;
    // \line becomes U+2028 inside the paragraph, while \page and \sect each start a new paragraph.
    QTest::newRow("line break, tab, page and section")
        << QByteArray("{\\rtf1 a\\line b\\tab c\\page d\\sect e}") << u"a\u2028b\tc\nd\ne"_qs;
    QTest::newRow("backslash before a line end is a paragraph")
        << QByteArray("{\\rtf1 a\\\nb}") << u"a\nb"_qs;
    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 \\{x\\}\\\\}") << u"{x}\\"_qs;
    QTest::newRow("no-break space, optional and no-break hyphen")
        << QByteArray("{\\rtf1 a\\~b\\-c\\_d}") << u"a\u00A0b\u00ADc\u2011d"_qs;
    QTest::newRow("typographic words") << QByteArray(
        "{\\rtf1 \\lquote a\\rquote  \\ldblquote b\\rdblquote \\emdash\\endash\\bullet}")
                                       << u"\u2018a\u2019 \u201Cb\u201D\u2014\u2013\u2022"_qs;
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}") << u"café €"_qs;
    // Code page 1251 is not set by any \ansicpg here; it comes only from \fcharset204 of the font
    // in use.
    QTest::newRow("code page 1251 through the font charset")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0\\'e8}")
        << u"При"_qs;
    QTest::newRow("Shift-JIS pairs under ansicpg932")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'8a\\'bf}") << u"あ漢"_qs;
    QTest::newRow("Shift-JIS pairs through fcharset128 without ansicpg")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'82\\'a0}")
        << u"あ"_qs;
    // After the lead byte 81, the plain letters f and A are taken as trail bytes instead of as
    // text.
    QTest::newRow("a trail byte written as a plain letter still pairs")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'81f\\'81A}") << u"’、"_qs;
    QTest::newRow("a trail byte written as an escaped backslash")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'95\\\\}") << u"表"_qs;
    // The lead byte waits across \dbch and across the group boundary in the next row, and pairs
    // with the next escaped byte.
    QTest::newRow("a pair split by dbch stays one character")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\dbch\\'a0}") << u"あ"_qs;
    QTest::newRow("a pair split by a group boundary stays one character")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 {\\'82}{\\'a0}x}") << u"あx"_qs;
    QTest::newRow("half-width katakana is a single byte")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'b1\\'b2}") << u"ｱｲ"_qs;
    // These three rows set the precedence the reader must follow: a font's \cpg over its
    // \fcharset, and \fcharset over the document's \ansicpg.
    QTest::newRow("cpg wins over fcharset") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128\\cpg1252 A;}}\\f0 \\'e9}")
                                            << u"é"_qs;
    QTest::newRow("fcharset wins over ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 A;}}\\f0 \\'82\\'a0}")
        << u"あ"_qs;
    QTest::newRow("ansicpg applies to a font without a charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 A;}}\\f0 \\'82\\'a0}") << u"あ"_qs;
    QTest::newRow("unicode with the default single fallback character")
        << QByteArray("{\\rtf1 \\u12354?x}") << u"あx"_qs;
    QTest::newRow("unicode with uc2 skips two fallback bytes")
        << QByteArray("{\\rtf1\\uc2 \\u12354\\'82\\'a0x}") << u"あx"_qs;
    QTest::newRow("uc0 has no fallback")
        << QByteArray("{\\rtf1\\uc0\\u12371\\uc0\\u12398 x}") << u"このx"_qs;
    // Negative values add 65536: -3913 gives 61623, which is U+F0B7, and -1 gives U+FFFF.
    QTest::newRow("negative unicode values")
        << QByteArray("{\\rtf1 \\u-3913?\\u-1?}") << u"\uF0B7\uFFFF"_qs;
    // -10179 + 65536 is 0xD83D and -8704 + 65536 is 0xDE00, a high and low surrogate that combine
    // to U+1F600.
    QTest::newRow("surrogate pairs give one character")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"\U0001F600"_qs;
    // -4 + 65536 is U+FFFC; the row expects U+FFFD in its place.
    QTest::newRow("the object replacement character as text is no object")
        << QByteArray("{\\rtf1 a\\u-4?b}") << u"a\uFFFDb"_qs;
    QTest::newRow("a lone surrogate becomes the replacement character")
        << QByteArray("{\\rtf1 \\u-10179?x}") << u"\uFFFDx"_qs;
    QTest::newRow("uc is scoped to its group")
        << QByteArray("{\\rtf1\\uc1{\\uc2 \\u12354\\'82\\'a0}\\u12356?x}") << u"あいx"_qs;
    QTest::newRow("the fallback skip stops at a group end")
        << QByteArray("{\\rtf1{\\uc3\\u12354 ?}x}") << u"あx"_qs;
    QTest::newRow("upr reads the unicode version")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 {\\upr{\\'82\\'a0}{\\*\\ud{\\u12354 ?}}}x}")
        << u"あx"_qs;
    QTest::newRow("ignorable destinations are skipped")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\*\\unknownthing junk}a}") << u"a"_qs;
    // Unknown words are dropped, and the space after each is their delimiter, so only a and b
    // remain.
    QTest::newRow("unknown words outside an ignorable group are passed over")
        << QByteArray("{\\rtf1\\foo12 a\\bar b}") << u"ab"_qs;
    QTest::newRow("info, stylesheet, lists, pictures and headers are skipped") << QByteArray(
        "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\*\\listtable{\\list x}}"
        "{\\pict\\pngblip 89504e47}{\\header H}{\\footer F}{\\object{\\objdata 00}}a}")
                                                                               << u"a"_qs;
    QTest::newRow("a field shows its result, not its instruction")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
        << u"link"_qs;
    // The space after \bin3 is its delimiter; the next three bytes "{}\" are binary and skipped
    // whole, so their brace and backslash are not parsed, and c is text.
    QTest::newRow("binary data is passed over") << QByteArray("{\\rtf1 a\\bin3 {}\\c}") << u"ac"_qs;
    QTest::newRow("font and colour tables are not text")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}a}")
        << u"a"_qs;
    QTest::newRow("hidden text is not shown")
        << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << u"abd"_qs;
    // Each \cell adds a tab, so a row ends "b\t" before \row closes the paragraph.
    QTest::newRow("table cells are separated by tabs, rows are paragraphs")
        << QByteArray("{\\rtf1\\trowd a\\cell b\\cell\\row c}") << u"a\tb\t\nc"_qs;
    QTest::newRow("the list text of a numbered paragraph is shown")
        << QByteArray("{\\rtf1{\\listtext 1.\\tab}Item}") << u"1.\tItem"_qs;
    QTest::newRow("text after a stray closing brace is still read")
        << QByteArray("{\\rtf1 a}b}") << u"ab"_qs;
    QTest::newRow("leading white space before the header")
        << QByteArray("\r\n {\\rtf1 a}") << u"a"_qs;
    // Raw bytes above 127 go through the code page as hex escapes do.
    QTest::newRow("raw bytes above 127 decode through the code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \x82\xa0}") << u"あ"_qs;
    // The raw bytes are 95 5C, 91 7B and 8C 7D, so a lead byte must take a following backslash or
    // brace as its trail byte before RTF syntax sees it.
    QTest::newRow("raw Shift-JIS whose second byte is a backslash or a brace")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \x95\\\x91{\x8c}\\par x}") << u"表捜迎\nx"_qs;
    // Under \ansicpg1252 the two UTF-8 bytes of é are two separate characters.
    QTest::newRow("raw UTF-8 in a fcharset0 document decodes as Windows-1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \xc3\xa9}") << u"Ã©"_qs;
}

void tst_RtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    bool ok = false;
    // The text is compared first so a failing row shows what was read; ok is only checked
    // afterwards.
    QCOMPARE(load(rtf, &ok), expected);
    QVERIFY(ok);
}

void tst_RtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QString>("colour"); // empty: automatic

    // Font 1's name is in escaped Shift-JIS under fcharset128, font 2 hides its name among
    // \*\panose and \*\falt groups, and the colour table's empty first entry makes index 0
    // automatic, 1 red and 2 the colour (0,128,255).
    const QByteArray header
        = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
          "{\\f1\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
          "{\\f2\\fswiss{\\*\\panose 0}Arial{\\*\\falt Helvetica};}}"
          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}";
    const QString times = u"Times New Roman"_qs;
    // Without any \fs, the rows expect 12 points and the \deff0 font.
    QTest::newRow("defaults: the default font at 12 points")
        << header + "a}" << 0 << times << 12.0 << false << false << false << false << QString();
    QTest::newRow("bold") << header + "\\b a}" << 0 << times << 12.0 << true << false << false
                          << false << QString();
    QTest::newRow("bold switched off with b0") << header + "\\b a\\b0 b}" << 1 << times << 12.0
                                               << false << false << false << false << QString();
    QTest::newRow("italic") << header + "\\i a}" << 0 << times << 12.0 << false << true << false
                            << false << QString();
    QTest::newRow("underline") << header + "\\ul a}" << 0 << times << 12.0 << false << false << true
                               << false << QString();
    QTest::newRow("double underline is underline") << header + "\\uldb a}" << 0 << times << 12.0
                                                   << false << false << true << false << QString();
    QTest::newRow("ulnone ends underline") << header + "\\ul a\\ulnone b}" << 1 << times << 12.0
                                           << false << false << false << false << QString();
    QTest::newRow("strike-out") << header + "\\strike a}" << 0 << times << 12.0 << false << false
                                << false << true << QString();
    // \fs counts half points, so 21 / 2 = 10.5.
    QTest::newRow("half points: fs21 is 10.5 points")
        << header + "\\fs21 a}" << 0 << times << 10.5 << false << false << false << false
        << QString();
    QTest::newRow("a font whose name is in Shift-JIS")
        << header + "\\f1 a}" << 0 << u"ＭＳ 明朝"_qs << 12.0 << false << false << false << false
        << QString();
    QTest::newRow("panose and alternative name are not part of the font name")
        << header + "\\f2 a}" << 0 << u"Arial"_qs << 12.0 << false << false << false << false
        << QString();
    QTest::newRow("colour from the colour table")
        << header + "\\cf2 a}" << 0 << times << 12.0 << false << false << false << false
        << u"#0080ff"_qs;
    QTest::newRow("colour 0 is automatic") << header + "\\cf1\\cf0 a}" << 0 << times << 12.0
                                           << false << false << false << false << QString();
    // The table has entries 0 to 2, so \cf9 refers past its end.
    QTest::newRow("a colour beyond the table is automatic")
        << header + "\\cf9 a}" << 0 << times << 12.0 << false << false << false << false
        << QString();
    QTest::newRow("a group's formats end with the group")
        << header + "{\\b\\i\\cf1\\fs40 a}b}" << 1 << times << 12.0 << false << false << false
        << false << QString();
    // The family comes back to Times New Roman and the size to 12 because \plain restores the
    // \deff0 font and the default size.
    QTest::newRow("plain resets every character format")
        << header + "\\b\\i\\ul\\strike\\cf1\\f2\\fs40\\plain a}" << 0 << times << 12.0 << false
        << false << false << false << QString();
    // Index 2 is b, after the paragraph mark at index 1.
    QTest::newRow("formats pass over paragraph marks")
        << header + "\\b\\cf1 a\\par b}" << 2 << times << 12.0 << true << false << false << false
        << u"#ff0000"_qs;
    // Escaped bytes after \dbch take the font given by \f1 after it, not the \af2 set under \loch
    // and \hich.
    QTest::newRow("double-byte text takes the dbch font")
        << header + "\\loch\\af2\\hich\\af2\\dbch\\f1 \\'82\\'a0}" << 0 << u"ＭＳ 明朝"_qs << 12.0
        << false << false << false << false << QString();
    QTest::newRow("single-byte text after loch takes the loch font")
        << header + "\\loch\\af2\\hich\\af2\\dbch\\f1 \\'82\\'a0\\loch\\f2 b}" << 1 << u"Arial"_qs
        << 12.0 << false << false << false << false << QString();
    QTest::newRow("an associated font of right-to-left text is not shown")
        << header + "\\rtlch\\af2\\ltrch a}" << 0 << times << 12.0 << false << false << false
        << false << QString();
    // \afs32 is 32 half points, 16 points, and with \ab applies to double-byte text, overriding
    // the \fs20 set before.
    QTest::newRow("associated size and bold after dbch format double-byte text")
        << header + "\\fs20\\dbch\\af1\\afs32\\ab\\dbch \\u12354?}" << 0 << u"ＭＳ 明朝"_qs << 16.0
        << true << false << false << false << QString();
    // The single-byte a keeps \fs20, 10 points, and is not bold despite the \ab given under \dbch.
    QTest::newRow("associated formats of double-byte text do not reach single-byte text")
        << header + "\\fs20\\dbch\\af1\\afs32\\ab\\loch\\f2 a}" << 0 << u"Arial"_qs << 10.0 << false
        << false << false << false << QString();
    QTest::newRow("associated formats of right-to-left text are not shown")
        << header + "\\dbch\\rtlch\\af2\\afs40\\ab\\ai\\ltrch\\fs20 \\u12354?}" << 0 << times
        << 10.0 << false << false << false << false << QString();
    // 99999 half points would be 49999.5 points; the row expects the size held at 1638.
    QTest::newRow("a huge size is held to the largest RTF size")
        << header + "\\fs99999 a}" << 0 << times << 1638.0 << false << false << false << false
        << QString();
}

void tst_RtfReader::characterFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, index);
    QTextDocument document;
    QVERIFY(RtfReader().read(rtf, &document));
    const TextAttributes a = attributesAt(document, index);
    QTEST(a.family, "family");
    // QCOMPARE on doubles uses a fuzzy compare, so 10.5 matches a computed 21 / 2.
    QTEST(a.pointSize, "points");
    QTEST(a.bold, "bold");
    QTEST(a.italic, "italic");
    QTEST(a.underline, "underline");
    QTEST(a.strike, "strike");
    QTEST(a.colour.isValid() ? a.colour.name() : QString(), "colour");
}

void tst_RtfReader::alignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<int>>("codes"); // 0 left, 1 right, 2 centre, 3 justified

    // c is left-aligned because \pard reset \qr, while d takes \qj without a \pard.
    QTest::newRow("each paragraph takes the alignment in force at its mark")
        << QByteArray("{\\rtf1\\pard\\qc a\\par\\pard\\qr b\\par\\pard c\\par\\qj d\\par}")
        << QList<int>{2, 1, 0, 3};
    QTest::newRow("alignment carries over paragraph marks until pard")
        << QByteArray("{\\rtf1\\qc a\\par b\\par\\pard c}") << QList<int>{2, 2, 0};
    // b has no closing \par but still becomes a paragraph with the \qr in force when the text
    // ends.
    QTest::newRow("the last paragraph without a mark takes the final alignment")
        << QByteArray("{\\rtf1 a\\par\\qr b}") << QList<int>{0, 1};
    QTest::newRow("alignment inside a group ends with the group")
        << QByteArray("{\\rtf1{\\qc a\\par}b\\par}") << QList<int>{2, 0};
}

void tst_RtfReader::alignment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<int>, codes);
    QTextDocument document;
    QVERIFY(RtfReader().read(rtf, &document));
    QList<int> actual;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment();
        // The flags are distinct bits, so the order of tests only decides the code; a block with
        // none of the three, including AlignLeft, maps to 0.
        actual.append((a & Qt::AlignRight)     ? 1
                      : (a & Qt::AlignHCenter) ? 2
                      : (a & Qt::AlignJustify) ? 3
                                               : 0);
    }
    QCOMPARE(actual, codes);
}

void tst_RtfReader::malformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("an extra closing brace is passed over")
        << QByteArray("{\\rtf1 a}}b}") << true << u"ab"_qs;
    QTest::newRow("missing closing braces load what is there")
        << QByteArray("{\\rtf1{\\b a{\\i b") << true << u"ab"_qs;
    QTest::newRow("a file cut inside a control word")
        << QByteArray("{\\rtf1 a\\pa") << true << u"a"_qs;
    QTest::newRow("a file cut after a backslash") << QByteArray("{\\rtf1 a\\") << true << u"a"_qs;
    QTest::newRow("a file cut inside a hex escape")
        << QByteArray("{\\rtf1 a\\'") << true << u"a"_qs;
    QTest::newRow("a file cut after one hex digit")
        << QByteArray("{\\rtf1\\ansicpg1252 a\\'e") << true << u"a"_qs;
    QTest::newRow("an invalid hex escape is the one fallback character of a unicode escape")
        << QByteArray("{\\rtf1 x\\u345\\'3?x}") << true << u"x\u0159x"_qs;
    QTest::newRow("two invalid hex escapes are the two fallback characters under uc2")
        << QByteArray("{\\rtf1\\uc2 x\\u345\\'g1\\'3?x}") << true << u"x\u0159x"_qs;
    QTest::newRow("an invalid hex escape outside a fallback shows nothing")
        << QByteArray("{\\rtf1 a\\'3?b\\'zzc}") << true << u"abc"_qs;
    // After a single hex digit the reader still honours the control word or brace that follows.
    QTest::newRow("a control word or group right after one hex digit is still read")
        << QByteArray("{\\rtf1 a\\'4\\par b\\'4{\\b c}d}") << true << u"a\nbcd"_qs;
    // The lead byte 82 becomes U+FFFD, and the next 82 pairs normally.
    QTest::newRow("a lead byte does not pair across an invalid hex escape")
        << QByteArray("{\\rtf1\\ansicpg932 \\'82\\'4?\\'82\\'a0}") << true << u"\uFFFD\u3042"_qs;
    QTest::newRow("a lead byte at the end of the file")
        << QByteArray("{\\rtf1\\ansicpg932 a\\'82}") << true << u"a\uFFFD"_qs;
    QTest::newRow("a lead byte followed by a paragraph mark")
        << QByteArray("{\\rtf1\\ansicpg932 a\\'82\\par b}") << true << u"a\uFFFD\nb"_qs;
    // 0A is not a trail byte, so the lead byte gives U+FFFD, and the row expects no character for
    // the 0A byte.
    QTest::newRow("a lead byte with an invalid trail byte")
        << QByteArray("{\\rtf1\\ansicpg932 \\'82\\'0a b}") << true << u"\uFFFD b"_qs;
    // 2147483647 is the largest int; the reader must stop at the end of the data instead of
    // reading past it.
    QTest::newRow("a huge bin length stops at the end of the data")
        << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << true << u"a"_qs;
    // The space after -5 is the delimiter, so b is still text.
    QTest::newRow("a negative bin length reads nothing")
        << QByteArray("{\\rtf1 a\\bin-5 b}") << true << u"ab"_qs;
    QTest::newRow("a bin length beyond the range of int")
        << QByteArray("{\\rtf1 a\\bin99999999999999999999 xyz}") << true << u"a"_qs;
    // 99999 is above 65535 and -99999 is below -32768, so neither maps into 16 bits.
    QTest::newRow("unicode beyond 16 bits is the replacement character")
        << QByteArray("{\\rtf1 \\u99999?\\u-99999?x}") << true << u"\uFFFD\uFFFDx"_qs;
    QTest::newRow("unicode without a number is passed over")
        << QByteArray("{\\rtf1 \\u x}") << true << u"x"_qs;
    // The huge skip eats abc, the paragraph mark and d, but stops at the group end, so e is shown
    // and no new paragraph appears.
    QTest::newRow("a huge uc skips no more than the fallback there is")
        << QByteArray("{\\rtf1{\\uc2147483647 \\u12354 abc\\par d}e}") << true << u"あe"_qs;
    // The 100000 x's after one backslash form a single control word.
    QTest::newRow("a control word of thousands of letters")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, 'x').prepend('\\') + QByteArray(" a}")
        << true << u"a"_qs;
    // The length 11 keeps the NUL byte; without it the literal would end after "a".
    QTest::newRow("NUL bytes are not text") << QByteArray("{\\rtf1 a\0b}", 11) << true << u"ab"_qs;
    // 100000 nested groups test depth; the \b inside them must not reach the b after the last
    // brace.
    QTest::newRow("thousands of nested groups") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{')
                                                       + "\\b a" + QByteArray(100000, '}') + "b}"
                                                << true << u"ab"_qs;
    QTest::newRow("thousands of unclosed groups")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "a" << true << u"a"_qs;
    QTest::newRow("a font table that never ends")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << true << u""_qs;
    QTest::newRow("a font number beyond the range of int")
        << QByteArray("{\\rtf1{\\fonttbl{\\f99999999999 A;}}\\f99999999999 a}") << true << u"a"_qs;
    // Without a backslash, "{*" is an ordinary group whose '*' is text, and \cs10 is an unknown
    // word.
    QTest::newRow("the malformed group {*\\cs10 shows its text")
        << QByteArray("{\\rtf1{*\\cs10 x}a}") << true << u"*xa"_qs;
    QTest::newRow("an empty file is not RTF") << QByteArray() << false << QString();
    QTest::newRow("plain text is not RTF") << QByteArray("Hello") << false << QString();
    QTest::newRow("HTML is not RTF")
        << QByteArray("<html><body>x</body></html>") << false << QString();
    QTest::newRow("a brace without rtf is not RTF") << QByteArray("{\\b x}") << false << QString();
    // A bare header counts as RTF with no text; QString() compares equal to the empty text.
    QTest::newRow("just the header") << QByteArray("{\\rtf") << true << QString();
}

void tst_RtfReader::malformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QTextDocument document;
    RtfReader reader;
    QCOMPARE(reader.read(rtf, &document), ok);
    // The error string is empty exactly when read succeeds.
    QCOMPARE(reader.errorString().isEmpty(), ok);
    // The text is only checked for rows that read successfully.
    if (ok)
        QTEST(textOf(document), "expected");
}

void tst_RtfReader::notRtfIsAnErrorAndLeavesTheDocument()
{
    QTextDocument document;
    document.setPlainText(u"keep me"_qs);
    RtfReader reader;
    // Data that is not RTF must fail without clearing the text already there.
    QVERIFY(!reader.read(QByteArray("PK\x03\x04 zip"), &document));
    QVERIFY(!reader.errorString().isEmpty());
    QCOMPARE(document.toPlainText(), u"keep me"_qs);
}

void tst_RtfReader::unreadableDeviceIsAnError()
{
    // The folder is not expected to exist, so the file cannot be opened; neither this file nor the
    // buffer below is opened by the test.
    QFile missing(QDir::temp().filePath(u"no-such-folder-kanelogica/none.rtf"_qs));
    QTextDocument document;
    RtfReader reader;
    QVERIFY(!reader.read(&missing, &document));
    QVERIFY(!reader.errorString().isEmpty());

    QBuffer buffer;
    buffer.setData("{\\rtf1 from a buffer}");
    // The same reader is reused after a failure, and the unopened buffer is expected to read
    // successfully.
    QVERIFY(reader.read(&buffer, &document));
    QCOMPARE(textOf(document), u"from a buffer"_qs);
}

void tst_RtfReader::insertAtCursor_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Each row inserts at position 2 of "abcd\nef", between b and c; a final \par must not split
    // the target paragraph.
    QTest::newRow("text inside one paragraph")
        << QByteArray("{\\rtf1 XY\\par}") << u"abXYcd\nef"_qs;
    QTest::newRow("text without a final paragraph mark")
        << QByteArray("{\\rtf1 XY}") << u"abXYcd\nef"_qs;
    QTest::newRow("a paragraph break inside the inserted text")
        << QByteArray("{\\rtf1 X\\par Y\\par}") << u"abX\nYcd\nef"_qs;
    // Of the two marks, only the second makes a break: "X" joins "ab", and the empty paragraph
    // puts "cd" on a new line.
    QTest::newRow("a trailing empty paragraph inserts a break")
        << QByteArray("{\\rtf1 X\\par\\par}") << u"abX\ncd\nef"_qs;
}

void tst_RtfReader::insertAtCursor()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    document.setPlainText(u"abcd\nef"_qs);
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    QVERIFY(RtfReader().insert(rtf, cursor));
    QTEST(textOf(document), "expected");
}

void tst_RtfReader::insertKeepsTheTargetParagraphAlignment()
{
    QTextDocument document;
    document.setPlainText(u"abcd"_qs);
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    // Anchor 1, position 3 selects "bc".
    cursor.setPosition(3, QTextCursor::KeepAnchor); // "bc" is replaced
    QVERIFY(RtfReader().insert("{\\rtf1\\pard\\qc\\b XY\\par}", cursor));
    QCOMPARE(textOf(document), u"aXYd"_qs);
    // Position 3 is after the inserted "XY": 1 + 2.
    QCOMPARE(cursor.position(), 3);
    // The \qc of the inserted paragraph must not change the target block.
    QVERIFY(!(document.begin().blockFormat().alignment() & Qt::AlignHCenter));
    // Index 1 is the inserted X, bold from \b; index 3 is the original d, which must stay plain.
    QVERIFY(attributesAt(document, 1).bold);
    QVERIFY(!attributesAt(document, 3).bold);
}

void tst_RtfReader::manyFontsKeepTheirNamesAndAChangedFontIsSaved()
{
    // Fonts 0..1999 are each used once; fonts n and n + 1000 share a name.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int f = 0; f < 2000; ++f)
        rtf += "{\\f" + QByteArray::number(f) + " Font " + QByteArray::number(f % 1000) + ";}";
    rtf += "}";
    // Odd fonts are bold and even ones plain, so any wrong mapping between text and font also
    // shows as wrong boldness.
    for (int f = 0; f < 2000; ++f)
        rtf += "\\f" + QByteArray::number(f) + (f % 2 ? "\\b x" : "\\b0 x");
    rtf += "}";
    QTextDocument document;
    QVERIFY(RtfReader().read(rtf, &document));
    // 2000 x's plus the final paragraph separator that QTextDocument counts.
    QCOMPARE(document.characterCount(), 2001);
    for (int f = 0; f < 2000; ++f) {
        const TextAttributes a = attributesAt(document, f);
        QCOMPARE(a.family, u"Font "_qs + QString::number(f % 1000));
        QCOMPARE(a.bold, f % 2 == 1);
    }

    // The font of loaded text changed as the rich-text box changes it is what is saved.
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    // Selects only the second x, index 1.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat changed;
    changed.setFontFamilies({u"Changed"_qs});
    // Merging sets only the family, leaving boldness and the rest as read.
    cursor.mergeCharFormat(changed);
    QTextDocument reread;
    // Characters 0 and 2 must keep their table names through RtfWriter and a second read, while 1
    // carries the new family.
    QVERIFY(RtfReader().read(RtfWriter::toRtf(&document), &reread));
    QCOMPARE(attributesAt(reread, 0).family, u"Font 0"_qs);
    QCOMPARE(attributesAt(reread, 1).family, u"Changed"_qs);
    QCOMPARE(attributesAt(reread, 2).family, u"Font 2"_qs);
}

void tst_RtfReader::readingIsNoStepToUndoButInsertingIs()
{
    QTextDocument document;
    document.setPlainText(u"before"_qs);
    // Typing makes an undo step, so the next check proves read then clears it.
    QTextCursor(&document).insertText(u"typed "_qs);
    QVERIFY(document.isUndoAvailable());

    QVERIFY(RtfReader().read("{\\rtf1 read\\par}", &document));
    // Read leaves no step to undo, yet undo stays enabled for later edits.
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(document.isUndoRedoEnabled());
    QCOMPARE(textOf(document), u"read"_qs);

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The first space after \rtf1 is its delimiter and the second is text, giving " and "; the
    // space after \par is a delimiter too, so "more" starts its paragraph.
    QVERIFY(RtfReader().insert("{\\rtf1  and {\\b inserted}\\par more}", cursor));
    QCOMPARE(textOf(document), u"read and inserted\nmore"_qs);
    // One undo removes the whole insert, so it must be a single undo step.
    document.undo();
    QCOMPARE(textOf(document), u"read"_qs);
    // Nothing remains to undo, so the read text itself cannot be undone.
    QVERIFY(!document.isUndoAvailable());
}

void tst_RtfReader::corpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedFile");

    // Collects every .rtf file under the corpus folder, in subfolders too.
    QDirIterator it(QStringLiteral(KANELOGICA_RTF_CORPUS), {u"*.rtf"_qs}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorting gives the rows a fixed order regardless of directory order.
    files.sort();
    for (const QString &file : std::as_const(files)) {
        // Where this program deliberately reads a file differently from the extractor that
        // made the expected text, the corpus README says why and a .here.txt holds ours.
        QString expected = file.left(file.size() - 4) + u".here.txt"_qs;
        // size() - 4 strips ".rtf"; a .here.txt is preferred, then .ans, then .expected.txt.
        if (!QFile::exists(expected))
            expected = file.left(file.size() - 4) + u".ans"_qs;
        if (!QFile::exists(expected))
            expected = file.left(file.size() - 4) + u".expected.txt"_qs;
        // With no expected file, the row only checks that the file reads without error.
        if (!QFile::exists(expected))
            expected.clear();
        // The row is named by the path relative to the corpus folder, so names do not depend on
        // where the folder is.
        const QString name = QDir(QStringLiteral(KANELOGICA_RTF_CORPUS)).relativeFilePath(file);
        QTest::newRow(qPrintable(u"real-world file "_qs + name)) << file << expected;
    }
}

// The plain-text extractors that made the expected texts differ from a word processor in
// white space only (how paragraphs, cells and line ends come out), so words are compared.
static QString words(const QString &text)
{
    QString t = text;
    t.replace(QChar::LineSeparator, QLatin1Char(' '));
    t.replace(QChar::Nbsp, QLatin1Char(' '));
    return t.simplified();
}

void tst_RtfReader::corpus()
{
    QFETCH(QString, file);
    QFETCH(QString, expectedFile);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument document;
    RtfReader reader;
    // On failure the reader's error string is shown as the message.
    QVERIFY2(reader.read(&in, &document), qPrintable(reader.errorString()));
    if (expectedFile.isEmpty())
        return;
    QFile expected(expectedFile);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // The expected file is read as UTF-8.
    QCOMPARE(words(textOf(document)), words(QString::fromUtf8(expected.readAll())));
}

void tst_RtfReader::corpusFormats()
{
    // A Japanese Word file: body text in the Shift-JIS font, sizes in half points.
    QFile in(QStringLiteral(KANELOGICA_RTF_CORPUS "/kota7-striprtf/cp932.rtf"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument document;
    QVERIFY(RtfReader().read(&in, &document));
    const QString text = textOf(document);
    // int() narrows indexOf's qsizetype; -1 when the sentence is missing.
    const int at = int(text.indexOf(u"これはテストです"_qs));
    QVERIFY(at >= 0);
    const TextAttributes a = attributesAt(document, at);
    QCOMPARE(a.family, u"ＭＳ 明朝"_qs);
    // 10.5 points is 21 half points.
    QCOMPARE(a.pointSize, 10.5);
    QVERIFY(!a.bold);
}

void tst_RtfReader::libreOfficeFixture_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QString>("colour");
    // The align column uses the same codes as alignment: 0 left, 1 right, 2 centre, 3 justified.
    QTest::addColumn<int>("align");

    QTest::newRow("a centred heading in bold blue 16 point Gothic")
        << u"投資メモ"_qs << u"ＭＳ ゴシック"_qs << 16.0 << true << false << false << false
        << u"#0000a0"_qs << 2;
    // An empty family here means the family is not checked.
    QTest::newRow("body text in 10.5 points")
        << u"株価は"_qs << QString() << 10.5 << false << false << false << false << QString() << 0;
    QTest::newRow("a bold word") << u"太字"_qs << QString() << 10.5 << true << false << false
                                 << false << QString() << 0;
    QTest::newRow("an italic word")
        << u"斜体"_qs << QString() << 10.5 << false << true << false << false << QString() << 0;
    QTest::newRow("an underlined word")
        << u"下線"_qs << QString() << 10.5 << false << false << true << false << QString() << 0;
    QTest::newRow("a struck-out word")
        << u"取消線"_qs << QString() << 10.5 << false << false << false << true << QString() << 0;
    QTest::newRow("a red word") << u"赤字"_qs << QString() << 10.5 << false << false << false
                                << false << u"#ff0000"_qs << 0;
    QTest::newRow("a right-aligned date in 9 points")
        << u"2024年6月1日"_qs << QString() << 9.0 << false << false << false << false << QString()
        << 1;
    QTest::newRow("Latin text in Arial in a justified paragraph")
        << u"Latin text"_qs << u"Arial"_qs << 12.0 << false << false << false << false << QString()
        << 3;
}

void tst_RtfReader::libreOfficeFixture()
{
    QFETCH(QString, word);
    QFile in(QStringLiteral(KANELOGICA_RTF_FIXTURES "/libreoffice/notes.rtf"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument document;
    QVERIFY(RtfReader().read(&in, &document));
    // Every row also checks the whole text, so a decoding fault fails each row.
    QCOMPARE(textOf(document),
             u"投資メモ\n株価は太字、斜体、下線、取消線、赤字で書きます。\n"
             "銘柄\t株数\t単価\u2028トヨタ\t100\t2,500円\n2024年6月1日　記\n"
             "Latin text in Arial 12pt と日本語。\nｶﾀｶﾅ、①②③、髙橋、￥１，０００、～"_qs);

    const int at = int(textOf(document).indexOf(word));
    QVERIFY(at >= 0);
    // Each character of the word is checked, not only its first, so formats must cover the whole
    // word.
    for (int i = at; i < at + word.size(); ++i) {
        const TextAttributes a = attributesAt(document, i);
        QFETCH(QString, family);
        if (!family.isEmpty())
            QCOMPARE(a.family, family);
        QTEST(a.pointSize, "points");
        QTEST(a.bold, "bold");
        QTEST(a.italic, "italic");
        QTEST(a.underline, "underline");
        QTEST(a.strike, "strike");
        // Black is compared as an empty string as well, so rows treat an explicit black and
        // automatic colour alike.
        QTEST(a.colour.isValid() && a.colour != Qt::black ? a.colour.name() : QString(), "colour");
    }
    // findBlock(at) gives the paragraph containing the word's first character.
    const Qt::Alignment alignment = document.findBlock(at).blockFormat().alignment();
    QTEST((alignment & Qt::AlignRight)     ? 1
          : (alignment & Qt::AlignHCenter) ? 2
          : (alignment & Qt::AlignJustify) ? 3
                                           : 0,
          "align");
}

void tst_RtfReader::libreOfficeStructure()
{
    // Table cells end in tabs and rows in paragraph marks; list bullets from a symbol font
    // become bullets; a link shows its text; a footnote is not part of the running text.
    QFile in(QStringLiteral(KANELOGICA_RTF_FIXTURES "/libreoffice/structure.rtf"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument document;
    QVERIFY(RtfReader().read(&in, &document));
    QCOMPARE(
        textOf(document),
        u"手数料の表\n約定代金\t手数料\t\n10万円まで\t150円\t\n \u2022\t国内株\n \u2022\t外国株\n"
        "詳しくは証券会社のサイトを参照。\n改ページ後の段落"_qs);
    // The tab skips the heading "手数料の表" and finds the cell in the table's header row.
    const int at = int(textOf(document).indexOf(u"手数料\t"_qs));
    QVERIFY(attributesAt(document, at).bold);
    // at - 1 is the tab after the first cell and at - 2 its last character, which must not be
    // bold.
    QVERIFY(!attributesAt(document, at - 2).bold);
}

void tst_RtfReader::fuzzCorpusReplays()
{
    const QDir dir(QStringLiteral(KANELOGICA_RTF_FUZZ_CORPUS));
    // The negative lookahead keeps every name not starting with README.
    const QStringList files
        = dir.entryList(QDir::Files).filter(QRegularExpression(u"^(?!README)"_qs));
    // QSKIP ends the test as skipped when the folder holds no files.
    if (files.isEmpty())
        QSKIP("no fuzz corpus");
    for (const QString &name : files) {
        QFile in(dir.filePath(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray data = in.readAll();
        QTextDocument document;
        RtfReader reader;
        // No outcome is fixed for these files; only the agreement between the result and the error
        // string is checked.
        const bool ok = reader.read(data, &document);
        QCOMPARE(reader.errorString().isEmpty(), ok);
        // Reading into a cursor must survive the same data.
        QTextCursor cursor(&document);
        // Insertion starts at the start of whatever the read left, and its result is ignored.
        reader.insert(data, cursor);
    }
}

QTEST_MAIN(tst_RtfReader)
#include "tst_rtfreader.moc"
