#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textattributes.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A device that accepts a number of bytes and then fails, like a full disk.
class FailingDevice : public QIODevice
{
public:
    // The device opens itself write-only so that QIODevice::write passes data on to writeData;
    // capacity is the total number of bytes accepted over the device's life.
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // Nothing reads from this device, so reading always reports failure.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // A write is all or nothing: with capacity 100 and 90 bytes written, a 20-byte write fails
        // even though 10 bytes would fit. The error string is set before returning -1 so the
        // writer can pass it on.
        if (m_written + length > m_capacity) {
            setErrorString(u"No space left on device"_qs);
            return -1;
        }
        m_written += length;
        return length;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

// A QTextDocument always has at least one block, so an empty document yields an empty string, and
// N paragraphs yield N-1 newlines.
QString textOf(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(QLatin1Char('\n'));
}

// The codes 0 to 3 match the "align" column of roundTripsAttributes_data. Left alignment or none
// at all gives 0.
int alignCode(const QTextBlock &block)
{
    const Qt::Alignment a = block.blockFormat().alignment();
    return (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : (a & Qt::AlignJustify) ? 3 : 0;
}

// Text, paragraph alignment and the attributes of every character agree.
void compareDocuments(const QTextDocument &actual, const QTextDocument &expected)
{
    QCOMPARE(textOf(actual), textOf(expected));
    // Equal block counts are checked before the walk below, which tests only the actual document's
    // blocks for validity, so the expected iterator cannot run past its end.
    QCOMPARE(actual.blockCount(), expected.blockCount());
    for (QTextBlock a = actual.begin(), e = expected.begin(); a.isValid();
         a = a.next(), e = e.next())
        QCOMPARE(alignCode(a), alignCode(e));
    // QTextCursor needs a non-const document; these cursors only move and read formats.
    QTextCursor a(const_cast<QTextDocument *>(&actual));
    QTextCursor e(const_cast<QTextDocument *>(&expected));
    // A cursor's charFormat describes the character before its position, so the walk starts at 1.
    for (int i = 1; i < expected.characterCount() - 1; ++i) {
        a.setPosition(i);
        e.setPosition(i);
        // At a position just after a paragraph separator the format belongs to the block boundary
        // rather than to text, so it is skipped.
        if (expected.characterAt(i - 1) == QChar::ParagraphSeparator)
            continue;
        // Each side is resolved against its own document's default font.
        const TextAttributes ea = TextAttributes::of(e.charFormat(), expected.defaultFont());
        const TextAttributes aa = TextAttributes::of(a.charFormat(), actual.defaultFont());
        QCOMPARE(aa.family, ea.family);
        QCOMPARE(aa.pointSize, ea.pointSize);
        QCOMPARE(aa.bold, ea.bold);
        QCOMPARE(aa.italic, ea.italic);
        QCOMPARE(aa.underline, ea.underline);
        QCOMPARE(aa.strike, ea.strike);
        QCOMPARE(aa.colour, ea.colour);
    }
}

} // namespace

// Each private slot is run by QTest; the _data slots declare columns and rows, and the matching
// slot runs once per row.
class tst_RtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsAttributes_data();
    void roundTripsAttributes();
    void roundTripsText_data();
    void roundTripsText();
    void nonAsciiIsUnicodeWithShiftJisFallback_data();
    void nonAsciiIsUnicodeWithShiftJisFallback();
    void fallbackBytesAloneGiveTheText();
    void fontTableNamesJapaneseFonts();
    void selection_data();
    void selection();
    void failingDeviceIsReported();
};

void tst_RtfWriter::roundTripsAttributes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("align");

    // The default font is also this family at 12 points, so rows using it differ from the
    // surrounding plain text only in the attribute under test.
    const QString serif = u"Times New Roman"_qs;
    // An invalid QColor means no foreground is set, as the check in roundTripsAttributes shows.
    QTest::newRow("nothing set") << serif << 12.0 << false << false << false << false << QColor()
                                 << 0;
    QTest::newRow("bold") << serif << 12.0 << true << false << false << false << QColor() << 0;
    QTest::newRow("italic") << serif << 12.0 << false << true << false << false << QColor() << 0;
    QTest::newRow("underline") << serif << 12.0 << false << false << true << false << QColor() << 0;
    QTest::newRow("strike-out") << serif << 12.0 << false << false << false << true << QColor()
                                << 0;
    QTest::newRow("a Latin font name")
        << u"DejaVu Sans"_qs << 12.0 << false << false << false << false << QColor() << 0;
    // A font name in full-width and Japanese characters has to survive the font table.
    QTest::newRow("a Japanese font name")
        << u"ＭＳ Ｐゴシック"_qs << 12.0 << false << false << false << false << QColor() << 0;
    QTest::newRow("a Japanese font named in Latin letters")
        << u"Noto Sans CJK JP"_qs << 12.0 << false << false << false << false << QColor() << 0;
    // A size that is not a whole number of points checks that the fraction is not lost.
    QTest::newRow("a half-point size, 10.5")
        << serif << 10.5 << false << false << false << false << QColor() << 0;
    QTest::newRow("a large size, 48")
        << serif << 48.0 << false << false << false << false << QColor() << 0;
    QTest::newRow("a colour") << serif << 12.0 << false << false << false << false
                              << QColor(0x12, 0x80, 0xfe) << 0;
    QTest::newRow("right alignment")
        << serif << 12.0 << false << false << false << false << QColor() << 1;
    QTest::newRow("centred") << serif << 12.0 << false << false << false << false << QColor() << 2;
    QTest::newRow("justified") << serif << 12.0 << false << false << false << false << QColor()
                               << 3;
    QTest::newRow("everything at once")
        << u"ＭＳ 明朝"_qs << 9.0 << true << true << true << true << QColor(Qt::red) << 2;
}

void tst_RtfWriter::roundTripsAttributes()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(QColor, colour);
    QFETCH(int, align);

    // Plain text on both sides of the formatted words shows that formats end where they should.
    QTextDocument document;
    // The reading document gets the same default further down, so unset properties resolve alike
    // on both sides.
    document.setDefaultFont(QFont(u"Times New Roman"_qs, 12));
    QTextCursor cursor(&document);
    cursor.insertText(u"before "_qs);
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    format.setFontStrikeOut(strike);
    if (colour.isValid())
        format.setForeground(colour);
    cursor.insertText(u"書式 text"_qs, format);
    // An empty format makes " after" plain, so the test can check that the formatting ends after
    // "書式 text".
    cursor.insertText(u" after"_qs, QTextCharFormat());
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(align == 1   ? Qt::AlignRight
                             : align == 2 ? Qt::AlignHCenter
                             : align == 3 ? Qt::AlignJustify
                                          : Qt::AlignLeft);
    // insertBlock gives the alignment to the new second paragraph only, so the first stays
    // left-aligned and alignment must not leak between paragraphs.
    cursor.insertBlock(blockFormat);
    cursor.insertText(u"second"_qs, format);

    const QByteArray rtf = RtfWriter::toRtf(&document);
    QTextDocument read;
    read.setDefaultFont(document.defaultFont());
    // read reports success as a bool, and the comparison only runs after it succeeds.
    QVERIFY(RtfReader().read(rtf, &read));
    compareDocuments(read, document);
}

void tst_RtfWriter::roundTripsText_data()
{
    QTest::addColumn<QString>("text"); // "\n" separates paragraphs

    QTest::newRow("ASCII") << u"Hello, world."_qs;
    // Braces and backslashes are RTF syntax characters and must come back as literal text.
    QTest::newRow("braces and backslashes") << u"{a}\\b\\\\{"_qs;
    QTest::newRow("Japanese kana and kanji")
        << u"これは日本語の文章です。漢字、ひらがな、カタカナ"_qs;
    QTest::newRow("half-width katakana") << u"ｶﾀｶﾅ ｺﾋﾟｰ"_qs;
    QTest::newRow("kanji whose second Shift-JIS byte is a backslash or brace")
        << u"表ソ構能十申暴予捜迎"_qs;
    QTest::newRow("full-width signs and the yen sign") << u"￥１，０００ ¥1,000 ～"_qs;
    QTest::newRow("characters outside code page 932") << u"€ café ß Ω 한국어 中文简体"_qs;
    QTest::newRow("characters beyond U+FFFF") << u"😀 𠮷野家"_qs;
    // The tab and U+2028 line separator stay inside one paragraph, unlike "\n".
    QTest::newRow("tabs and line breaks") << u"a\tb\u2028c"_qs;
    QTest::newRow("no-break space and hyphens") << u"a\u00A0b\u00ADc\u2011d"_qs;
    QTest::newRow("several paragraphs") << u"one\ntwo\nthree"_qs;
    // Splitting "\none\n\n" gives four paragraphs: "", "one", "" and "".
    QTest::newRow("empty paragraphs, also at the end") << u"\none\n\n"_qs;
    // A null string splits into one empty paragraph, so the document keeps its single empty block.
    QTest::newRow("an empty document") << QString();
    QTest::newRow("digits right after unicode characters") << u"あ1い-2う 3"_qs;
}

void tst_RtfWriter::roundTripsText()
{
    QFETCH(QString, text);
    QTextDocument document;
    QTextCursor cursor(&document);
    // The first paragraph goes into the document's existing block and each later one into a new
    // block, so textOf gives back the original string.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs.at(i));
    }
    QTextDocument read;
    QVERIFY(RtfReader().read(RtfWriter::toRtf(&document), &read));
    QCOMPARE(textOf(read), text);
}

void tst_RtfWriter::nonAsciiIsUnicodeWithShiftJisFallback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("hiragana: two fallback bytes")
        << u"あ"_qs << QByteArray("\\uc2\\u12354\\'82\\'a0");
    QTest::newRow("half-width katakana: one fallback byte")
        << u"ｱ"_qs << QByteArray("\\u-143\\'b1");
    // 表 is U+8868 = 34920 → −30616. Its trail byte 5C is written as \'5c rather than as a raw
    // backslash.
    QTest::newRow("a trail byte 5C is escaped")
        << u"表"_qs << QByteArray("\\uc2\\u-30616\\'95\\'5c");
    QTest::newRow("a trail byte 7B is escaped")
        << u"捜"_qs << QByteArray("\\uc2\\u25436\\'91\\'7b");
    QTest::newRow("a trail byte 7D is escaped")
        << u"迎"_qs << QByteArray("\\uc2\\u-28722\\'8c\\'7d");
    // € is U+20AC = 8364. With no Shift-JIS bytes, a single ? is the fallback.
    QTest::newRow("a character without Shift-JIS bytes falls back to ?")
        << u"€"_qs << QByteArray("\\u8364?");
    // U+1F600 becomes surrogates D83D and DE00, that is 55357 − 65536 = −10179 and 56832 − 65536 =
    // −8704, each with its own ? fallback.
    QTest::newRow("a character beyond U+FFFF is a surrogate pair")
        << u"😀"_qs << QByteArray("\\u-10179?\\u-8704?");
    // ﾟ is U+FF9F = 65439 − 65536 = −97, with fallback byte DF.
    QTest::newRow("a value above 32767 is negative") << u"ﾟ"_qs << QByteArray("\\u-97\\'df");
}

void tst_RtfWriter::nonAsciiIsUnicodeWithShiftJisFallback()
{
    QFETCH(QString, text);
    QTextDocument document;
    document.setDefaultFont(QFont(u"Times New Roman"_qs, 12));
    document.setPlainText(text);
    // The header sets \uc1; a character with two fallback bytes changes it.
    const QByteArray rtf = RtfWriter::toRtf(&document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932"));
    // Adding 9 skips the nine characters of "\pard\ql ". This relies on the text being one
    // left-aligned paragraph.
    const qsizetype start = rtf.indexOf("\\pard\\ql ") + 9;
    QTEST(rtf.mid(start, rtf.indexOf("\\par\n", start) - start), "expected");
}

void tst_RtfWriter::fallbackBytesAloneGiveTheText()
{
    // A program that does not read \uN sees the code page 932 bytes.
    QTextDocument document;
    document.setPlainText(u"日本語のﾃｷｽﾄと表示 abc"_qs);
    const QByteArray rtf = RtfWriter::toRtf(&document);
    // Latin-1 maps each byte to one QChar, so the edits below and toLatin1 give back the remaining
    // bytes unchanged.
    QString latin = QString::fromLatin1(rtf);
    latin.remove(QRegularExpression(u"\\\\u-?[0-9]+"_qs));
    QTextDocument read;
    QVERIFY(RtfReader().read(latin.toLatin1(), &read));
    QCOMPARE(textOf(read), u"日本語のﾃｷｽﾄと表示 abc"_qs);

    // Mixed: every other character as \uN, the rest as its bytes alone.
    QString mixed = QString::fromLatin1(rtf);
    const QRegularExpression unicode(u"\\\\u-?[0-9]+"_qs);
    // Matches found are numbered 0, 1, 2 and so on; odd ones are removed and the search resumes at
    // the removal point, while even ones are kept and skipped.
    qsizetype from = 0;
    for (int n = 0;; ++n) {
        const QRegularExpressionMatch match = unicode.match(mixed, from);
        if (!match.hasMatch())
            break;
        if (n % 2) {
            mixed.remove(match.capturedStart(), match.capturedLength());
            from = match.capturedStart();
        } else {
            from = match.capturedEnd();
        }
    }
    QTextDocument readMixed;
    QVERIFY(RtfReader().read(mixed.toLatin1(), &readMixed));
    QCOMPARE(textOf(readMixed), u"日本語のﾃｷｽﾄと表示 abc"_qs);
}

void tst_RtfWriter::fontTableNamesJapaneseFonts()
{
    QTextDocument document;
    document.setDefaultFont(QFont(u"Times New Roman"_qs, 12));
    QTextCursor cursor(&document);
    QTextCharFormat mincho;
    // The expected font table entry spells this name as escaped code page 932 bytes with charset
    // 128.
    mincho.setFontFamilies({u"ＭＳ 明朝"_qs});
    cursor.insertText(u"明朝"_qs, mincho);
    QTextCharFormat gothic;
    // This font is only used for "abc", yet the test expects it in the table with charset 128.
    gothic.setFontFamilies({u"IPAexGothic"_qs});
    cursor.insertText(u"abc"_qs, gothic);
    QTextCharFormat other;
    other.setFontFamilies({u"Unknown Sans"_qs});
    cursor.insertText(u"日本"_qs, other); // a font used for Japanese text is Japanese

    const QByteArray rtf = RtfWriter::toRtf(&document);
    // Font 0 is the default font with charset 0, and the later numbers follow the order in which
    // the fonts are first used. QVERIFY2 prints the whole RTF on failure.
    QVERIFY2(rtf.contains("{\\f0\\fnil\\fcharset0 Times New Roman;}"), rtf.constData());
    QVERIFY2(rtf.contains("{\\f1\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"),
             rtf.constData());
    QVERIFY2(rtf.contains("{\\f2\\fnil\\fcharset128 IPAexGothic;}"), rtf.constData());
    QVERIFY2(rtf.contains("{\\f3\\fnil\\fcharset128 Unknown Sans;}"), rtf.constData());
}

void tst_RtfWriter::selection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");

    // The document is "abc def" / "ghi" / "jkl".
    QTest::newRow("part of one paragraph") << 1 << 5 << u"bc d"_qs;
    // Positions: "abc def" is 0 to 6, a separator at 7, "ghi" is 8 to 10, a separator at 11 and
    // "jkl" is 12 to 14, so 5 to 10 gives "ef", a newline and "gh".
    QTest::newRow("across a paragraph mark") << 5 << 10 << u"ef\ngh"_qs;
    QTest::newRow("a whole paragraph with its mark") << 8 << 12 << u"ghi\n"_qs;
    QTest::newRow("everything") << 0 << 15 << u"abc def\nghi\njkl"_qs;
    // An empty selection must still produce RTF that reads back as an empty document.
    QTest::newRow("nothing") << 3 << 3 << QString();
}

void tst_RtfWriter::selection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(u"abc "_qs);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(u"def"_qs, bold);
    cursor.insertBlock();
    cursor.insertText(u"ghi"_qs, QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(u"jkl"_qs);

    // The anchor is at from and the position at to, so the cursor selects that range for toRtf.
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QByteArray rtf = RtfWriter::toRtf(cursor);
    QTextDocument read;
    QVERIFY(RtfReader().read(rtf, &read));
    QTEST(textOf(read), "expected");

    // Pasting the selection back in its place leaves the document as it was.
    const QString before = textOf(document);
    // The cursor still holds the selection, and the test expects insert to replace it so that the
    // text comes back unchanged.
    QVERIFY(RtfReader().insert(rtf, cursor));
    QCOMPARE(textOf(document), before);
    QTextCursor check(&document);
    // Position 6 reads the format of character 5, the "e" inside the bold "def", so bold must
    // survive the paste.
    check.setPosition(6);
    QVERIFY(TextAttributes::of(check.charFormat(), document.defaultFont()).bold);
}

void tst_RtfWriter::failingDeviceIsReported()
{
    QTextDocument document;
    // 5000 hiragana characters produce output far beyond the device's 100 bytes.
    document.setPlainText(QString(5000, u'あ'));
    FailingDevice device(100);
    RtfWriter writer;
    // The writer must return false and pass on the device's own error string.
    QVERIFY(!writer.write(&device, &document));
    QCOMPARE(writer.errorString(), u"No space left on device"_qs);

    // The QBuffer is never opened, so writing fails; only a non-empty error string is required.
    QBuffer closed;
    QVERIFY(!writer.write(&closed, &document));
    QVERIFY(!writer.errorString().isEmpty());
}

// QTEST_MAIN provides main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(tst_RtfWriter)
#include "tst_rtfwriter.moc"
