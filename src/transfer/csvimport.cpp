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

// Reads the ASCII digits of `text` from `at`, at least `least` and at most `most` of them,
// into `value`; false when there are fewer. `at` moves past them.
bool readDigits(QStringView text, qsizetype &at, int least, int most, int *value)
{
    int count = 0;
    *value = 0;
    while (count < most && at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        *value = *value * 10 + (text[at].unicode() - u'0');
        ++at;
        ++count;
    }
    return count >= least;
}

// Text that ends where a pattern's "$" would: at its end, or before a line break that ends it.
QStringView withoutFinalBreak(const QString &text)
{
    QStringView view(text);
    if (view.endsWith(u'\n'))
        view.chop(1);
    return view;
}

// The ISO date of 2026-01-05, 2026/01/05 or 2026/1/5; empty when `text` is none of them or no
// day of the calendar. Read by hand, since every row of an import has its dates read.
QString isoDate(const QString &text)
{
    const QStringView s = withoutFinalBreak(text);
    qsizetype at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(s, at, 4, 4, &year) || at >= s.size())
        return {};
    const QChar separator = s[at++];
    const int least = separator == u'-' ? 2 : 1;
    if ((separator != u'-' && separator != u'/') || !readDigits(s, at, least, 2, &month)
        || at >= s.size() || s[at++] != separator || !readDigits(s, at, least, 2, &day)
        || at != s.size())
        return {};
    const QDate date(year, month, day);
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
    // -?[0-9]+(\.[0-9]+)?, read by hand: an export asks it of every number it writes.
    const QStringView s = withoutFinalBreak(text);
    qsizetype at = s.startsWith(u'-') ? 1 : 0;
    const auto digits = [&s, &at] {
        const qsizetype start = at;
        while (at < s.size() && s[at] >= u'0' && s[at] <= u'9')
            ++at;
        return at > start;
    };
    if (!digits())
        return false;
    if (at < s.size() && s[at] == u'.') {
        ++at;
        if (!digits())
            return false;
    }
    return at == s.size();
}

namespace {

// The result of checking a file: the plan's columns and, when it cannot be read, why.
struct Checked
{
    bool ok = false;
    bool cancelled = false;
    QString problem;
    QStringList columns;
};

// Checks the file's bytes against `table` row by row as they are read, and hands each record's
// values (one per column of the plan, in its order; a null text for NULL) to `each`. The
// records are handed on before the whole file is checked: a caller keeps them only when the
// check ends ok.
Checked check(const QString &table, const QByteArray &bytes, const CsvImport::Progress &progress,
              const std::function<void(const QStringList &values)> &each)
{
    Checked checked;
    const auto fail = [&checked](const QString &problem) {
        checked.ok = false;
        checked.problem = problem;
        checked.columns.clear();
        return checked;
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
    const CsvReader::Decoding decoding = CsvImport::decodingOf(bytes, &cp932);
    CsvReader::Limits limits;
    limits.columns = int(known->columns.size() + passedOver.size());
    const CsvReader::Progress reading = [&progress](qint64 done, qint64 total) {
        return !progress
               || progress(total > 0 ? done * progressScale / (2 * total) : 0, progressScale);
    };

    // The first problem met in the rows; a fault of the file's form anywhere is told first,
    // so that the reading goes on to the end.
    QString problem;
    QStringList header;
    QList<qsizetype> taken; // the header position of each column of the plan
    QList<bool> isDate;
    QList<bool> isNumber;
    QStringList values;
    const auto checkHeader = [&] {
        // Each field a column of the table, at most once, or a column of results.
        for (qsizetype i = 0; i < header.size(); ++i) {
            const QString &name = header[i];
            const int column = int(i + 1);
            if (known->columns.contains(name)) {
                if (checked.columns.contains(name))
                    return at(1, column, name) + u": 列 %1 が二度あります"_qs.arg(name);
                checked.columns.append(name);
                taken.append(i);
            } else if (!passedOver.contains(name)) {
                return at(1, column, {})
                       + u": 見出し「%1」は表 %2 の列ではありません（%2 の列名か、書き出した"
                         u"ファイルの見出しが入ります）"_qs.arg(excerpt(name), table);
            }
        }
        if (checked.columns.isEmpty())
            return u"1 行目: 見出しに表 %1 の列がひとつもありません"_qs.arg(table);
        for (const QString &column : std::as_const(checked.columns)) {
            isDate.append(known->dateColumns.contains(column));
            isNumber.append(CsvImport::isNumberColumn(table, column));
        }
        return QString();
    };
    const auto checkRecord = [&](const QStringList &fields, int row) {
        if (fields.size() < header.size()) {
            const int missing = int(fields.size() + 1);
            return at(row, missing, header[missing - 1])
                   + u": 欄が足りません（%1 個の欄があり、見出しには %2 個あります）"_qs
                         .arg(fields.size())
                         .arg(header.size());
        }
        if (fields.size() > header.size())
            return at(row, int(header.size() + 1), {})
                   + u": 欄が多すぎます（%1 個の欄があり、見出しには %2 個しかありません）"_qs
                         .arg(fields.size())
                         .arg(header.size());
        values.clear();
        for (qsizetype c = 0; c < checked.columns.size(); ++c) {
            QString text = CsvWriter::restored(fields[taken[c]]);
            if (text.isEmpty()) {
                values.append(QString());
                continue;
            }
            if (isDate[c]) {
                const QString date = isoDate(text);
                if (date.isEmpty())
                    return at(row, int(taken[c] + 1), checked.columns[c])
                           + u": 「%1」は日付ではありません（2026-01-05、2026/01/05 または "
                             u"2026/1/5 の形で書いてください）"_qs.arg(excerpt(text));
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
        each(values);
        return QString();
    };
    bool empty = true;
    const CsvReader::Result csv = CsvReader::read(bytes, decoding, limits, reading,
                                                  [&](const QStringList &fields, int row) {
                                                      if (!problem.isEmpty())
                                                          return true;
                                                      if (empty) {
                                                          empty = false;
                                                          header = fields;
                                                          problem = checkHeader();
                                                      } else {
                                                          problem = checkRecord(fields, row);
                                                      }
                                                      return true;
                                                  });
    if (csv.cancelled) {
        checked.cancelled = true;
        return fail(csv.reason);
    }
    if (!csv.ok)
        return fail(at(csv.row, csv.column, {}) + u": "_qs + csv.reason);
    if (empty)
        return fail(u"ファイルが空です"_qs);
    if (!problem.isEmpty())
        return fail(problem);
    checked.ok = true;
    return checked;
}

} // namespace

CsvImport::Plan CsvImport::read(const QString &table, const QByteArray &bytes,
                                const Progress &progress)
{
    Plan plan;
    const Checked checked = check(table, bytes, progress, [&plan](const QStringList &values) {
        QList<QVariant> row;
        row.reserve(values.size());
        for (const QString &value : values)
            row.append(value.isNull() ? QVariant() : QVariant(value));
        plan.rows.append(std::move(row));
    });
    plan.ok = checked.ok;
    plan.cancelled = checked.cancelled;
    plan.problem = checked.problem;
    plan.columns = checked.columns;
    if (!plan.ok)
        plan.rows.clear();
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

    // The records kept as UTF-8, one after another in one buffer, as SQLite stores them: a
    // long file costs no allocation per value.
    QByteArray texts;
    QList<std::pair<qsizetype, qsizetype>> spans; // each value's place in `texts`; -1 for NULL
    qsizetype width = 0;
    const Checked checked = check(table, bytes, progress, [&](const QStringList &values) {
        width = values.size();
        for (const QString &value : values) {
            if (value.isNull()) {
                spans.append({-1, 0});
                continue;
            }
            const qsizetype start = texts.size();
            texts.append(value.toUtf8());
            spans.append({start, texts.size() - start});
        }
    });
    if (checked.cancelled)
        return stopped();
    if (!checked.ok)
        return fail(checked.problem);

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
    const qsizetype rows = width > 0 ? spans.size() / width : 0;
    const auto text = [&](qsizetype row, qsizetype column) {
        const auto [start, size] = spans[row * width + column];
        return start < 0 ? QByteArrayView() : QByteArrayView(texts.constData() + start, size);
    };
    if (!database.importTexts(checked.columns, rows, text, placement, &outcome.filled,
                              &outcome.appended, writing, &cancelled)) {
        if (cancelled)
            return stopped();
        return fail(database.errorString());
    }
    if (progress)
        progress(progressScale, progressScale);
    outcome.ok = true;
    return outcome;
}
