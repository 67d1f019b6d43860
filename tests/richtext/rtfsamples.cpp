// A helper of scripts/check-rtf-libreoffice, not a test: writes sample documents with the RTF
// writer, and compares what other programs made of them with what was written.
//
//   rtfsamples write FOLDER          writes the samples as FOLDER/<name>.rtf
//   rtfsamples text FILE.rtf FILE.txt  the RTF's words and the UTF-8 text's words agree
//   rtfsamples compare A.rtf B.rtf   text, alignment and character formats agree
//
// Exit code 0 when everything agrees, 1 otherwise (differences go to standard output).

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textattributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <functional>

namespace {

// One stretch of text in a single character format; an invalid colour means no foreground is set,
// which leaves the automatic colour.
struct Run
{
    QString text;
    QString family;
    double points;
    bool bold, italic, underline, strike;
    QColor colour;
};

// Starts a paragraph with the given alignment and appends the runs in order. The first call finds
// the document's single empty block (position 0, length 1 counting its end mark) and formats it
// instead of inserting another, so no empty paragraph leads the document.
void paragraph(QTextCursor &cursor, Qt::Alignment alignment, const QList<Run> &runs)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (cursor.position() == 0 && cursor.block().length() == 1)
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block);
    for (const Run &run : runs) {
        QTextCharFormat format;
        // Every property except colour is set explicitly, including the false ones, so a run's
        // format does not depend on the document's default font.
        format.setFontFamilies({run.family});
        format.setFontPointSize(run.points);
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(run.underline);
        format.setFontStrikeOut(run.strike);
        if (run.colour.isValid())
            format.setForeground(run.colour);
        cursor.insertText(run.text, format);
    }
}

// Two of the families have full-width names; the Latin one also serves as each document's default
// font in write mode.
const QString mincho = u"ＭＳ 明朝"_qs;
const QString gothic = u"ＭＳ ゴシック"_qs;
const QString times = u"Times New Roman"_qs;

// Character formats one at a time, then centred, right and justified paragraphs, colours with
// different sizes, and combined formats in Latin text that also carries Japanese.
void formats(QTextDocument &d)
{
    QTextCursor c(&d);
    paragraph(c, Qt::AlignLeft,
              {{u"普通の文章、"_qs, mincho, 10.5, false, false, false, false, {}},
               {u"太字"_qs, mincho, 10.5, true, false, false, false, {}},
               {u"、"_qs, mincho, 10.5, false, false, false, false, {}},
               {u"斜体"_qs, mincho, 10.5, false, true, false, false, {}},
               {u"、"_qs, mincho, 10.5, false, false, false, false, {}},
               {u"下線"_qs, mincho, 10.5, false, false, true, false, {}},
               {u"、"_qs, mincho, 10.5, false, false, false, false, {}},
               {u"取消線"_qs, mincho, 10.5, false, false, false, true, {}},
               {u"。"_qs, mincho, 10.5, false, false, false, false, {}}});
    paragraph(c, Qt::AlignHCenter,
              {{u"中央揃えの見出し"_qs, gothic, 16, true, false, false, false, QColor(0, 0, 160)}});
    paragraph(c, Qt::AlignRight,
              {{u"右揃え 2024年6月1日"_qs, mincho, 9, false, false, false, false, {}}});
    paragraph(c, Qt::AlignLeft,
              {{u"赤い文字"_qs, gothic, 12, false, false, false, false, QColor(255, 0, 0)},
               {u"と"_qs, gothic, 12, false, false, false, false, {}},
               {u"緑の大きな文字"_qs, gothic, 24, false, false, false, false, QColor(0, 128, 0)}});
    paragraph(c, Qt::AlignJustify,
              {{u"Latin text in Times, "_qs, times, 12, false, false, false, false, {}},
               {u"bold italic underlined"_qs, times, 12, true, true, true, false, {}},
               {u", then 日本語 in the same font."_qs, times, 12, false, false, false, false, {}}});
}

// Tabs, U+2028 line separators inside one paragraph, and an empty paragraph between two others.
void breaks(QTextDocument &d)
{
    QTextCursor c(&d);
    paragraph(c, Qt::AlignLeft,
              {{u"項目\t金額\t備考"_qs, mincho, 10.5, false, false, false, false, {}}});
    paragraph(c, Qt::AlignLeft,
              {{u"株式\t1,000円\t手数料込み"_qs, mincho, 10.5, false, false, false, false, {}}});
    paragraph(c, Qt::AlignLeft,
              {{u"一行目\u2028二行目（改行）\u2028三行目"_qs,
                mincho,
                10.5,
                false,
                false,
                false,
                false,
                {}}});
    // An empty run list leaves an empty paragraph.
    paragraph(c, Qt::AlignLeft, {});
    paragraph(c, Qt::AlignLeft,
              {{u"空の段落の後"_qs, mincho, 10.5, false, false, false, false, {}}});
}

// Half-width katakana, text next to literal braces and backslashes (which RTF uses as syntax),
// full-width forms and symbols, and characters outside the Basic Multilingual Plane.
void characters(QTextDocument &d)
{
    QTextCursor c(&d);
    paragraph(c, Qt::AlignLeft,
              {{u"ｶﾀｶﾅ ｺﾋﾟｰ ﾃﾞｰﾀ"_qs, mincho, 10.5, false, false, false, false, {}}});
    paragraph(c, Qt::AlignLeft,
              {{u"表ソ構能十申暴予 捜 迎 {braces} \\backslash\\"_qs,
                mincho,
                10.5,
                false,
                false,
                false,
                false,
                {}}});
    paragraph(
        c, Qt::AlignLeft,
        {{u"￥１，０００ ¥1,000 ～ ① ㈱ 髙 﨑"_qs, mincho, 10.5, false, false, false, false, {}}});
    paragraph(c, Qt::AlignLeft,
              {{u"€ café Ω 한국어 中文简体 😀 𠮷"_qs, times, 12, false, false, false, false, {}}});
}

// Each name becomes the sample's file name, name.rtf, in write mode.
const QList<std::pair<const char *, std::function<void(QTextDocument &)>>> samples
    = {{"formats", formats}, {"breaks", breaks}, {"characters", characters}};

// Joins the block texts with newlines, so each paragraph break becomes one newline while line
// separators stay inside their block.
QString textOf(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(QLatin1Char('\n'));
}

// Line separators and no-break spaces become spaces, then simplified() collapses every run of
// whitespace, tabs and newlines included, to one space and trims the ends, so "a\tb" and "a b"
// agree.
QString words(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.simplified();
}

// Parses the whole file into document with RtfReader. On failure it prints the path with the
// file's or the reader's error and returns false.
bool load(const QString &path, QTextDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    RtfReader reader;
    if (!reader.read(file.readAll(), &document)) {
        std::printf("%s: %s\n", qPrintable(path), qPrintable(reader.errorString()));
        return false;
    }
    return true;
}

// A bold 12-point run in the automatic colour reads as the family name followed by "12pt bold
// auto"; formats that are off add nothing.
QString describe(const TextAttributes &a)
{
    return u"%1 %2pt%3%4%5%6 %7"_qs.arg(a.family)
        .arg(a.pointSize)
        .arg(a.bold ? u" bold"_qs : QString(), a.italic ? u" italic"_qs : QString(),
             a.underline ? u" underline"_qs : QString(), a.strike ? u" strike"_qs : QString(),
             a.colour.isValid() ? a.colour.name() : u"auto"_qs);
}

// Returns 0 only when both files load, their texts match once trimmed, and they agree in alignment
// and in character format at every compared position; otherwise 1. A text difference returns at
// once, because the positions would no longer line up.
int compare(const QString &a, const QString &b)
{
    QTextDocument first, second;
    if (!load(a, first) || !load(b, second))
        return 1;
    int problems = 0;
    const QString ta = textOf(first).trimmed();
    const QString tb = textOf(second).trimmed();
    if (ta != tb) {
        std::printf("text differs:\n  %s\n  %s\n", qPrintable(ta), qPrintable(tb));
        return 1;
    }
    for (QTextBlock x = first.begin(), y = second.begin(); x.isValid() && y.isValid();
         x = x.next(), y = y.next()) {
        const auto code = [](const QTextBlock &block) {
            const Qt::Alignment al = block.blockFormat().alignment();
            // Alignment is reduced to 0 left, 1 right, 2 centre and 3 justify, with the bits
            // tested in that order; anything else, including no alignment, counts as left.
            return (al & Qt::AlignRight)     ? 1
                   : (al & Qt::AlignHCenter) ? 2
                   : (al & Qt::AlignJustify) ? 3
                                             : 0;
        };
        // Empty blocks (length 1, only the end mark) are skipped, since an empty paragraph shows
        // no alignment.
        if (x.length() > 1 && code(x) != code(y)) {
            std::printf("alignment of \"%s\": %d, %d\n", qPrintable(x.text()), code(x), code(y));
            ++problems;
        }
    }
    QTextCursor ca(&first), cb(&second);
    QString last;
    // The cursor at position i reports the format of character i-1. The loop stops before the
    // final mark of the shorter document.
    for (int i = 1; i < first.characterCount() - 1 && i < second.characterCount() - 1; ++i) {
        // A position right after a paragraph mark would report the block's char format rather than
        // a character's, so it is skipped.
        if (first.characterAt(i - 1) == QChar::ParagraphSeparator)
            continue;
        ca.setPosition(i);
        cb.setPosition(i);
        TextAttributes x = TextAttributes::of(ca.charFormat(), first.defaultFont());
        TextAttributes y = TextAttributes::of(cb.charFormat(), second.defaultFont());
        // Automatic and black are the same colour on paper.
        if (!x.colour.isValid())
            x.colour = Qt::black;
        if (!y.colour.isValid())
            y.colour = Qt::black;
        if (!(x == y)) {
            const QString line = u"at %1 (%2): %3 | %4"_qs.arg(i)
                                     .arg(first.characterAt(i - 1))
                                     .arg(describe(x), describe(y));
            // Consecutive positions with the same pair of descriptions print once, though each
            // still counts as a problem, so one differing run gives one line.
            if (describe(x) + describe(y) != last)
                std::printf("%s\n", qPrintable(line));
            last = describe(x) + describe(y);
            ++problems;
        }
    }
    return problems ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets this run without a display; it has to be set before
    // QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"write"_qs) {
        QDir().mkpath(args.at(2));
        for (const auto &[name, make] : samples) {
            QTextDocument document;
            // Each sample gets a fresh document whose default font is the Latin family at 12
            // points before its paragraphs are written.
            document.setDefaultFont(QFont(times, 12));
            make(document);
            QFile file(QDir(args.at(2)).filePath(QLatin1StringView(name) + u".rtf"_qs));
            // A file that cannot be opened or written ends the run with 1, and the samples written
            // before it stay in place.
            if (!file.open(QIODevice::WriteOnly) || !RtfWriter().write(&file, &document))
                return 1;
        }
        return 0;
    }
    if (args.size() == 4 && args.at(1) == u"text"_qs) {
        QTextDocument document;
        if (!load(args.at(2), document))
            return 1;
        QFile text(args.at(3));
        if (!text.open(QIODevice::ReadOnly))
            return 1;
        QString other = QString::fromUtf8(text.readAll());
        // A leading byte order mark in the other program's text is dropped before the words are
        // compared.
        if (other.startsWith(QChar(0xFEFF)))
            other.remove(0, 1);
        if (words(textOf(document)) == words(other))
            return 0;
        std::printf("ours:   %s\nother:  %s\n", qPrintable(words(textOf(document))),
                    qPrintable(words(other)));
        return 1;
    }
    if (args.size() == 4 && args.at(1) == u"compare"_qs)
        return compare(args.at(2), args.at(3));
    std::fprintf(stderr,
                 "usage: rtfsamples write FOLDER | text FILE.rtf FILE.txt | compare A.rtf B.rtf\n");
    // A usage error exits with 2, apart from 1, which means a difference was found.
    return 2;
}
