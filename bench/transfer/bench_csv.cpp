// Times the CSV import and the export with results of 100,000 filled records of each
// calculator table, on files made for the run in a temporary folder. Prints the figures and
// whether a second export gives the same bytes; checks nothing else.
#include "store/simdatabase.h"
#include "transfer/csvexport.h"
#include "transfer/csvimport.h"
#include "csv/csvwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int records = 100000;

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%-12s %9s %10s %10s %10s %12s\n", "table", "records", "import s", "export s",
                "CSV MB", "same bytes");
    for (const SimDatabase::Table &table : SimDatabase::tables()) {
        QByteArray csv = CsvWriter::byteOrderMark();
        CsvWriter::appendRow(csv, table.columns);
        for (int i = 0; i < records; ++i)
            CsvWriter::appendRow(csv, record(table.name, i));
        const QString input = dir.filePath(table.name + u"-in.csv"_qs);
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        file.write(csv);
        file.close();

        const QString database = dir.filePath(table.name + u".db"_qs);
        QString error;
        SimDatabase::create(database, &error, 0);
        QElapsedTimer timer;
        timer.start();
        const CsvImport::Outcome outcome = CsvImport::importFile(
            database, table.name, input, SimDatabase::Placement::EmptyRecordsFirst);
        const double importSeconds = double(timer.nsecsElapsed()) / 1e9;
        if (!outcome.ok) {
            std::printf("%s: %s\n", qPrintable(table.name), qPrintable(outcome.message));
            return 1;
        }

        const QString output = dir.filePath(table.name + u"-out.csv"_qs);
        timer.start();
        if (!CsvExport::exportFile(database, table.name, RuleSet::Described, output, {}, &error)) {
            std::printf("%s: %s\n", qPrintable(table.name), qPrintable(error));
            return 1;
        }
        const double exportSeconds = double(timer.nsecsElapsed()) / 1e9;

        // The export read back into a fresh file and exported again.
        const QString again = dir.filePath(table.name + u"-again.db"_qs);
        SimDatabase::create(again, &error, 0);
        CsvImport::importFile(again, table.name, output, SimDatabase::Placement::Append);
        const QString second = dir.filePath(table.name + u"-again.csv"_qs);
        CsvExport::exportFile(again, table.name, RuleSet::Described, second, {}, &error);
        const bool same = readFile(output) == readFile(second);

        std::printf("%-12s %9d %10.2f %10.2f %10.1f %12s\n", qPrintable(table.name),
                    outcome.appended, importSeconds, exportSeconds,
                    double(QFileInfo(output).size()) / 1e6, same ? "yes" : "NO");
    }

    // A file of one 50 MB header field: refused, and quoted short.
    const QString huge = dir.filePath(u"huge.csv"_qs);
    {
        QFile file(huge);
        file.open(QIODevice::WriteOnly);
        file.write("meisyo,\"" + QByteArray(50 * 1024 * 1024, 'x') + "\"\r\n");
    }
    const QString database = dir.filePath(u"huge.db"_qs);
    QString error;
    SimDatabase::create(database, &error, 0);
    QElapsedTimer timer;
    timer.start();
    const CsvImport::Outcome refused
        = CsvImport::importFile(database, u"teikij"_qs, huge, SimDatabase::Placement::Append);
    std::printf("50 MB header field: %s in %.2f s, a message of %lld characters\n",
                refused.ok ? "IMPORTED" : "refused", double(timer.nsecsElapsed()) / 1e9,
                static_cast<long long>(refused.message.size()));
    return 0;
}
