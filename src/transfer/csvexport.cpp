#include "transfer/csvexport.h"

#include "store/simdatabase.h"
#include "transfer/csvwriter.h"
#include "transfer/tableresults.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Rows gathered before they go to the device: large enough that writing costs little, small
// enough that the progress moves.
constexpr int rowsPerChunk = 1000;

} // namespace

QStringList CsvExport::header(const QString &table)
{
    QStringList header;
    if (const SimDatabase::Table *known = SimDatabase::table(table))
        header = known->columns;
    header.append(TableResults::ruleSetHeader);
    header += TableResults::resultHeaders(table);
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
    QStringList fields;
    const bool read = database.readAll(known->columns, [&](const QList<QVariant> &values) {
        fields.clear();
        for (const QVariant &value : values)
            fields.append(value.isNull() ? QString() : value.toString());
        const TableResults::Results results
            = TableResults::compute(table, known->columns, values, rules);
        fields.append(rulesCaption);
        fields += results.texts;
        fields.append(results.remark);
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

bool CsvExport::exportFile(const QString &databasePath, const QString &table, RuleSet rules,
                           const QString &target, const Progress &progress, QString *error,
                           bool *cancelled, int *records)
{
    if (cancelled)
        *cancelled = false;
    const QString shown = QDir::toNativeSeparators(target);
    const auto fail = [&](const QString &why) {
        if (error)
            *error
                = u"ファイル「%1」に書き出せません（%2）。元のファイルは変更していません。"_qs.arg(
                    shown, why);
        return false;
    };
    const QFileInfo targetInfo(target);
    if (targetInfo.exists()
        && targetInfo.canonicalFilePath() == QFileInfo(databasePath).canonicalFilePath())
        return fail(u"データベース ファイルそのものには書き出せません"_qs);

    SimDatabase database;
    if (!database.open(databasePath, table)) {
        if (error)
            *error = database.errorString();
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QString why;
    bool stopped = false;
    if (!write(database, rules, &file, progress, &why, &stopped, records)) {
        file.cancelWriting();
        if (stopped) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
