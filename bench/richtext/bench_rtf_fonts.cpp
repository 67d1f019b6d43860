// What a font costs the RTF reader: loads, in one run, a document whose words each use a font of
// their own from a large font table, and the same document with every word in its first font,
// and prints the median time of each and their ratio. Both documents hold the same table, the
// same words and the same paragraphs; only the font of each word differs, so the ratio is what
// the reader and the QTextDocument spend on the fonts in use. The same text with a table of one
// font shows what reading the table costs, and the same formats inserted straight through a
// QTextCursor show what the QTextDocument alone spends on them.
//
// Usage: bench_rtf_fonts [FONTS [ROUNDS]]
//   FONTS   number of fonts and of words (default 100000)
//   ROUNDS  loads of each document, taken in turn, of which the median counts (default 7)
// Processor time is given beside the time on the clock: on a machine busy with other work it
// varies less.

#include "richtext/rtfreader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

enum class Body { OwnFonts, OneFont };

std::vector<QByteArray> words(int count)
{
    static const char *const list[]
        = {"stock",    "price",   "yen",     "commission", "tax", "deposit", "rate",
           "interest", "profit",  "loss",    "the",        "of",  "and",     "is",
           "a",        "2024",    "1,000",   "TTS",        "TTB", "margin",  "order",
           "settle",   "account", "balance", "(note)"};
    constexpr int listSize = int(sizeof list / sizeof *list);
    std::mt19937 random(20240601);
    std::vector<QByteArray> result;
    result.reserve(size_t(count));
    for (int w = 0; w < count; ++w)
        result.emplace_back(list[random() % listSize]);
    return result;
}

QByteArray fontName(int number)
{
    return "Font " + QByteArray::number(number);
}

// The RTF of the words in paragraphs of ten, each word in its own font or all in font 0; the
// font table names `tableFonts` fonts.
QByteArray document(const std::vector<QByteArray> &text, int tableFonts, Body body)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int f = 0; f < tableFonts; ++f)
        rtf += "{\\f" + QByteArray::number(f) + "\\fnil " + fontName(f) + ";}";
    rtf += "}\n\\pard\\plain\\f0\\fs24 ";
    for (int w = 0; w < int(text.size()); ++w) {
        if (body == Body::OwnFonts && w > 0)
            rtf += "\\f" + QByteArray::number(w) + ' ';
        rtf += text[size_t(w)] + ' ';
        if (w % 10 == 9)
            rtf += "\\par\n";
    }
    rtf += "\\par\n}";
    return rtf;
}

// The same document built straight through a cursor, with the formats the reader makes: each
// made once, each run of one format inserted in one piece.
void insertDirectly(const std::vector<QByteArray> &text, Body body, QTextDocument &document)
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextCharFormat base;
    base.setFontPointSize(12);
    base.setFontWeight(QFont::Normal);
    base.setFontItalic(false);
    base.setFontUnderline(false);
    base.setFontStrikeOut(false);
    const auto format = [&base](int font) {
        const QString name = QString::fromLatin1(fontName(font));
        QTextCharFormat format = base;
        format.setFontFamilies({name});
        format.setProperty(RtfReader::FontNameKey, name);
        return format;
    };
    const QTextCharFormat oneFont = format(0);
    QTextBlockFormat paragraph; // as the reader makes it after \par
    paragraph.setAlignment(Qt::AlignLeft);
    QString run;
    for (int w = 0; w < int(text.size()); ++w) {
        run += QString::fromLatin1(text[size_t(w)]) + u' ';
        if (body == Body::OwnFonts) {
            cursor.insertText(run, format(w));
            run.clear();
        }
        if (w % 10 == 9) {
            if (!run.isEmpty())
                cursor.insertText(run, oneFont);
            run.clear();
            cursor.insertBlock(paragraph);
        }
    }
    if (!run.isEmpty())
        cursor.insertText(run, oneFont);
    cursor.endEditBlock();
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Times
{
    std::vector<double> clock;
    std::vector<double> cpu;
    int characters = 0;
    int formats = 0;
};

void measure(const std::function<void(QTextDocument &)> &make, Times &times)
{
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    make(document);
    times.cpu.push_back(cpuSeconds() - cpuStart);
    times.clock.push_back(timer.nsecsElapsed() / 1e9);
    times.characters = document.characterCount();
    times.formats = int(document.allFormats().size());
}

void load(const QByteArray &rtf, Times &times)
{
    measure(
        [&rtf](QTextDocument &document) {
            if (!RtfReader().read(rtf, &document)) {
                std::fprintf(stderr, "the document was not read\n");
                std::exit(1);
            }
        },
        times);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void print(const char *what, const Times &times)
{
    std::printf("%-46s %8.1f ms %8.1f ms CPU  (%d chars, %d formats)\n", what,
                median(times.clock) * 1e3, median(times.cpu) * 1e3, times.characters,
                times.formats);
}

void printRatio(const char *what, const Times &times, const Times &anchor)
{
    std::printf("%-46s %8.2f    %8.2f\n", what, median(times.clock) / median(anchor.clock),
                median(times.cpu) / median(anchor.cpu));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int fonts = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 100'000;
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 7;

    const std::vector<QByteArray> text = words(fonts);
    const QByteArray ownFonts = document(text, fonts, Body::OwnFonts);
    const QByteArray oneFont = document(text, fonts, Body::OneFont);
    const QByteArray smallTable = document(text, 1, Body::OneFont);
    std::printf("%d words; RTF %.1f MB with a font for each word, %.1f MB in one font, %.1f MB "
                "with a table of one font; median of %d rounds\n\n",
                fonts, ownFonts.size() / 1e6, oneFont.size() / 1e6, smallTable.size() / 1e6,
                rounds);

    // The measurements take turns, so that a busy spell of the machine falls on all of them.
    Times own, one, small, directOwn, directOne;
    for (int round = 0; round < rounds; ++round) {
        load(ownFonts, own);
        load(oneFont, one);
        load(smallTable, small);
        measure([&text](QTextDocument &d) { insertDirectly(text, Body::OwnFonts, d); }, directOwn);
        measure([&text](QTextDocument &d) { insertDirectly(text, Body::OneFont, d); }, directOne);
    }

    print("RTF load, each word in a font of its own", own);
    print("RTF load, every word in one font (anchor)", one);
    print("RTF load, one font, a table of one font", small);
    print("direct insertion, a font for each word", directOwn);
    print("direct insertion, one font", directOne);
    std::printf("\n%-46s %8s    %8s\n", "ratio", "clock", "CPU");
    printRatio("own fonts / one font (the anchor)", own, one);
    printRatio("own fonts / one font, a table of one font", own, small);
    printRatio("direct insertion: own fonts / one font", directOwn, directOne);
    printRatio("RTF load / direct insertion, own fonts", own, directOwn);
    return 0;
}
