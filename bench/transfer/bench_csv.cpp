// Times the CSV import and the export with results of 100,000 filled records of each
// calculator table, on files made for the run in a temporary folder, against SQLite's own
// export and import of the same table (the sqlite3 shell, or SQLite's C API without it) in the
// same run: three rounds, the program and SQLite taking turns, and the median of each. Prints
// the figures, the ratios and whether a second export gives the same bytes; checks nothing
// else. Names of tables on the command line time those alone.
#include "sqliteanchor.h"

#include "store/simdatabase.h"
#include "transfer/csvexport.h"
#include "transfer/csvimport.h"
#include "csv/csvwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int records = 100000;
constexpr int rounds = 3;

// Record `i` of `table`: the worked example of a new file with its numbers varied, and a name
// that needs quoting.
QStringList record(const QString &table, int i)
{
    const QString name = u"銘柄 %1, \"第%2\""_qs.arg(i).arg(i % 7);
    const QString n = QString::number(1000 + i % 500);
    if (table == u"kokunaikabu")
        return {
            u"2026-12-13"_qs, name,      n,          u"1,000"_qs, QString::number(1200 + i % 300),
            u"1"_qs,          u"1"_qs,   u"1"_qs,    QString(),   QString(),
            QString(),        QString(), u"0.001"_qs};
    if (table == u"gaikokukabu")
        return {u"2026-12-13"_qs, u"米ドル"_qs, name,    u"110"_qs, u"10.5"_qs, n,
                u"12.25"_qs,      u"108"_qs,    u"1"_qs, QString(), QString(),  u"1"_qs,
                QString(),        QString()};
    if (table == u"teikij")
        return {name,      u"2026-12-13"_qs, n + u"000"_qs,
                u"0.5"_qs, u"12"_qs,         QString::number(i % 2 * 6)};
    return {name,     u"2026-12-13"_qs,           u"米ドル"_qs, n + u"000"_qs, u"125"_qs, u"4"_qs,
            u"12"_qs, QString::number(i % 2 * 6), u"123"_qs};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double median(std::array<double, rounds> values)
{
    std::sort(values.begin(), values.end());
    return values[rounds / 2];
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// A new database file holding `table` with no rows.
QString emptyDatabase(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QString error;
    SimDatabase::create(path, &error, 0);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%d records a table, medians of %d rounds; the yardstick is the %s\n", records,
                rounds, qPrintable(SqliteAnchor::name()));
    std::printf("%-12s %9s %9s %7s %9s %9s %7s %7s %6s\n", "table", "import s", "SQLite s", "ratio",
                "export s", "SQLite s", "ratio", "CSV MB", "same");
    // The tables named on the command line, or all four.
    const QStringList only = app.arguments().mid(1);
    for (const SimDatabase::Table &table : SimDatabase::tables()) {
        if (!only.isEmpty() && !only.contains(table.name))
            continue;
        QByteArray csv = CsvWriter::byteOrderMark();
        CsvWriter::appendRow(csv, table.columns);
        for (int i = 0; i < records; ++i)
            CsvWriter::appendRow(csv, record(table.name, i));
        const QString input = dir.filePath(table.name + u"-in.csv"_qs);
        {
            QFile file(input);
            file.open(QIODevice::WriteOnly);
            file.write(csv);
        }

        std::array<double, rounds> imports{};
        std::array<double, rounds> exports{};
        std::array<double, rounds> anchorImports{};
        std::array<double, rounds> anchorExports{};
        const QString database = dir.filePath(table.name + u".db"_qs);
        const QString output = dir.filePath(table.name + u"-out.csv"_qs);
        for (int round = 0; round < rounds; ++round) {
            emptyDatabase(dir, table.name + u".db"_qs);
            QElapsedTimer timer;
            timer.start();
            const CsvImport::Outcome outcome = CsvImport::importFile(
                database, table.name, input, SimDatabase::Placement::EmptyRecordsFirst);
            imports[round] = seconds(timer);
            if (!outcome.ok || outcome.appended != records) {
                std::printf("%s: %s\n", qPrintable(table.name), qPrintable(outcome.message));
                return 1;
            }

            const QString anchorDatabase = emptyDatabase(dir, table.name + u"-sqlite.db"_qs);
            anchorImports[round] = SqliteAnchor::importFile(anchorDatabase, table.name, input);

            QString error;
            timer.start();
            if (!CsvExport::exportFile(database, table.name, RuleSet::Described, output, {},
                                       &error)) {
                std::printf("%s: %s\n", qPrintable(table.name), qPrintable(error));
                return 1;
            }
            exports[round] = seconds(timer);

            anchorExports[round] = SqliteAnchor::exportFile(
                anchorDatabase, table.name, dir.filePath(table.name + u"-sqlite.csv"_qs));
            if (anchorImports[round] < 0 || anchorExports[round] < 0) {
                std::printf("%s: SQLite's own import or export failed\n", qPrintable(table.name));
                return 1;
            }
        }

        // The export read back into a fresh file and exported again.
        QString error;
        const QString again = emptyDatabase(dir, table.name + u"-again.db"_qs);
        CsvImport::importFile(again, table.name, output, SimDatabase::Placement::Append);
        const QString second = dir.filePath(table.name + u"-again.csv"_qs);
        CsvExport::exportFile(again, table.name, RuleSet::Described, second, {}, &error);
        const bool same = readFile(output) == readFile(second);

        const double import = median(imports);
        const double anchorImport = median(anchorImports);
        const double exported = median(exports);
        const double anchorExport = median(anchorExports);
        std::printf("%-12s %9.3f %9.3f %6.2fx %9.3f %9.3f %6.2fx %7.1f %6s\n",
                    qPrintable(table.name), import, anchorImport, import / anchorImport, exported,
                    anchorExport, exported / anchorExport, double(QFileInfo(output).size()) / 1e6,
                    same ? "yes" : "NO");
        std::fflush(stdout);
    }

    // A file of one 50 MB header field: refused, and quoted short.
    const QString huge = dir.filePath(u"huge.csv"_qs);
    {
        QFile file(huge);
        file.open(QIODevice::WriteOnly);
        file.write("meisyo,\"" + QByteArray(50 * 1024 * 1024, 'x') + "\"\r\n");
    }
    const QString database = emptyDatabase(dir, u"huge.db"_qs);
    QElapsedTimer timer;
    timer.start();
    const CsvImport::Outcome refused
        = CsvImport::importFile(database, u"teikij"_qs, huge, SimDatabase::Placement::Append);
    std::printf("50 MB header field: %s in %.2f s, a message of %lld characters\n",
                refused.ok ? "IMPORTED" : "refused", seconds(timer),
                static_cast<long long>(refused.message.size()));
    return 0;
}
