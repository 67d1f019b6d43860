#pragma once

#include <QString>

// The yardstick of the CSV benches: what SQLite itself takes to export a table as CSV and to
// import such a file, by the sqlite3 shell (".mode csv" with ".once", ".import") when it is on
// the PATH, otherwise by the same work done here through SQLite's C API.
namespace SqliteAnchor {

// "sqlite3 shell" or "SQLite C API": which of the two the figures come from.
QString name();

// Imports the CSV file `csv` (a header row, then the records) into the existing table `table`
// of the database file `database`, in one transaction. Seconds taken, or -1 on failure.
double importFile(const QString &database, const QString &table, const QString &csv);

// Exports every row of `table` in rowid order with a header row to the file `csv`. Seconds
// taken, or -1 on failure.
double exportFile(const QString &database, const QString &table, const QString &csv);

} // namespace SqliteAnchor
