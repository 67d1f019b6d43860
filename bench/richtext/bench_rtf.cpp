// Loads and saves a large Japanese RTF document and prints times, MB/s and peak memory, next to
// three yardsticks: building the same document straight through QTextCursor, Qt's own HTML
// import of the same content, and `unrtf --text` when it is installed.
//
// Usage: bench_rtf [MEGABYTES [FOLDER]]   (default 10 MB; FOLDER keeps the files made)
// Each measurement runs in a child process of its own, so that its peak memory is its own.

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/resource.h>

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

// Builds the document straight through a cursor: the cost of making the document at all.
void build(QTextDocument &document, const std::vector<Paragraph> &paragraphs)
{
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

void report(const char *what, double seconds, qint64 bytes, int characters)
{
    std::printf("%-32s %7.3f s %7.1f MB/s %5ld MB peak, %4ld MB above the start  (%d chars)\n",
                what, seconds, bytes / 1e6 / seconds, peakKilobytes() / 1024,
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

int child(const QString &mode, const QString &path, int paragraphs)
{
    QElapsedTimer timer;
    double best = 1e9;
    int characters = 0;
    if (mode == u"direct"_qs) {
        const std::vector<Paragraph> paragraphList = content(paragraphs);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            build(document, paragraphList);
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            characters = document.characterCount();
        }
        report("direct QTextCursor insertion", best, QFileInfo(path).size(), characters);
    } else if (mode == u"load"_qs) {
        const QByteArray data = readAll(path);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            if (!RtfReader().read(data, &document))
                return 1;
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            characters = document.characterCount();
        }
        report("RTF load (RtfReader)", best, data.size(), characters);
    } else if (mode == u"load-sjis"_qs) {
        const QByteArray data = readAll(path);
        noteBase();
        for (int run = 0; run < Runs; ++run) {
            QTextDocument document;
            timer.start();
            if (!RtfReader().read(data, &document))
                return 1;
            best = qMin(best, timer.nsecsElapsed() / 1e9);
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
            if (!RtfWriter().write(&out, &document))
                return 1;
            out.close();
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            size = out.size();
        }
        report("RTF save to a file (RtfWriter)", best, size, document.characterCount());
    } else if (mode == u"html"_qs) {
        const QString html = QString::fromUtf8(readAll(path));
        noteBase();
        for (int run = 0; run < 2; ++run) {
            QTextDocument document;
            timer.start();
            document.setHtml(html);
            best = qMin(best, timer.nsecsElapsed() / 1e9);
            characters = document.characterCount();
        }
        report("Qt's QTextDocument::setHtml", best, html.toUtf8().size(), characters);
    }
    return 0;
}

double runChild(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    std::fputs(process.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args.at(1) == u"--child"_qs)
        return child(args.at(2), args.at(3), args.at(4).toInt());

    const double megabytes = args.size() > 1 ? args.at(1).toDouble() : 10.0;
    QTemporaryDir temporary;
    const QDir dir(args.size() > 2 ? args.at(2) : temporary.path());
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
    return 0;
}
