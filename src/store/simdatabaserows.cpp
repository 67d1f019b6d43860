// Reading and writing the records of a table, and importing rows into it.
#include "store/simdatabase.h"

#include "store/rawstatement.h"
#include "store/simdatabasesql.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace SimDatabaseSql;

// Counts the table's records with one SELECT count(*). Both a closed database and a failed query
// give -1, and only the failed query is noted through noteError.
int SimDatabase::count()
{
    if (!isOpen())
        return -1;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT count(*) FROM %1"_qs.arg(quoted(m_table))) || !query.next()) {
        noteError(query.lastError());
        return -1;
    }
    const int n = query.value(0).toInt();
    query.finish();
    return n;
}

// Finds the one record beside rowid `from` in the direction `step`. With rowids 3, 7 and 9, Next
// from 7 gives 9, Previous from 7 gives 3, and Same from 8 gives none; First and Last ignore
// `from`. Running off either end returns std::nullopt with *failed left false, so callers must
// read *failed to tell the end of the table from an error.
std::optional<SimDatabase::Row> SimDatabase::fetch(Step step, qint64 from,
                                                   const QStringList &columns, bool *failed)
{
    if (failed)
        *failed = false;
    if (!isOpen()) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    QString where;
    QString order = u" ORDER BY rowid"_qs;
    switch (step) {
    case Step::First:
        break;
    case Step::Last:
        order = u" ORDER BY rowid DESC"_qs;
        break;
    case Step::Next:
        where = u" WHERE rowid > ?"_qs;
        break;
    case Step::Previous:
        where = u" WHERE rowid < ?"_qs;
        order = u" ORDER BY rowid DESC"_qs;
        break;
    case Step::Same:
        where = u" WHERE rowid = ?"_qs;
        order.clear();
        break;
    }
    QString select = u"SELECT rowid"_qs;
    if (!columns.isEmpty())
        select += u", "_qs + columnList(columns);

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The error is noted before finish(), while the query still holds it. The lambda's
    // std::nullopt becomes the empty optional of the return type.
    const auto fail = [&] {
        noteError(query.lastError());
        query.finish();
        if (failed)
            *failed = true;
        return std::nullopt;
    };
    if (!query.prepare(select + u" FROM "_qs + quoted(m_table) + where + order + u" LIMIT 1"_qs))
        return fail();
    if (!where.isEmpty())
        query.addBindValue(from);
    if (!query.exec())
        return fail();
    // A false next() means either the end of the rows or a step that failed; only the query's
    // error tells the two apart.
    if (!query.next()) {
        if (query.lastError().isValid())
            return fail();
        return std::nullopt;
    }
    Row row;
    row.rowid = query.value(0).toLongLong();
    row.values.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.values.append(query.value(int(i + 1)));
    // Done with the statement at once, so that no read lock keeps another window from writing.
    query.finish();
    return row;
}

// Writes the given values into record `rowid` inside its own write transaction, and commits only
// when exactly one record changed. An empty list succeeds at once, before the open check, and
// touches nothing. Any failure rolls the whole update back, so the record keeps its old values.
bool SimDatabase::update(qint64 rowid, const QList<std::pair<QString, QVariant>> &values)
{
    m_failure = Failure::None;
    if (values.isEmpty())
        return true;
    if (!isOpen())
        return refuseClosed();
    QStringList assignments;
    for (const auto &[column, value] : values)
        assignments.append(quoted(column) + u" = ?"_qs);

    // The transaction is run by statements of its own, so that every failure, the commit's
    // included, comes with SQLite's code.
    QSqlQuery query(m_db);
    const auto fail = [&] {
        noteError(query.lastError());
        return false;
    };
    // IMMEDIATE takes the write lock before the UPDATE runs, so a lock held by another connection
    // fails here, before anything is written.
    bool ok = query.exec(u"BEGIN IMMEDIATE"_qs);
    if (!ok)
        return fail();
    ok = query.prepare(
        u"UPDATE %1 SET %2 WHERE rowid = ?"_qs.arg(quoted(m_table), assignments.join(u", "_qs)));
    if (ok) {
        for (const auto &[column, value] : values)
            query.addBindValue(value);
        query.addBindValue(rowid);
        ok = query.exec();
    }
    if (!ok) {
        fail();
    } else if (query.numRowsAffected() != 1) {
        // A rowid that matches no record runs without error but changes 0 rows, so the missing
        // record is caught here.
        m_failure = Failure::Other;
        m_error = sqlError(u"レコードが見つかりません"_qs);
        ok = false;
    }
    query.finish();
    if (ok && !query.exec(u"COMMIT"_qs))
        ok = fail();
    if (!ok) {
        // Nothing of it stays; SQLite may have rolled back already, which is no fault.
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
    }
    return ok;
}

// Hands the `columns` of every record to `each`, in rowid order, until `each` returns false;
// stopping early that way still counts as success. The list passed to `each` is one buffer that
// each row overwrites, so a callback that keeps values must copy them.
bool SimDatabase::readAll(const QStringList &columns,
                          const std::function<bool(const QList<QVariant> &values)> &each)
{
    if (!isOpen())
        return refuseClosed();
    // SQLite's own statement: an export reads every row, and the driver's handling of each
    // value would cost more than SQLite's reading of it.
    RawStatement query(m_db);
    if (!query.prepare(
            u"SELECT %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(columns), quoted(m_table)))) {
        noteError(query.error());
        return false;
    }
    QList<QVariant> values(columns.size());
    while (query.next()) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            values[i] = query.value(int(i));
        // No error check follows an early stop, because every row handed over had already been
        // read.
        if (!each(values))
            return true;
    }
    const bool failed = query.error().isValid();
    if (failed)
        noteError(query.error());
    return !failed;
}

// Returns the rowid of the first record, by rowid, whose every column is null or empty text. When
// there is no such record it adds one with default values. Failure gives -1. The search and the
// insert share one write transaction, so two windows cannot both take the same record.
qint64 SimDatabase::emptyRecord()
{
    m_failure = Failure::None;
    if (!isOpen()) {
        refuseClosed();
        return -1;
    }
    QSqlQuery query(m_db);
    const auto fail = [&] {
        noteError(query.lastError());
        query.finish();
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
        return qint64(-1);
    };
    // The write lock at once: no other window fills the record between the look and the add.
    if (!query.exec(u"BEGIN IMMEDIATE"_qs))
        return fail();
    // An unknown table leaves no query error to note, so the failure is set here by hand and
    // rolled back directly instead of through fail().
    const Table *known = table(m_table);
    if (!known) {
        m_failure = Failure::Other;
        m_error = sqlError(u"表が見つかりません"_qs);
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
        return -1;
    }
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(known->columns),
                                                                      quoted(m_table))))
        return fail();
    qint64 found = -1;
    QList<QVariant> values(known->columns.size());
    while (found < 0 && query.next()) {
        for (qsizetype i = 0; i < values.size(); ++i)
            values[i] = query.value(int(i + 1));
        if (isEmptyRecord(values))
            found = query.value(0).toLongLong();
    }
    if (query.lastError().isValid())
        return fail();
    query.finish();
    if (found < 0) {
        if (!query.exec(u"INSERT INTO %1 DEFAULT VALUES"_qs.arg(quoted(m_table))))
            return fail();
        found = query.lastInsertId().toLongLong();
        query.finish();
    }
    if (!query.exec(u"COMMIT"_qs))
        return fail();
    return found;
}

// Gives the zero-based place of `rowid` in rowid order by counting the smaller rowids. With rowids
// 3, 7 and 9, rowid 7 is at 1, and an absent 8 gets 2, where it would fall. Returns -1 when closed
// or on failure.
int SimDatabase::position(qint64 rowid)
{
    if (!isOpen())
        return -1;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(u"SELECT count(*) FROM %1 WHERE rowid < ?"_qs.arg(quoted(m_table)))) {
        noteError(query.lastError());
        return -1;
    }
    query.addBindValue(rowid);
    if (!query.exec() || !query.next()) {
        noteError(query.lastError());
        return -1;
    }
    const int n = query.value(0).toInt();
    query.finish();
    return n;
}

// Null values and values whose text is empty count as empty. An integer 0 reads as the text "0",
// so it is not empty. A list with no values counts as empty.
bool SimDatabase::isEmptyRecord(const QList<QVariant> &values)
{
    for (const QVariant &value : values) {
        if (!value.isNull() && !value.toString().isEmpty())
            return false;
    }
    return true;
}

// Value i of a row goes to column i. A short row gets null for its missing columns, and values
// past the last column are dropped.
bool SimDatabase::importRows(const QStringList &columns, const QList<QList<QVariant>> &rows,
                             Placement placement, int *filled, int *appended,
                             const std::function<bool(int done, int total)> &progress,
                             bool *cancelled)
{
    return importWith(
        columns, rows.size(),
        [&](RawStatement &statement, qsizetype r) {
            const QList<QVariant> &row = rows[r];
            for (qsizetype i = 0; i < columns.size(); ++i)
                statement.bind(int(i), i < row.size() ? row[i] : QVariant());
        },
        placement, filled, appended, progress, cancelled);
}

// `text(r, i)` supplies each cell, and every cell is bound as text.
bool SimDatabase::importTexts(const QStringList &columns, qsizetype rowCount, const TextAt &text,
                              Placement placement, int *filled, int *appended,
                              const std::function<bool(int done, int total)> &progress,
                              bool *cancelled)
{
    return importWith(
        columns, rowCount,
        [&](RawStatement &statement, qsizetype r) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                statement.bindText(int(i), text(r, i));
        },
        placement, filled, appended, progress, cancelled);
}

// Writes `rowCount` rows in one write transaction. When `placement` asks for it, the rows fill
// empty records first and the rest are added at the end. With 5 rows and empty records at rowids 4
// and 8, rows 0 and 1 update those records and rows 2 to 4 are inserted, giving *filled 2 and
// *appended 3. A failure, or a cancel from `progress`, rolls everything back and leaves both
// counts 0. Zero rows succeed without starting a transaction.
bool SimDatabase::importWith(
    const QStringList &columns, qsizetype rowCount,
    const std::function<void(RawStatement &statement, qsizetype row)> &bindRow, Placement placement,
    int *filled, int *appended, const std::function<bool(int done, int total)> &progress,
    bool *cancelled)
{
    m_failure = Failure::None;
    if (cancelled)
        *cancelled = false;
    if (filled)
        *filled = 0;
    if (appended)
        *appended = 0;
    if (!isOpen())
        return refuseClosed();
    if (rowCount == 0)
        return true;

    QSqlQuery query(m_db);
    const auto rollBack = [this] {
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_qs);
    };
    const auto fail = [&] {
        noteError(query.lastError());
        query.finish();
        rollBack();
        return false;
    };
    // Taking the write lock at once keeps another window from writing between the look for
    // empty records and the writes into them.
    if (!query.exec(u"BEGIN IMMEDIATE"_qs))
        return fail();

    QList<qint64> empty;
    if (placement == Placement::EmptyRecordsFirst) {
        const Table *known = table(m_table);
        // A record counts as empty only if all of the table's columns are empty, not just the
        // imported ones, so a record with data elsewhere is never overwritten. When the table is
        // unknown, only the imported columns are checked.
        const QStringList all = known ? known->columns : columns;
        query.setForwardOnly(true);
        if (!query.exec(u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(columnList(all),
                                                                          quoted(m_table))))
            return fail();
        QList<QVariant> values(all.size());
        while (query.next() && empty.size() < rowCount) {
            for (qsizetype i = 0; i < all.size(); ++i)
                values[i] = query.value(int(i + 1));
            if (isEmptyRecord(values))
                empty.append(query.value(0).toLongLong());
        }
        if (query.lastError().isValid())
            return fail();
        query.finish();
    }

    // The rows go through SQLite's own statements, prepared once and bound afresh for each
    // row: a long import spends its time in SQLite, not in passing values around.
    QStringList assignments;
    QStringList marks;
    for (const QString &column : columns) {
        assignments.append(quoted(column) + u" = ?"_qs);
        marks.append(u"?"_qs);
    }
    RawStatement update(m_db);
    RawStatement insert(m_db);
    const auto failWith = [&](RawStatement &failed) {
        noteError(failed.error());
        update.finish();
        insert.finish();
        rollBack();
        return false;
    };
    // Each statement is prepared only when it will run: the UPDATE only when there are empty
    // records to fill, and the INSERT only when the rows outnumber them.
    if (!empty.isEmpty()
        && !update.prepare(u"UPDATE %1 SET %2 WHERE rowid = ?"_qs.arg(quoted(m_table),
                                                                      assignments.join(u", "_qs))))
        return failWith(update);
    if (rowCount > empty.size()
        && !insert.prepare(u"INSERT INTO %1 (%2) VALUES (%3)"_qs.arg(
            quoted(m_table), columnList(columns), marks.join(u", "_qs))))
        return failWith(insert);

    for (qsizetype r = 0; r < rowCount; ++r) {
        RawStatement &statement = r < empty.size() ? update : insert;
        bindRow(statement, r);
        // The rowid is bound in the position after the last column value, matching the WHERE
        // placeholder that follows the assignments.
        if (r < empty.size())
            statement.bind(int(columns.size()), empty[r]);
        if (!statement.run())
            return failWith(statement);
        // `progress` is called only after every 1,000th row, with 1000, 2000 and so on. An import
        // of fewer than 1,000 rows never calls it, and neither does a final partial thousand.
        // Returning false cancels the whole import.
        if (progress && (r + 1) % 1000 == 0 && !progress(int(r + 1), int(rowCount))) {
            update.finish();
            insert.finish();
            rollBack();
            if (cancelled)
                *cancelled = true;
            return false;
        }
    }
    update.finish();
    insert.finish();
    if (!query.exec(u"COMMIT"_qs))
        return fail();
    // The counts are written only after the commit, so they never count rows that were rolled
    // back.
    if (filled)
        *filled = int(empty.size());
    if (appended)
        *appended = int(rowCount - empty.size());
    return true;
}
