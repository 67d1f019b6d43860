#include "transfer/csvimport.h"

#include "numbers/boxtext.h"
#include "store/filefailure.h"
#include "csv/csvdecoding.h"
#include "csv/csvreader.h"
#include "csv/csvwriter.h"
#include "transfer/tableresults.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>

namespace {

// The progress of an import runs to this: the first half reads the file, the second writes.
constexpr qint64 progressScale = 1000;

QString at(int row, int column, const QString &name)
{
    return name.isEmpty() ? u"%1 行目 %2 列目"_qs.arg(row).arg(column)
                          : u"%1 行目 %2 列目（%3）"_qs.arg(row).arg(column).arg(name);
}

// A field as a message quotes it: no more than about 40 characters, so that a huge field
// neither floods the message nor holds the program up.
QString excerpt(const QString &text)
{
    constexpr qsizetype shown = 40;
    return text.size() <= shown ? text : text.left(shown) + u'…';
}

// The ISO date of 2026-01-05, 2026/01/05 or 2026/1/5; empty when `text` is none of them or no
// day of the calendar.
QString isoDate(const QString &text)
{
    static const QRegularExpression form(
        u"^([0-9]{4})(?:-([0-9]{2})-([0-9]{2})|/([0-9]{1,2})/([0-9]{1,2}))$"_qs);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const bool slashes = !match.captured(4).isEmpty();
    const QDate date(match.captured(1).toInt(), match.captured(slashes ? 4 : 2).toInt(),
                     match.captured(slashes ? 5 : 3).toInt());
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

const QHash<QString, QStringList> &numberColumns()
{
    static const QHash<QString, QStringList> columns = {
        {u"kokunaikabu"_qs,
         {u"kaine"_qs, u"kabusuu"_qs, u"urine"_qs, u"tesuuryoupercent"_qs, u"tesuuryoukingaku"_qs,
          u"tssuuryoupercents"_qs, u"tesuuryoukingakus"_qs, u"torihikizei"_qs}},
        {u"gaikokukabu"_qs,
         {u"tts"_qs, u"kaine"_qs, u"kabusuu"_qs, u"urine"_qs, u"ttb"_qs, u"tesuuryoupercent"_qs,
          u"tesuuryoukingaku"_qs, u"tssuuryoupercents"_qs, u"tesuuryoukingakus"_qs}},
        {u"teikij"_qs, {u"gannkinn"_qs, u"risoku"_qs, u"yonyuukikann"_qs, u"fukurikikan"_qs}},
        {u"gaikayokin"_qs,
         {u"gankin"_qs, u"tts"_qs, u"riritsu"_qs, u"yonyuukikan"_qs, u"fukurikikan"_qs, u"ttb"_qs}},
    };
    return columns;
}

} // namespace

CsvReader::Decoding CsvImport::decodingOf(const QByteArray &bytes, bool *cp932)
{
    return CsvDecoding::of(bytes, cp932);
}

bool CsvImport::isNumberColumn(const QString &table, const QString &column)
{
    return numberColumns().value(table).contains(column);
}

bool CsvImport::isPlainNumber(const QString &text)
{
    static const QRegularExpression form(u"^-?[0-9]+(\\.[0-9]+)?$"_qs);
    return form.match(text).hasMatch();
}

CsvImport::Plan CsvImport::read(const QString &table, const QByteArray &bytes,
                                const Progress &progress)
{
    Plan plan;
    const auto fail = [&plan](const QString &problem) {
        plan.ok = false;
        plan.problem = problem;
        plan.columns.clear();
        plan.rows.clear();
        return plan;
    };
    const SimDatabase::Table *known = SimDatabase::table(table);
    if (!known)
        return fail(u"表 %1 には読み込めません"_qs.arg(table));

    // The result columns of this program's exports, with and without their units, are passed
    // over.
    QStringList passedOver = TableResults::resultHeaders(table);
    passedOver += TableResults::exportHeaders(table);
    passedOver.append(TableResults::remarkHeader);
    passedOver.append(TableResults::ruleSetHeader);

    bool cp932 = false;
    const CsvReader::Decoding decoding = decodingOf(bytes, &cp932);
    CsvReader::Limits limits;
    limits.columns = int(known->columns.size() + passedOver.size());
    const CsvReader::Progress reading = [&progress](qint64 done, qint64 total) {
        return !progress
               || progress(total > 0 ? done * progressScale / (2 * total) : 0, progressScale);
    };
    const CsvReader::Result csv = CsvReader::read(bytes, decoding, limits, reading);
    if (csv.cancelled) {
        plan.cancelled = true;
        return fail(csv.reason);
    }
    if (!csv.ok)
        return fail(at(csv.row, csv.column, {}) + u": "_qs + csv.reason);
    if (csv.rows.isEmpty())
        return fail(u"ファイルが空です"_qs);

    // The header: each field a column of the table, at most once, or a column of results.
    const QStringList &header = csv.rows.first();
    QList<qsizetype> taken; // the header position of each column of the plan
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString &name = header[i];
        const int column = int(i + 1);
        if (known->columns.contains(name)) {
            if (plan.columns.contains(name))
                return fail(at(1, column, name) + u": 列 %1 が二度あります"_qs.arg(name));
            plan.columns.append(name);
            taken.append(i);
        } else if (!passedOver.contains(name)) {
            return fail(at(1, column, {})
                        + u": 見出し「%1」は表 %2 の列ではありません（%2 の列名か、書き出した"
                          u"ファイルの見出しが入ります）"_qs.arg(excerpt(name), table));
        }
    }
    if (plan.columns.isEmpty())
        return fail(u"1 行目: 見出しに表 %1 の列がひとつもありません"_qs.arg(table));

    QList<bool> isDate;
    QList<bool> isNumber;
    for (const QString &column : plan.columns) {
        isDate.append(known->dateColumns.contains(column));
        isNumber.append(isNumberColumn(table, column));
    }

    plan.rows.reserve(csv.rows.size() - 1);
    for (qsizetype r = 1; r < csv.rows.size(); ++r) {
        const QStringList &fields = csv.rows[r];
        const int row = int(r + 1);
        if (fields.size() < header.size()) {
            const int missing = int(fields.size() + 1);
            return fail(at(row, missing, header[missing - 1])
                        + u": 欄が足りません（%1 個の欄があり、見出しには %2 個あります）"_qs
                              .arg(fields.size())
                              .arg(header.size()));
        }
        if (fields.size() > header.size())
            return fail(at(row, int(header.size() + 1), {})
                        + u": 欄が多すぎます（%1 個の欄があり、見出しには %2 個しかありません）"_qs
                              .arg(fields.size())
                              .arg(header.size()));
        QList<QVariant> values;
        values.reserve(plan.columns.size());
        for (qsizetype c = 0; c < plan.columns.size(); ++c) {
            QString text = CsvWriter::restored(fields[taken[c]]);
            if (text.isEmpty()) {
                values.append(QVariant());
                continue;
            }
            if (isDate[c]) {
                const QString date = isoDate(text);
                if (date.isEmpty())
                    return fail(at(row, int(taken[c] + 1), plan.columns[c])
                                + u": 「%1」は日付ではありません（2026-01-05、2026/01/05 または "
                                  u"2026/1/5 の形で書いてください）"_qs.arg(excerpt(text)));
                values.append(date);
                continue;
            }
            // CP932 has the yen sign where ASCII has the backslash: a spreadsheet's "¥1,000"
            // comes as "\1,000".
            if (cp932 && isNumber[c] && text.contains(u'\\')) {
                const QString yen = QString(text).replace(u'\\', u'¥');
                if (BoxText::readDouble(yen))
                    text = yen;
            }
            values.append(text);
        }
        plan.rows.append(values);
    }
    plan.ok = true;
    return plan;
}

CsvImport::Outcome CsvImport::importFile(const QString &databasePath, const QString &table,
                                         const QString &source, SimDatabase::Placement placement,
                                         const Progress &progress)
{
    Outcome outcome;
    const QString shown = QDir::toNativeSeparators(source);
    const auto fail = [&](const QString &why) {
        outcome.ok = false;
        outcome.message
            = u"ファイル「%1」を読み込めません。%2。データベースは変更していません。"_qs.arg(shown,
                                                                                             why);
        return outcome;
    };
    const auto fileFailed = [&](const QFile &file, int systemError) {
        return fail(FileFailure::reason(source, FileFailure::Access::Read, systemError,
                                        file.errorString()));
    };
    const auto stopped = [&outcome] {
        outcome.ok = false;
        outcome.cancelled = true;
        outcome.message = u"読み込みを中止しました。データベースは変更していません。"_qs;
        return outcome;
    };
    QFile file(source);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fileFailed(file, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileFailed(file, errno);
    file.close();

    const Plan plan = read(table, bytes, progress);
    if (plan.cancelled)
        return stopped();
    if (!plan.ok)
        return fail(plan.problem);

    SimDatabase database;
    if (!database.open(databasePath, table)) {
        outcome.message = database.errorString();
        return outcome;
    }
    const auto writing = [&progress](int done, int total) {
        return !progress
               || progress(progressScale / 2 + qint64(done) * progressScale / (2 * qMax(total, 1)),
                           progressScale);
    };
    bool cancelled = false;
    if (!database.importRows(plan.columns, plan.rows, placement, &outcome.filled, &outcome.appended,
                             writing, &cancelled)) {
        if (cancelled)
            return stopped();
        return fail(database.errorString());
    }
    if (progress)
        progress(progressScale, progressScale);
    outcome.ok = true;
    return outcome;
}
