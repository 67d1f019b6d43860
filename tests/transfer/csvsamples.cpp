// Writes sample CSV exports for checking them in a spreadsheet program (scripts/
// check-csv-libreoffice): a database whose records give results above and below zero, with
// cents and in dollars, and names that a spreadsheet would take for formulas.
//
// Usage: csvsamples FOLDER   writes FOLDER/<table>.csv for each calculator table.

#include "store/simdatabase.h"
#include "transfer/csvexport.h"
#include "transfer/tableresults.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: csvsamples FOLDER\n";
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(u"."_qs))
        return 1;
    const QString database = folder.filePath(u"samples.db"_qs);
    QFile::remove(database);
    QString error;
    if (!SimDatabase::create(database, &error, 6, QDate(2026, 1, 5))) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    const QStringList names
        = {u"=1+1"_qs, u"+81-3"_qs, u"-5"_qs, u"@SUM(A1)"_qs, u"トヨタ自動車"_qs};
    using Changes = QList<std::pair<QString, QVariant>>;
    const QList<std::pair<QString, QList<Changes>>> records = {
        {u"kokunaikabu"_qs,
         {{{u"urine"_qs, u"800"_qs}},
          {{u"kaine"_qs, u"1,234"_qs}, {u"urine"_qs, u"1,500"_qs}},
          {},
          {{u"kabusuu"_qs, u"333"_qs}},
          {{u"urine"_qs, u"999"_qs}}}},
        {u"gaikokukabu"_qs,
         {{{u"kaine"_qs, u"10.3"_qs}, {u"kabusuu"_qs, u"3"_qs}},
          {{u"urine"_qs, u"15.99"_qs}},
          {},
          {{u"kabusuu"_qs, u"7"_qs}},
          {{u"ttb"_qs, u"99.5"_qs}}}},
        {u"teikij"_qs, {{}, {{u"risoku"_qs, u"0.125"_qs}}, {}, {}, {}}},
        {u"gaikayokin"_qs, {{{u"ttb"_qs, u"100"_qs}}, {}, {{u"riritsu"_qs, u"0.5"_qs}}, {}, {}}},
    };
    const SimDatabase::Table *example = nullptr;
    for (const auto &[table, changes] : records) {
        example = SimDatabase::table(table);
        SimDatabase db;
        if (!db.open(database, table)) {
            QTextStream(stderr) << db.errorString() << '\n';
            return 1;
        }
        // Records 2 to 6 start as copies of the worked example in record 1, each named with one
        // of the names and changed a little.
        const QString nameColumn
            = example->columns.contains(u"meigaramei"_qs) ? u"meigaramei"_qs : u"meisyo"_qs;
        QList<QVariant> first;
        db.readAll(example->columns, [&first](const QList<QVariant> &values) {
            if (first.isEmpty())
                first = values;
            return true;
        });
        for (qsizetype i = 0; i < changes.size(); ++i) {
            Changes record;
            for (qsizetype c = 0; c < example->columns.size(); ++c)
                record.append({example->columns[c], first.value(c)});
            record.append({nameColumn, names[i]});
            record += changes[i];
            if (!db.update(int(i + 2), record)) {
                QTextStream(stderr) << db.errorString() << '\n';
                return 1;
            }
        }
        db.close();
        if (!CsvExport::exportFile(database, table, RuleSet::Current,
                                   folder.filePath(table + u".csv"_qs), {}, &error)) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
    }
    return 0;
}
