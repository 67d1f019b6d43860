#pragma once

#include "store/simdatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads records of one calculator table from comma-separated values in the form the export
// writes: a header naming the columns (in any order; the result and remark columns of the
// export and its rule set are passed over), then one row per record. Every value is taken as the
// text it is, so what was exported comes back byte for byte; an empty field is an empty column
// (NULL), and a date column takes an ISO date (YYYY-MM-DD) or nothing. The whole file is checked
// before anything is written, and the records go in one transaction: all of them or none.
class CsvImport
{
public:
    struct Plan
    {
        bool ok = false;
        QString problem;             // where and why the file cannot be read, when not ok
        QStringList columns;         // the table's columns the file holds, in the file's order
        QList<QList<QVariant>> rows; // one value per column
    };

    // Checks the file's bytes against `table`.
    static Plan read(const QString &table, const QByteArray &bytes);

    struct Outcome
    {
        bool ok = false;
        QString message;  // the failure, in the user's words
        int filled = 0;   // records written into empty ones
        int appended = 0; // records added after the last one
    };

    // Imports the file `source` into `table` of the database file `databasePath`.
    static Outcome importFile(const QString &databasePath, const QString &table,
                              const QString &source, SimDatabase::Placement placement);
};
