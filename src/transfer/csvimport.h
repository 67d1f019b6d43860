#pragma once

#include "store/simdatabase.h"
#include "csv/csvreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Reads records of one calculator table from comma-separated values: the form the export
// writes, and the same file as a spreadsheet saves it back. A header names the columns (in any
// order; the result and remark columns of the export and its rule set are passed over), then
// one row per record.
//
// The bytes are UTF-8 (with or without a byte-order mark) or, when they are not, CP932, as
// spreadsheets on a Japanese system save "CSV". A text the export marked with an apostrophe
// (so that a spreadsheet keeps it as text) loses the mark again; every other value is taken as
// the text it is, so that what was exported comes back byte for byte, and a number column keeps
// "1,000", "¥1,000" or full-width digits as typed, since the windows read them so. An empty
// field is an empty column (NULL). A date column takes 2026-01-05, 2026/01/05 or 2026/1/5 and
// stores the ISO date. The whole file is checked before anything is written, and the records go
// in one transaction: all of them or none.
class CsvImport
{
public:
    // Called now and then with the part done and the whole; returns false to stop the import,
    // which then writes nothing.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    struct Plan
    {
        bool ok = false;
        bool cancelled = false;
        QString problem;             // where and why the file cannot be read, when not ok
        QStringList columns;         // the table's columns the file holds, in the file's order
        QList<QList<QVariant>> rows; // one value per column
    };

    // Checks the file's bytes against `table`.
    static Plan read(const QString &table, const QByteArray &bytes, const Progress &progress = {});

    struct Outcome
    {
        bool ok = false;
        bool cancelled = false; // stopped through the progress; nothing was written
        QString message;        // the failure, in the user's words
        int filled = 0;         // records written into empty ones
        int appended = 0;       // records added after the last one
    };

    // Imports the file `source` into `table` of the database file `databasePath`. The progress
    // runs from 0 to 1000: the reading of the file, then the writing of the records.
    static Outcome importFile(const QString &databasePath, const QString &table,
                              const QString &source, SimDatabase::Placement placement,
                              const Progress &progress = {});

    // How the bytes of a CSV file decode: UTF-8 when they are UTF-8 throughout (or say so by
    // their byte-order mark); otherwise CP932, the code page a spreadsheet on a Japanese system
    // saves in, and the one Japanese brokers write their histories in. `cp932` (when given)
    // tells which.
    static CsvReader::Decoding decodingOf(const QByteArray &bytes, bool *cp932 = nullptr);

    // Whether `column` of `table` holds a number the calculator reads (a price, a rate, ...).
    static bool isNumberColumn(const QString &table, const QString &column);
    // Whether `text` is a number in its plainest form: digits, a decimal point between digits
    // and a leading minus.
    static bool isPlainNumber(const QString &text);
};
