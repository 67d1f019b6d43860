#include "transfer/csvimport.h"

#include "transfer/csvreader.h"
#include "transfer/tableresults.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QString at(int row, int column, const QString &name)
{
    return name.isEmpty() ? u"%1 行目 %2 列目"_qs.arg(row).arg(column)
                          : u"%1 行目 %2 列目（%3）"_qs.arg(row).arg(column).arg(name);
}

bool isIsoDate(const QString &text)
{
    static const QRegularExpression form(u"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"_qs);
    return form.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

} // namespace

CsvImport::Plan CsvImport::read(const QString &table, const QByteArray &bytes)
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

    const CsvReader::Result csv = CsvReader::read(bytes);
    if (!csv.ok)
        return fail(at(csv.row, csv.column, {}) + u": "_qs + csv.reason);
    if (csv.rows.isEmpty())
        return fail(u"ファイルが空です"_qs);

    // The header: each field a column of the table, at most once, or a column of results.
    const QStringList &header = csv.rows.first();
    QStringList passedOver = TableResults::resultHeaders(table);
    passedOver.append(TableResults::remarkHeader);
    passedOver.append(TableResults::ruleSetHeader);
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
                        + u": 見出し「%1」は表 %2 の列ではありません"_qs.arg(name, table));
        }
    }
    if (plan.columns.isEmpty())
        return fail(u"1 行目: 見出しに表 %1 の列がひとつもありません"_qs.arg(table));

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
            const QString &text = fields[taken[c]];
            if (text.isEmpty()) {
                values.append(QVariant());
                continue;
            }
            if (known->dateColumns.contains(plan.columns[c]) && !isIsoDate(text))
                return fail(at(row, int(taken[c] + 1), plan.columns[c])
                            + u": 「%1」は日付（YYYY-MM-DD）ではありません"_qs.arg(text));
            values.append(text);
        }
        plan.rows.append(values);
    }
    plan.ok = true;
    return plan;
}

CsvImport::Outcome CsvImport::importFile(const QString &databasePath, const QString &table,
                                         const QString &source, SimDatabase::Placement placement)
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
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    file.close();

    const Plan plan = read(table, bytes);
    if (!plan.ok)
        return fail(plan.problem);

    SimDatabase database;
    if (!database.open(databasePath, table)) {
        outcome.message = database.errorString();
        return outcome;
    }
    if (!database.importRows(plan.columns, plan.rows, placement, &outcome.filled,
                             &outcome.appended))
        return fail(database.errorString());
    outcome.ok = true;
    return outcome;
}
