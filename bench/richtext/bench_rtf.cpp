// Loads and saves a large Japanese RTF document and prints times, MB/s and peak memory, next to
// three yardsticks: building the same document straight through QTextCursor, Qt's own HTML
// import of the same content, and `unrtf --text` when it is installed.
//
// Then loads documents of four shapes, each beside building the same content straight through
// QTextCursor, so that what the reader adds shows apart from what the QTextDocument costs:
//   plain       ASCII text in paragraphs of about 600 characters
//   runs        short runs of plain, bold, italic and bold italic words
//   paragraphs  nothing but paragraph marks
//   fonts       a font table of many fonts, each used once, beside the same text in one font
//
// Usage: bench_rtf [--large] [--shape NAME]... [MEGABYTES [FOLDER]]
//   MEGABYTES  size of the Japanese document (default 10)
//   FOLDER     keeps the files made
//   --large    the shapes at full size: 200 MB of plain text, 200 MB of runs, 5,000,000
//              paragraph marks and 100,000 fonts (by default 20 MB, 20 MB, 500,000 and 20,000)
//   --shape    runs only the named parts: japanese, plain, runs, paragraphs, fonts
// Each measurement runs in a child process of its own, so that its peak memory is its own.

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

long statusKilobytes(const char *field)
{
    QFile status(u"/proc/self/status"_qs);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long peakKilobytes()
{
    const long peak = statusKilobytes("VmHWM:");
    if (peak > 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Resident memory just before the measured step; the peak above it is what the step needed.
long baseKilobytes = 0;

void noteBase()
{
    baseKilobytes = statusKilobytes("VmRSS:");
}

struct Run
{
    QString text;
    QTextCharFormat format;
};

struct Paragraph
{
    Qt::Alignment alignment;
    std::vector<Run> runs;
};

// The content: paragraphs of Japanese words with a format change every few words.
std::vector<Paragraph> content(int paragraphs)
{
    static const char16_t *const words[] = {u"株式",       u"売買",
                                            u"手数料",     u"消費税",
                                            u"譲渡益",     u"の",
                                            u"を",         u"は",
                                            u"が",         u"で",
                                            u"計算します", u"外貨預金",
                                            u"為替",       u"レート",
                                            u"利息",       u"源泉分離課税",
                                            u"ｺﾋﾟｰ",       u"2024年",
                                            u"1,000円",    u"TTS",
                                            u"損益",       u"シミュレーション",
                                            u"。",         u"、",
                                            u"表示",       u"構造",
                                            u"予定",       u"ソフト",
                                            u"能力",       u"Kanelogica",
                                            u"（注）",     u"※"};
    static const char16_t *const fonts[]
        = {u"ＭＳ 明朝", u"ＭＳ ゴシック", u"Times New Roman", u"Arial"};
    static const QColor colours[]
        = {QColor(), QColor(Qt::red), QColor(0, 0, 160), QColor(0, 128, 0)};
    std::mt19937 random(20240601);
    std::vector<Paragraph> result(static_cast<size_t>(paragraphs));
    for (int p = 0; p < paragraphs; ++p) {
        Paragraph &paragraph = result[size_t(p)];
        paragraph.alignment = p % 7 == 0    ? Qt::AlignHCenter
                              : p % 11 == 0 ? Qt::AlignRight
                                            : Qt::AlignLeft;
        const int runs = 4 + int(random() % 8);
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat format;
            format.setFontFamilies({QString::fromUtf16(fonts[random() % 4])});
            format.setFontPointSize(9 + 1.5 * double(random() % 6));
            const unsigned style = random() % 8;
            format.setFontWeight(style & 1 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(style & 2);
            format.setFontUnderline(style & 4);
            const QColor &colour = colours[random() % 4];
            if (colour.isValid())
                format.setForeground(colour);
            QString text;
            const int count = 2 + int(random() % 4);
            for (int w = 0; w < count; ++w)
                text += QString::fromUtf16(words[random() % (sizeof words / sizeof *words)]);
            if (r % 5 == 4)
                text += QLatin1Char('\t');
            paragraph.runs.push_back({text, format});
        }
    }
    return result;
}

// Builds the document straight through a cursor: the cost of making the document at all. As
// in QTextDocument's own loaders and in the reader, the building records nothing to undo.
void build(QTextDocument &document, const std::vector<Paragraph> &paragraphs)
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph &paragraph : paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(paragraph.alignment);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const Run &run : paragraph.runs)
            cursor.insertText(run.text, run.format);
    }
    cursor.endEditBlock();
}

// The processor time of the process: on a machine busy with other work it varies less than
// the time on the clock, which is given beside it.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double cpuStart = 0;
double bestCpu = 1e9;

void report(const char *what, double seconds, qint64 bytes, int characters)
{
    std::printf("%-32s %7.3f s %7.3f s CPU %7.1f MB/s %5ld MB peak, %4ld MB above the start  "
                "(%d chars)\n",
                what, seconds, bestCpu, bytes / 1e6 / bestCpu, peakKilobytes() / 1024,
                (peakKilobytes() - baseKilobytes) / 1024, characters);
    std::fflush(stdout);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Each measurement is the best of three runs, since the machine may be busy with other work.
constexpr int Runs = 3;

// The sizes of the shapes: a normal run stays short, --large gives the full sizes.
struct ShapeSizes
{
    qint64 plainBytes;
    qint64 runsBytes;
    int paragraphs;
    int fonts;
};

constexpr ShapeSizes NormalSizes{20'000'000, 20'000'000, 500'000, 20'000};
constexpr ShapeSizes LargeSizes{200'000'000, 200'000'000, 5'000'000, 100'000};

enum Style { Bold = 1, Italic = 2 };

QByteArray fontName(int number)
{
    return "Font " + QByteArray::number(number);
}

// Produces one shape's content in document order: first the fonts (sink.font), then the text
// (sink.text with a style and a font number) and the paragraph marks (sink.paragraph). Both the
// RTF maker and direct insertion follow the same calls, so both make the same document.
template<typename Sink>
void produce(const QString &shape, qint64 size, Sink &sink)
{
    static const char *const words[]
        = {"stock",    "price",   "yen",     "commission", "tax", "deposit", "rate",
           "interest", "profit",  "loss",    "the",        "of",  "and",     "is",
           "a",        "2024",    "1,000",   "TTS",        "TTB", "margin",  "order",
           "settle",   "account", "balance", "(note)"};
    constexpr int wordCount = int(sizeof words / sizeof *words);
    std::mt19937 random(20240601);
    const auto word = [&] {
        return QByteArray(words[random() % wordCount]);
    };

    if (shape == u"fonts"_qs || shape == u"onefont"_qs) {
        const int fonts = int(size);
        const bool many = shape == u"fonts"_qs;
        for (int f = 0; f < (many ? fonts : 1); ++f)
            sink.font(f);
        sink.body();
        for (int f = 0; f < fonts; ++f) {
            sink.text(word() + ' ', 0, many ? f : 0);
            if (f % 10 == 9)
                sink.paragraph();
        }
        sink.paragraph();
        return;
    }
    sink.font(0);
    sink.body();
    if (shape == u"paragraphs"_qs) {
        for (qint64 p = 0; p < size; ++p)
            sink.paragraph();
        return;
    }
    const bool runs = shape == u"runs"_qs;
    qint64 produced = 0;
    QByteArray text;
    while (produced < size) {
        if (runs) {
            for (int r = 0; r < 12; ++r) {
                text.clear();
                const int count = 1 + int(random() % 4);
                for (int w = 0; w < count; ++w)
                    text += word() + ' ';
                sink.text(text, int(random() % 4), 0);
                produced += text.size() + 3; // a style word now and then
            }
        } else {
            text.clear();
            while (text.size() < 600)
                text += word() + ' ';
            sink.text(text, 0, 0);
            produced += text.size();
        }
        sink.paragraph();
        produced += 5;
    }
}

// Writes a shape as RTF, with the control words a word processor would write for it.
class RtfSink
{
public:
    RtfSink() { m_rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"; }
    void font(int number)
    {
        m_rtf += "{\\f" + QByteArray::number(number) + "\\fnil " + fontName(number) + ";}";
    }
    void body() { m_rtf += "}\n\\pard\\plain\\f0\\fs24 "; }
    void text(const QByteArray &text, int style, int font)
    {
        bool word = false;
        if (font != m_font) {
            m_rtf += "\\f" + QByteArray::number(font);
            m_font = font;
            word = true;
        }
        if ((style & Bold) != (m_style & Bold)) {
            m_rtf += style & Bold ? "\\b" : "\\b0";
            word = true;
        }
        if ((style & Italic) != (m_style & Italic)) {
            m_rtf += style & Italic ? "\\i" : "\\i0";
            word = true;
        }
        m_style = style;
        if (word)
            m_rtf += ' ';
        m_rtf += text;
    }
    void paragraph() { m_rtf += "\\par\n"; }
    QByteArray finish() { return m_rtf + '}'; }

private:
    QByteArray m_rtf;
    int m_font = 0;
    int m_style = 0;
};

// Builds a shape straight through a cursor, with character formats like those the reader makes,
// each made once and reused. With the key, each format also holds its font name as the reader
// stores it to keep QTextDocument's format table from comparing formats that differ only in font.
class CursorSink
{
public:
    CursorSink(QTextDocument &document, bool fontNameKey)
        : m_cursor(&document)
        , m_fontNameKey(fontNameKey)
    {
        document.setUndoRedoEnabled(false); // as in QTextDocument's own loaders
        m_cursor.beginEditBlock();
        m_block.setAlignment(Qt::AlignLeft);
    }
    ~CursorSink() { m_cursor.endEditBlock(); }
    void font(int number) { m_names.push_back(QString::fromLatin1(fontName(number))); }
    void body() {}
    void text(const QByteArray &text, int style, int font)
    {
        startParagraph();
        m_cursor.insertText(QString::fromLatin1(text), format(font, style));
    }
    // As in the reader, the last paragraph mark closes the last paragraph.
    void paragraph()
    {
        startParagraph();
        m_pending = true;
    }

private:
    // Each format is made when first used and then reused, as the reader does.
    const QTextCharFormat &format(int font, int style)
    {
        QTextCharFormat &format = m_formats[{font, style}];
        if (!format.hasProperty(QTextFormat::FontPointSize)) {
            const QString &name = m_names[size_t(font)];
            format.setFontFamilies({name});
            if (m_fontNameKey)
                format.setProperty(RtfReader::FontNameKey, name);
            format.setFontPointSize(12);
            format.setFontWeight(style & Bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(style & Italic);
            format.setFontUnderline(false);
            format.setFontStrikeOut(false);
        }
        return format;
    }

    void startParagraph()
    {
        if (m_pending)
            m_cursor.insertBlock(m_block);
        m_pending = false;
    }

    QTextCursor m_cursor;
    bool m_fontNameKey;
    bool m_pending = false;
    QTextBlockFormat m_block;
    std::vector<QString> m_names;
    QHash<std::pair<int, int>, QTextCharFormat> m_formats;
};

int child(const QString &mode, const QString &path, qint64 count)
{
    const int paragraphs = int(count);
    QElapsedTimer timer;
    double best = 1e9;
    int characters = 0;
    if (mode == u"direct"_qs) {
        const std::vector<Paragraph> paragraphList = content(paragraphs);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            cpuStart = cpuSeconds();
            build(document, paragraphList);
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            characters = document.characterCount();
        }
        report("direct QTextCursor insertion", best, QFileInfo(path).size(), characters);
    } else if (mode == u"load"_qs) {
        const QByteArray data = readAll(path);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            cpuStart = cpuSeconds();
            if (!RtfReader().read(data, &document))
                return 1;
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            characters = document.characterCount();
        }
        report("RTF load (RtfReader)", best, data.size(), characters);
    } else if (mode == u"load-sjis"_qs) {
        const QByteArray data = readAll(path);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            cpuStart = cpuSeconds();
            if (!RtfReader().read(data, &document))
                return 1;
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            characters = document.characterCount();
        }
        report("RTF load, Shift-JIS bytes only", best, data.size(), characters);
    } else if (mode == u"save"_qs) {
        QTextDocument document;
        RtfReader().read(readAll(path), &document);
        noteBase();
        qint64 size = 0;
        for (int run = 0; run < Runs; ++run) {
            QFile out(path + u".saved"_qs);
            out.open(QIODevice::WriteOnly);
            timer.start();
            cpuStart = cpuSeconds();
            if (!RtfWriter().write(&out, &document))
                return 1;
            out.close();
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            size = out.size();
        }
        report("RTF save to a file (RtfWriter)", best, size, document.characterCount());
    } else if (mode.startsWith(u"shape-"_qs)) {
        // mode: shape-load-NAME, shape-direct-NAME or shape-keyed-NAME; count is the shape's
        // size. The large shapes take seconds each: one run is enough.
        const QString how = mode.section(u'-', 1, 1);
        const QString shape = mode.section(u'-', 2);
        const qint64 size = count;
        const int runs = QFileInfo(path).size() > 50'000'000 ? 1 : Runs;
        const QByteArray data = how == u"load"_qs ? readAll(path) : QByteArray();
        noteBase();
        for (int run = 0; run < runs; ++run) {
            QTextDocument document;
            timer.start();
            cpuStart = cpuSeconds();
            if (how == u"load"_qs) {
                if (!RtfReader().read(data, &document))
                    return 1;
            } else {
                CursorSink sink(document, how == u"keyed"_qs);
                produce(shape, size, sink);
            }
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            characters = document.characterCount();
        }
        const char *what = how == u"load"_qs    ? "  RTF load (RtfReader)"
                           : how == u"keyed"_qs ? "  direct, formats keyed by font"
                                                : "  direct QTextCursor insertion";
        report(what, best, QFileInfo(path).size(), characters);
    } else if (mode == u"html"_qs) {
        const QString html = QString::fromUtf8(readAll(path));
        noteBase();
        for (int run = 0; run < 2; ++run) {
            QTextDocument document;
            timer.start();
            cpuStart = cpuSeconds();
            document.setHtml(html);
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            bestCpu = qMin(bestCpu, cpuSeconds() - cpuStart);
            characters = document.characterCount();
        }
        report("Qt's QTextDocument::setHtml", best, html.toUtf8().size(), characters);
    }
    return 0;
}

// Runs one measurement; one that takes longer than the time limit is stopped and said so.
void runChild(const QStringList &arguments, int limitSeconds = -1)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(limitSeconds > 0 ? limitSeconds * 1000 : -1)) {
        process.kill();
        process.waitForFinished(-1);
        std::printf("  %-30s did not finish in %d s, stopped\n",
                    arguments.at(1).contains(u"keyed"_qs) ? "direct, formats keyed by font"
                                                          : "direct QTextCursor insertion",
                    limitSeconds);
    }
    std::fputs(process.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}

void japanese(double megabytes, const QDir &dir)
{
    const QString rtfPath = dir.filePath(u"bench.rtf"_qs);
    const QString htmlPath = dir.filePath(u"bench.html"_qs);

    // Find the number of paragraphs that gives the size asked for.
    int paragraphs = 1000;
    QByteArray rtf;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTextDocument document;
        build(document, content(paragraphs));
        rtf = RtfWriter::toRtf(&document);
        const double size = rtf.size() / 1e6;
        if (size > megabytes * 0.95 && size < megabytes * 1.05)
            break;
        paragraphs = int(paragraphs * megabytes / size) + 1;
    }
    QTextDocument document;
    build(document, content(paragraphs));
    rtf = RtfWriter::toRtf(&document);
    QFile rtfFile(rtfPath);
    rtfFile.open(QIODevice::WriteOnly);
    rtfFile.write(rtf);
    rtfFile.close();
    // The same file as older programs write it: Japanese as Shift-JIS bytes, without \uN.
    const QString sjisPath = dir.filePath(u"bench-sjis.rtf"_qs);
    QByteArray sjis;
    sjis.reserve(rtf.size());
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == 'u' && i + 2 < rtf.size()
            && (rtf[i + 2] == '-' || (rtf[i + 2] >= '0' && rtf[i + 2] <= '9'))) {
            i += 2;
            while (i < rtf.size() && (rtf[i] == '-' || (rtf[i] >= '0' && rtf[i] <= '9')))
                ++i;
            --i;
            continue;
        }
        sjis.append(rtf[i]);
    }
    QFile sjisFile(sjisPath);
    sjisFile.open(QIODevice::WriteOnly);
    sjisFile.write(sjis);
    sjisFile.close();
    QFile htmlFile(htmlPath);
    htmlFile.open(QIODevice::WriteOnly);
    htmlFile.write(document.toHtml().toUtf8());
    htmlFile.close();
    std::printf("Document: %d paragraphs, %d characters; RTF %.1f MB, HTML %.1f MB\n\n", paragraphs,
                document.characterCount(), rtf.size() / 1e6, htmlFile.size() / 1e6);
    std::fflush(stdout);

    const QString count = QString::number(paragraphs);
    runChild({u"--child"_qs, u"direct"_qs, rtfPath, count});
    runChild({u"--child"_qs, u"load"_qs, rtfPath, count});
    runChild({u"--child"_qs, u"load-sjis"_qs, sjisPath, count});
    runChild({u"--child"_qs, u"save"_qs, rtfPath, count});
    runChild({u"--child"_qs, u"html"_qs, htmlPath, count});

    const QString unrtf = QStandardPaths::findExecutable(u"unrtf"_qs);
    if (unrtf.isEmpty()) {
        std::printf("%-32s not installed, skipped\n", "unrtf --text");
    } else {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(unrtf, {u"--text"_qs, rtfPath});
        process.waitForFinished(-1);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%-32s %7.3f s %7.1f MB/s  (the whole process)\n", "unrtf --text", seconds,
                    rtf.size() / 1e6 / seconds);
    }
}

// Writes the shape's RTF file, then measures the reader and direct insertion of it.
void shape(const QString &name, qint64 size, const char *description, const QDir &dir, bool keep,
           int directLimitSeconds, bool keyed)
{
    const QString path = dir.filePath(u"shape-"_qs + name + u".rtf"_qs);
    {
        RtfSink sink;
        produce(name, size, sink);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(sink.finish());
    }
    std::printf("\n%s: RTF %.1f MB\n", description, QFileInfo(path).size() / 1e6);
    std::fflush(stdout);
    const QString count = QString::number(size);
    runChild({u"--child"_qs, u"shape-direct-"_qs + name, path, count}, directLimitSeconds);
    if (keyed)
        runChild({u"--child"_qs, u"shape-keyed-"_qs + name, path, count});
    runChild({u"--child"_qs, u"shape-load-"_qs + name, path, count});
    if (!keep)
        QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == u"--child"_qs)
        return child(args.at(2), args.at(3), args.at(4).toLongLong());

    bool large = false;
    int fonts = 0;
    QStringList parts;
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--large"_qs)
            large = true;
        else if (args.at(i) == u"--fonts"_qs && i + 1 < args.size())
            fonts = args.at(++i).toInt();
        else if (args.at(i) == u"--shape"_qs && i + 1 < args.size())
            parts.append(args.at(++i));
        else
            positional.append(args.at(i));
    }
    if (parts.isEmpty())
        parts = QStringList{u"japanese"_qs, u"plain"_qs, u"runs"_qs, u"paragraphs"_qs, u"fonts"_qs};
    ShapeSizes sizes = large ? LargeSizes : NormalSizes;
    if (fonts > 0)
        sizes.fonts = fonts;
    const double megabytes = !positional.isEmpty() ? positional.at(0).toDouble() : 10.0;
    QTemporaryDir temporary;
    const QDir dir(positional.size() > 1 ? positional.at(1) : temporary.path());
    const bool keep = positional.size() > 1;

    if (parts.contains(u"japanese"_qs))
        japanese(megabytes, dir);
    if (parts.contains(u"plain"_qs))
        shape(u"plain"_qs, sizes.plainBytes, "Plain text", dir, keep, -1, false);
    if (parts.contains(u"runs"_qs))
        shape(u"runs"_qs, sizes.runsBytes, "Bold and italic runs", dir, keep, -1, false);
    if (parts.contains(u"paragraphs"_qs)) {
        const QByteArray title = QByteArray::number(sizes.paragraphs) + " paragraph marks";
        shape(u"paragraphs"_qs, sizes.paragraphs, title.constData(), dir, keep, -1, false);
    }
    if (parts.contains(u"fonts"_qs)) {
        // Direct insertion with plain formats slows down with the square of the number of fonts;
        // past the limit it is stopped.
        const QByteArray many = QByteArray::number(sizes.fonts) + " fonts, each used once";
        shape(u"fonts"_qs, sizes.fonts, many.constData(), dir, keep, large ? 120 : 60, true);
        const QByteArray one = "The same text in one font";
        shape(u"onefont"_qs, sizes.fonts, one.constData(), dir, keep, -1, false);
    }
    return 0;
}
