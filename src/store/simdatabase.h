#pragma once

#include "store/filefailure.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class RawStatement;

// The simulation database: one SQLite file in the program folder with a table for each
// calculator window. A missing file is made with empty rows to fill in (the program never adds
// or deletes a record); an existing file is used as it is and is checked, without writing to it,
// before anything is written. Records are reached by rowid, one at a time, so that a step
// through a long table never loads the table.
//
// Each object is one connection of its own, so several navigators can have the file open at
// once. Values are always passed as bound parameters.
class SimDatabase
{
public:
    struct Table
    {
        QString name;
        QStringList columns;     // in the order of the file
        QStringList dateColumns; // the columns that hold ISO dates (or NULL)
    };

    // The four tables of a new file and the columns each must have, letter for letter.
    static const QList<Table> &tables();
    static const Table *table(const QString &name);

    // The file the calculator windows open: "kanelogica.db" in the program folder, or in the
    // user's data folder when the program is installed.
    static QString programFile();

    // How many rows a new file carries in each table.
    static constexpr int newFileRows = 50;

    // How long a read or write waits for another program that holds the file before it gives
    // up and says the file is in use.
    static constexpr int busyTimeoutMs = 250;

    // Removes the scratch files that a make of the file beside `path` left behind when the
    // program was stopped in the middle, with their journals; no other name is touched.
    // Returns how many files went. Opening and making the file call it.
    static int removeLeftovers(const QString &path);

    // Makes a new file at `path` with the four tables, `rows` rows each and the worked example
    // in the first row, dated `today`. The file appears complete or not at all; an existing
    // file is never touched. On failure returns false and sets `error`.
    static bool create(const QString &path, QString *error, int rows = newFileRows,
                       const QDate &today = QDate::currentDate());

    // Why the last open, read or write failed, where the user can do something about it.
    enum class Failure {
        None,
        Locked,   // another program holds the file: trying again later may work
        ReadOnly, // the file or its folder cannot be written
        Full,     // the disk is full
        Missing,  // the file was moved or deleted while open
        Other,
    };

    SimDatabase();
    ~SimDatabase();
    SimDatabase(const SimDatabase &) = delete;
    SimDatabase &operator=(const SimDatabase &) = delete;

    // Opens `path` for reading and writing `table`, creating the file first when it is
    // missing. An existing file is first checked read-only: it must be an SQLite database
    // holding `table` with every column of the table and every column in `extraColumns`.
    // On failure returns false with errorString() saying, in the user's words, what is wrong;
    // the file is left as it was.
    bool open(const QString &path, const QString &table, const QStringList &extraColumns = {});
    void close();
    bool isOpen() const;
    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }
    QString path() const { return m_path; }
    QString tableName() const { return m_table; }

    // The number of records, or -1 when it cannot be read.
    int count();

    enum class Step { First, Previous, Next, Last, Same };

    struct Row
    {
        qint64 rowid = -1;
        QList<QVariant> values; // one for each column asked for; a NULL is a null QVariant
    };

    // Reads `columns` of the record that `step` leads to from the record `from` (a rowid;
    // ignored for First and Last). Returns no row when there is none that way (or the table
    // is empty); sets `failed` (when given) and errorString() when the read itself fails.
    std::optional<Row> fetch(Step step, qint64 from, const QStringList &columns,
                             bool *failed = nullptr);

    // Writes `values` (column -> value; a null QVariant writes NULL) into the record `rowid`
    // in one transaction. False with errorString() when nothing could be written.
    bool update(qint64 rowid, const QList<std::pair<QString, QVariant>> &values);

    // Reads `columns` of every record in order with one statement and hands each row to
    // `each`, which returns false to stop. False with errorString() when the read fails (a stop
    // asked for by `each` is no failure).
    bool readAll(const QStringList &columns,
                 const std::function<bool(const QList<QVariant> &values)> &each);

    // The first record that holds nothing in any column of the table, or, when every record
    // holds something, a new empty record added after the last one: its rowid, or -1 with
    // errorString() when neither could be had.
    qint64 emptyRecord();
    // The place of the record `rowid` in the table's order, from 0; -1 when it cannot be read.
    int position(qint64 rowid);

    // Whether a record holds nothing: every column NULL or an empty text.
    static bool isEmptyRecord(const QList<QVariant> &values);

    // Where imported rows go.
    enum class Placement {
        Append,            // new records after the last one
        EmptyRecordsFirst, // into the empty records in order, then new records after the last
    };

    // Writes `rows` (each one value per column of `columns`) in one transaction: all of them or,
    // on failure, none. `filled` and `appended` (when given) say how many went into empty
    // records and how many were added. False with errorString() when nothing was written.
    // `progress` (when given) hears of the records written and the records in all now and then;
    // when it returns false nothing is written and `cancelled` (when given) is set.
    bool importRows(const QStringList &columns, const QList<QList<QVariant>> &rows,
                    Placement placement, int *filled = nullptr, int *appended = nullptr,
                    const std::function<bool(int done, int total)> &progress = {},
                    bool *cancelled = nullptr);

    // The same for `rowCount` rows given as UTF-8 texts: `text(row, column)` gives a value, or
    // a null view for NULL, and must stay valid until the call returns. Meant for long imports:
    // no value is copied on its way to SQLite.
    using TextAt = std::function<QByteArrayView(qsizetype row, qsizetype column)>;
    bool importTexts(const QStringList &columns, qsizetype rowCount, const TextAt &text,
                     Placement placement, int *filled = nullptr, int *appended = nullptr,
                     const std::function<bool(int done, int total)> &progress = {},
                     bool *cancelled = nullptr);

private:
    // What the two imports share: `bindRow` binds the values of a row to the first parameters
    // of a statement.
    bool importWith(const QStringList &columns, qsizetype rowCount,
                    const std::function<void(RawStatement &statement, qsizetype row)> &bindRow,
                    Placement placement, int *filled, int *appended,
                    const std::function<bool(int done, int total)> &progress, bool *cancelled);
    bool check(const QString &path, const QString &table, const QStringList &columns);
    QString checkTable(const QString &table, const QStringList &columns);
    bool rollBackHotJournal(const QString &path);
    void noteFailure(const QSqlError &error);
    // A statement on the open table failed: its failure noted and told in the user's words.
    void noteError(const QSqlError &error);
    // The table is not open: nothing can be read or written.
    bool refuseClosed();
    bool openConnection(const QString &path, bool readOnly);
    void closeConnection();
    QString sqlError(const QString &why) const;
    QString sqlError(const QSqlError &error) const;

    QString m_connection;
    QString m_path;
    QString m_table;
    QString m_error;
    Failure m_failure = Failure::None;
    FileFailure::Cause m_cause = FileFailure::Cause::Other; // what the system said of a failure
    QSqlDatabase m_db;
};
