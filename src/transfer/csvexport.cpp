#include "transfer/csvexport.h"

#include "numbers/boxtext.h"
#include "store/filefailure.h"
#include "store/simdatabase.h"
#include "transfer/csvimport.h"
#include "csv/csvwriter.h"
#include "transfer/tableresults.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

// Rows gathered before they go to the device: large enough that writing costs little, small
// enough that the progress moves.
constexpr int rowsPerChunk = 1000;

// A result as a spreadsheet sums it: the number the box shows, without its yen sign and
// grouping. A result box left empty gives an empty cell.
QString resultCell(const QString &shown)
{
    const std::optional<double> value = BoxText::readDouble(shown);
    return value ? BoxText::numberToText(*value) : QString();
}

} // namespace

QStringList CsvExport::header(const QString &table)
{
    QStringList header;
    if (const SimDatabase::Table *known = SimDatabase::table(table))
        header = known->columns;
    header.append(TableResults::ruleSetHeader);
    header += TableResults::exportHeaders(table);
    header.append(TableResults::remarkHeader);
    return header;
}

bool CsvExport::write(SimDatabase &database, RuleSet rules, QIODevice *out,
                      const Progress &progress, QString *error, bool *cancelled, int *records)
{
    if (cancelled)
        *cancelled = false;
    const QString table = database.tableName();
    const SimDatabase::Table *known = SimDatabase::table(table);
    if (!known) {
        if (error)
            *error = u"表 %1 は書き出せません。"_qs.arg(table);
        return false;
    }
    const int total = database.count();
    if (total < 0) {
        if (error)
            *error = database.errorString();
        return false;
    }

    QByteArray chunk = CsvWriter::byteOrderMark();
    CsvWriter::appendRow(chunk, header(table));
    int done = 0;
    bool writeFailed = false;
    bool stopped = false;
    const QString rulesCaption = RuleSets::caption(rules);
    QList<bool> numeric;
    for (const QString &column : known->columns)
        numeric.append(CsvImport::isNumberColumn(table, column));
    QStringList fields;
    const bool read = database.readAll(known->columns, [&](const QList<QVariant> &values) {
        fields.clear();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString text = values[i].isNull() ? QString() : values[i].toString();
            // A plain number in a number column is a number for the spreadsheet too; any other
            // text must stay text there.
            fields.append(i < numeric.size() && numeric[i] && CsvImport::isPlainNumber(text)
                              ? text
                              : CsvWriter::neutralised(text));
        }
        const TableResults::Results results
            = TableResults::compute(table, known->columns, values, rules);
        fields.append(CsvWriter::neutralised(rulesCaption));
        for (const QString &shown : results.texts)
            fields.append(resultCell(shown));
        fields.append(CsvWriter::neutralised(results.remark));
        CsvWriter::appendRow(chunk, fields);
        ++done;
        if (done % rowsPerChunk == 0) {
            if (out->write(chunk) != chunk.size()) {
                writeFailed = true;
                return false;
            }
            chunk.clear();
            if (progress && !progress(done, total)) {
                stopped = true;
                return false;
            }
        }
        return true;
    });
    if (!read) {
        if (error)
            *error = database.errorString();
        return false;
    }
    if (!writeFailed && !stopped && out->write(chunk) != chunk.size())
        writeFailed = true;
    if (writeFailed) {
        if (error)
            *error = out->errorString();
        return false;
    }
    if (stopped) {
        if (cancelled)
            *cancelled = true;
        return false;
    }
    if (progress)
        progress(done, total);
    if (records)
        *records = done;
    return true;
}

namespace {

QString cannotWrite(const QString &target, const QString &why)
{
    return u"ファイル「%1」に書き出せません。%2。元のファイルは変更していません。"_qs.arg(
        QDir::toNativeSeparators(target), why);
}

} // namespace

bool CsvExport::acceptsTarget(const QString &databasePath, const QString &target, QString *error)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath()) {
        if (error)
            *error = cannotWrite(target, u"データベース ファイルそのものには書き出せません"_qs);
        return false;
    }
    return true;
}

bool CsvExport::saveFile(const QString &target, const Body &body, QString *error, bool *cancelled)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = cannotWrite(target, why);
        return false;
    };
    const auto fileFailed = [&](const QSaveFile &file, int systemError) {
        return fail(FileFailure::reason(target, FileFailure::Access::Write, systemError,
                                        file.errorString()));
    };
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileFailed(file, errno);
    QString why;
    bool stopped = false;
    if (!body(&file, &why, &stopped)) {
        const int systemError = errno;
        const bool deviceFailed = file.error() != QFileDevice::NoError;
        file.cancelWriting();
        if (stopped) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        return deviceFailed ? fileFailed(file, systemError) : fail(why);
    }
    errno = 0;
    if (!file.commit())
        return fileFailed(file, errno);
    return true;
}

bool CsvExport::exportFile(const QString &databasePath, const QString &table, RuleSet rules,
                           const QString &target, const Progress &progress, QString *error,
                           bool *cancelled, int *records)
{
    if (cancelled)
        *cancelled = false;
    if (!acceptsTarget(databasePath, target, error))
        return false;
    SimDatabase database;
    if (!database.open(databasePath, table)) {
        if (error)
            *error = database.errorString();
        return false;
    }
    return saveFile(
        target,
        [&](QIODevice *out, QString *why, bool *stopped) {
            return write(database, rules, out, progress, why, stopped, records);
        },
        error, cancelled);
}
