#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One statement of SQLite's own on the connection of a QSqlDatabase, for the long runs of rows
// (an import, an export) where the driver's handling of each value would cost more than SQLite
// itself: prepared once, its values bound as UTF-8 text (or NULL, or a whole number) for each
// run, its rows read as the driver would read them. Failures come as a QSqlError with SQLite's
// code, as the driver gives them.
class RawStatement
{
public:
    explicit RawStatement(const QSqlDatabase &db);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    bool prepare(const QString &sql);
    // Binds the value of the parameter `index` (from 0): NULL for a null value, a whole number
    // for an integer, else the value's text.
    void bind(int index, const QVariant &value);
    void bind(int index, qint64 value);
    // Binds UTF-8 text that stays where it is until the statement runs; a null view is NULL.
    void bindText(int index, QByteArrayView text);
    // Runs a statement that returns no rows, and readies it for the next values.
    bool run();
    // Steps a query to its next row: false at the end or on failure (then error() is valid).
    bool next();
    // The column `index` (from 0) of the current row, of the kind the Qt driver would give: a
    // null QVariant for NULL, a whole number, a double, bytes, or a text.
    QVariant value(int index) const;
    // Drops the statement, and with it any lock a read holds.
    void finish();
    QSqlError error() const { return m_error; }

private:
    bool fail();

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlError m_error;
};
