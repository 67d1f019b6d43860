// Start-up memory: the peak resident size (VmHWM) of the program from its start to its main
// window's first paint, against a bare QMainWindow measured in the same run. Each is started as
// a process of its own, three rounds taken in turn, and the medians are printed with their
// ratio. A second figure, the same bare window with the menu bar's nine Japanese titles, shows
// what drawing Japanese text alone costs (a CJK font face, FreeType, HarfBuzz). It prints
// figures; it is not a test.
//
//   bench_startup [rounds]      (3 by default; QT_QPA_PLATFORM is offscreen unless set)
//
// The program reports through its hook KANELOGICA_STARTUP_MEMORY (src/app/startupmemory.h); the
// bare window (startupprobe_bare) reports the same way. Both run with a settings store of
// their own in a temporary folder, so the user's placement and rule set play no part.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The peak resident size in kB that `program` prints, or nothing when it did not report.
std::optional<long> peakOf(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "%s did not finish\n", qPrintable(program));
        return std::nullopt;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmHWM:")) {
            bool ok = false;
            const long kb = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
            if (ok)
                return kb;
        }
    }
    std::fprintf(stderr, "%s printed no VmHWM:\n%s\n", qPrintable(program),
                 process.readAllStandardError().constData());
    return std::nullopt;
}

long median(QList<long> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(u"QT_QPA_PLATFORM"_qs))
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"KANELOGICA_STARTUP_MEMORY"_qs, u"1"_qs);
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.path());

    const QString bare = QStringLiteral(KANELOGICA_BARE_WINDOW);
    const QString program = QStringLiteral(KANELOGICA_PROGRAM);
    std::printf("platform %s, %d rounds\n",
                qPrintable(environment.value(u"QT_QPA_PLATFORM"_qs)), rounds);

    QList<long> barePeaks;
    QList<long> menuPeaks;
    QList<long> programPeaks;
    for (int round = 1; round <= rounds; ++round) {
        const std::optional<long> b = peakOf(bare, {}, environment);
        const std::optional<long> m = peakOf(bare, {u"--menus"_qs}, environment);
        const std::optional<long> p = peakOf(program, {}, environment);
        if (!b || !m || !p)
            return 1;
        barePeaks.append(*b);
        menuPeaks.append(*m);
        programPeaks.append(*p);
        std::printf("round %d: bare %ld kB, bare with menus %ld kB, kanelogica %ld kB\n", round,
                    *b, *m, *p);
    }
    const double bareMedian = median(barePeaks);
    const double menuMedian = median(menuPeaks);
    const double programMedian = median(programPeaks);
    std::printf("median peak RSS (VmHWM) from start to the main window's first paint:\n");
    std::printf("  bare QMainWindow                   %6.1f MB\n", bareMedian / 1024);
    std::printf("  bare QMainWindow, Japanese menus   %6.1f MB  (%.2f x bare)\n",
                menuMedian / 1024, menuMedian / bareMedian);
    std::printf("  kanelogica                         %6.1f MB\n", programMedian / 1024);
    std::printf("  ratio kanelogica / bare            %6.2f\n", programMedian / bareMedian);
    return 0;
}
