#include "transfer/csvexport.h"

#include "numbers/boxtext.h"
#include "store/savedfile.h"
#include "store/simdatabase.h"
#include "transfer/csvimport.h"
#include "csv/csvwriter.h"
#include "transfer/tableresults.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <thread>
#include <vector>

namespace {

// Rows gathered before they go to the device: large enough that writing costs little, small
// enough that the progress moves.
constexpr int rowsPerChunk = 1000;
// The most threads a batch is split among, and the fewest rows worth a thread of their own.
constexpr int maxParts = 8;
constexpr qsizetype minRowsPerPart = 64;

// The plain number of a result box's text in its usual forms ("-¥35,650", "1,234.5", "0.25"):
// what BoxText::numberToText(BoxText::readDouble(shown)) gives, without the trip through a
// double. Empty when `shown` has another form, which then takes that trip.
std::optional<QString> plainFromShown(QStringView shown)
{
    qsizetype i = 0;
    const qsizetype n = shown.size();
    bool negative = false;
    if (i < n && shown[i] == u'-') {
        negative = true;
        ++i;
    }
    if (i < n && shown[i] == u'¥')
        ++i;
    char16_t digits[40];
    int count = 0;        // digits kept, the integer part's leading zeros left out
    int significant = 0;  // digits from the first that is not zero
    int groupLength = -1; // digits since the last grouping comma; -1 before the first
    int integerDigits = 0;
    qsizetype point = -1; // where the point goes in `digits`
    for (; i < n; ++i) {
        const char16_t c = shown[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (point < 0) {
                ++integerDigits;
                if (groupLength >= 0 && ++groupLength > 3)
                    return std::nullopt;
            }
            if (count == 0 && point < 0 && c == u'0')
                continue;
            if (count >= 36)
                return std::nullopt;
            digits[count++] = c;
            if (significant > 0 || c != u'0')
                ++significant;
        } else if (c == u',' && point < 0 && integerDigits > 0
                   && (groupLength < 0 ? integerDigits <= 3 : groupLength == 3)) {
            groupLength = 0;
        } else if (c == u'.' && point < 0 && integerDigits > 0
                   && (groupLength < 0 || groupLength == 3)) {
            point = count;
        } else {
            return std::nullopt;
        }
    }
    if (integerDigits == 0 || (groupLength >= 0 && groupLength != 3 && point < 0)
        || (point >= 0 && point == count && shown.back() == u'.'))
        return std::nullopt;
    // Up to 15 significant digits come back from a double as they were written, and an
    // integer part below 10^15 is written without an exponent; anything else takes the trip.
    if (significant > 15 || (point < 0 ? count : point) > 15)
        return std::nullopt;
    int end = count;
    if (point >= 0) {
        while (end > point && digits[end - 1] == u'0')
            --end;
    }
    if (significant == 0)
        return QString(u'0');
    // A fraction below 1e-4 is written by numberToText in a form of its own: take the trip.
    const int integerKept = point < 0 ? end : int(point);
    if (integerKept == 0) {
        int zeros = 0;
        while (zeros < end && digits[zeros] == u'0')
            ++zeros;
        if (zeros >= 4)
            return std::nullopt;
    }
    QString text;
    text.reserve(end + 3);
    if (negative)
        text.append(u'-');
    if (integerKept == 0)
        text.append(u'0');
    text.append(QStringView(digits, integerKept));
    if (end > integerKept) {
        text.append(u'.');
        text.append(QStringView(digits + integerKept, end - integerKept));
    }
    return text;
}

} // namespace

QString CsvExport::resultCell(const QString &shown)
{
    if (shown.isEmpty())
        return {};
    if (std::optional<QString> plain = plainFromShown(shown))
        return *std::move(plain);
    const std::optional<double> value = BoxText::readDouble(shown);
    return value ? BoxText::numberToText(*value) : QString();
}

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
    const QString rulesCell = CsvWriter::neutralised(RuleSets::caption(rules));
    QList<bool> numeric;
    for (const QString &column : known->columns)
        numeric.append(CsvImport::isNumberColumn(table, column));

    // The rows of `batch` from `from` to `to` as CSV, appended to `text`. Reads only what no one
    // changes meanwhile, so that parts of a batch can be written side by side.
    QList<QList<QVariant>> batch;
    batch.reserve(rowsPerChunk);
    const auto format = [&](qsizetype from, qsizetype to, QByteArray &text) {
        const QList<QList<QVariant>> &rows = batch;
        QStringList fields;
        for (qsizetype r = from; r < to; ++r) {
            const QList<QVariant> &values = rows[r];
            fields.clear();
            for (qsizetype i = 0; i < values.size(); ++i) {
                const QString value = values[i].isNull() ? QString() : values[i].toString();
                // A plain number in a number column is a number for the spreadsheet too; any
                // other text must stay text there.
                fields.append(i < numeric.size() && numeric[i] && CsvImport::isPlainNumber(value)
                                  ? value
                                  : CsvWriter::neutralised(value));
            }
            const TableResults::Results results
                = TableResults::compute(table, known->columns, values, rules);
            fields.append(rulesCell);
            for (const QString &shown : results.texts)
                fields.append(resultCell(shown));
            fields.append(CsvWriter::neutralised(results.remark));
            CsvWriter::appendRow(text, fields);
        }
    };
    // The calculation of the results is most of an export's work, and each record's stands
    // alone: a batch is split among the processor's cores, each writing its part's text, and
    // the parts go out in their order.
    const int parts = qBound(1, QThread::idealThreadCount(), maxParts);
    std::vector<QByteArray> partTexts(static_cast<size_t>(parts));
    const auto writeBatch = [&] {
        const qsizetype size = batch.size();
        const int used
            = size >= minRowsPerPart * 2 ? int(qMin<qsizetype>(parts, size / minRowsPerPart)) : 1;
        std::vector<std::thread> workers;
        for (int p = 1; p < used; ++p)
            workers.emplace_back(format, size * p / used, size * (p + 1) / used,
                                 std::ref(partTexts[size_t(p)]));
        format(0, size / used, chunk);
        for (std::thread &worker : workers)
            worker.join();
        for (int p = 1; p < used; ++p) {
            chunk.append(partTexts[size_t(p)]);
            partTexts[size_t(p)].resize(0);
        }
        batch.clear();
        const bool written = out->write(chunk) == chunk.size();
        chunk.resize(0); // keeps its room for the next rows
        return written;
    };
    const bool read = database.readAll(known->columns, [&](const QList<QVariant> &values) {
        batch.append(values);
        ++done;
        if (done % rowsPerChunk == 0) {
            if (!writeBatch()) {
                writeFailed = true;
                return false;
            }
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
    if (!writeFailed && !stopped && !writeBatch())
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
    SavedFile file(target);
    if (!file.open())
        return fail(file.reason());
    QString why;
    bool stopped = false;
    if (!body(file.device(), &why, &stopped)) {
        file.cancel();
        if (stopped) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        return fail(file.failed() ? file.reason() : why);
    }
    if (!file.commit())
        return fail(file.reason());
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
