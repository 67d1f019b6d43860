// Opening a simulation database file: checking that it is one, rolling back a store that a
// killed program left half done, and reporting failures.
#include "store/simdatabase.h"

#include "store/filefailure.h"
#include "store/simdatabasesql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cerrno>

using namespace SimDatabaseSql;

SimDatabase::SimDatabase()
    : m_connection(newConnectionName())
{}

SimDatabase::~SimDatabase()
{
    close();
}

bool SimDatabase::open(const QString &path, const QString &table, const QStringList &extraColumns)
{
    close();
    m_error.clear();
    m_failure = Failure::None;
    m_path = path;
    m_table = table;

    if (path.isEmpty()) {
        m_error = u"データベース ファイルが指定されていません。"_qs;
        return false;
    }
    removeLeftovers(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        if (!create(path, &m_error))
            return false;
    }

    QStringList columns;
    if (const Table *known = SimDatabase::table(table))
        columns = known->columns;
    for (const QString &column : extraColumns) {
        if (!columns.contains(column, Qt::CaseInsensitive))
            columns.append(column);
    }
    if (!check(path, table, columns))
        return false;

    if (!openConnection(path, false)) {
        noteFailure(m_db.lastError());
        m_error = u"データベース ファイル「%1」を開けません（%2）。"_qs.arg(shown(path), m_error);
        closeConnection();
        return false;
    }
    return true;
}

// Looks at an existing file without writing to it: read-only, so that not even SQLite's own
// files appear beside it, and before the file is ever opened for writing.
bool SimDatabase::check(const QString &path, const QString &table, const QStringList &columns)
{
    const QString file = shown(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        m_error = u"「%1」はフォルダーで、データベース ファイルではありません。"_qs.arg(file)
                  + untouched();
        return false;
    }
    QFile raw(path);
    errno = 0;
    if (!raw.open(QIODevice::ReadOnly)) {
        m_error = u"データベース ファイル「%1」を読めません。%2。"_qs.arg(
                      file, FileFailure::reason(path, FileFailure::Access::Read, errno,
                                                raw.errorString()))
                  + untouched();
        return false;
    }
    const QByteArray header = raw.read(16);
    raw.close();
    if (header != QByteArray("SQLite format 3\0", 16)) {
        m_error
            = u"「%1」は SQLite のデータベース ファイルではありません。"_qs.arg(file) + untouched();
        return false;
    }

    const auto inspect = [&] {
        if (!openConnection(path, true)) {
            noteFailure(m_db.lastError());
            const QString why = m_error;
            closeConnection();
            return u"を読めません（%1）。"_qs.arg(why);
        }
        const QString problem = checkTable(table, columns);
        closeConnection();
        return problem;
    };
    m_failure = Failure::None;
    QString problem = inspect();
    // A store cut off in the middle (the program killed, the power gone) leaves its journal
    // beside the file. A connection that may not write cannot put the file back as it was
    // before that store, and says the database is read-only; a connection that may write does
    // it as it first reads, as it would at any later use of the file.
    if (!problem.isEmpty() && m_failure == Failure::ReadOnly
        && QFileInfo::exists(journalOf(path))) {
        if (rollBackHotJournal(path))
            problem = inspect();
        else
            problem
                = u"を読めません。前回の保存が途中で終わったままで、元に戻せません（%1）。"_qs.arg(
                    m_error);
    }
    if (problem.isEmpty()) {
        m_failure = Failure::None;
        return true;
    }
    if (m_failure == Failure::Locked) {
        m_error = u"データベース ファイル「%1」はほかのプログラムが使用中のため、今は開けません。"
                  u"ファイルは変更していません。"_qs.arg(file);
        return false;
    }
    m_error = u"データベース ファイル「%1」"_qs.arg(file) + problem + untouched();
    return false;
}

// Opens the file for writing and reads from it, which makes SQLite roll back the store that a
// journal beside the file records. False, with m_error, when that cannot be done.
bool SimDatabase::rollBackHotJournal(const QString &path)
{
    bool ok = openConnection(path, false);
    if (ok) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        ok = query.exec(u"SELECT count(*) FROM sqlite_master"_qs) && query.next();
        if (!ok) {
            noteFailure(query.lastError());
            m_error = query.lastError().text();
        }
        query.finish();
    } else {
        noteFailure(m_db.lastError());
    }
    closeConnection();
    return ok;
}

// What is wrong with `table` in the open file, or nothing.
QString SimDatabase::checkTable(const QString &table, const QStringList &columns)
{
    const auto broken = [this](const QSqlQuery &query) {
        noteFailure(query.lastError());
        return u"は壊れているか読めません（%1）。"_qs.arg(query.lastError().text());
    };
    QStringList present;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(u"SELECT name FROM pragma_table_info(?)"_qs))
            return broken(query);
        query.addBindValue(table);
        if (!query.exec())
            return broken(query);
        while (query.next())
            present.append(query.value(0).toString());
        if (query.lastError().isValid())
            return broken(query);
    }
    if (present.isEmpty())
        return u"に表 %1 がありません。"_qs.arg(table);
    QStringList missing;
    for (const QString &column : columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            missing.append(column);
    }
    if (!missing.isEmpty())
        return u"の表 %1 に列 %2 がありません。"_qs.arg(table, missing.join(u"、"_qs));

    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(u"SELECT rowid FROM %1 LIMIT 1"_qs.arg(quoted(table))))
        return broken(query);
    query.next();
    if (query.lastError().isValid())
        return broken(query);
    query.finish();
    return {};
}

bool SimDatabase::openConnection(const QString &path, bool readOnly)
{
    closeConnection();
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, m_connection);
    m_db.setDatabaseName(path);
    // Another program may hold the file for a moment; wait a little for it, but not so long
    // that the window seems to hang before it says the file is in use.
    const QString timeout = u"QSQLITE_BUSY_TIMEOUT=%1"_qs.arg(busyTimeoutMs);
    m_db.setConnectOptions(readOnly ? u"QSQLITE_OPEN_READONLY;"_qs + timeout : timeout);
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    return true;
}

void SimDatabase::closeConnection()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void SimDatabase::close()
{
    closeConnection();
}

bool SimDatabase::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void SimDatabase::noteFailure(const QSqlError &error)
{
    m_cause = FileFailure::Cause::Other;
    switch (sqliteCode(error)) {
    case 5: // busy
    case 6: // locked
        m_failure = Failure::Locked;
        break;
    case 8: // read-only, which is also what a write says once the file was moved or deleted
        m_failure = QFileInfo::exists(m_path) ? Failure::ReadOnly : Failure::Missing;
        break;
    case 13:
        m_failure = Failure::Full;
        break;
    case 10: // input or output
    case 14: // cannot open (the journal, say)
        if (!QFileInfo::exists(m_path)) {
            m_failure = Failure::Missing;
            break;
        }
        // The system's error behind it says more: a full disk, a refused journal.
        m_cause = FileFailure::causeOfDatabase(m_path, FileFailure::Access::Write,
                                               sqliteCode(error), systemErrno(m_db));
        m_failure = m_cause == FileFailure::Cause::DiskFull   ? Failure::Full
                    : m_cause == FileFailure::Cause::ReadOnly ? Failure::ReadOnly
                    : m_cause == FileFailure::Cause::InUse    ? Failure::Locked
                                                              : Failure::Other;
        break;
    default:
        m_failure = Failure::Other;
        break;
    }
}

void SimDatabase::noteError(const QSqlError &error)
{
    noteFailure(error);
    m_error = sqlError(error);
}

bool SimDatabase::refuseClosed()
{
    m_failure = Failure::Other;
    m_error = sqlError(u"ファイルが開かれていません"_qs);
    return false;
}

// The failure noted last, in the user's words; SQLite's own text where there are none.
QString SimDatabase::sqlError(const QSqlError &error) const
{
    QString why;
    switch (m_failure) {
    case Failure::Locked:
        why = u"ほかのプログラムがファイルを使用中です"_qs;
        break;
    case Failure::ReadOnly:
        why = u"ファイルが読み取り専用です"_qs;
        break;
    case Failure::Full:
        why = u"ディスクの空きが足りません"_qs;
        break;
    case Failure::Missing:
        why = u"ファイルが移動されたか削除されました"_qs;
        break;
    case Failure::None:
    case Failure::Other:
        why = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        if (m_cause != FileFailure::Cause::Other)
            why = u"%1（%2）"_qs.arg(FileFailure::causeText(m_cause), why);
        break;
    }
    return sqlError(why);
}

QString SimDatabase::sqlError(const QString &why) const
{
    return u"データベース ファイル「%1」の表 %2: %3"_qs.arg(shown(m_path), m_table, why);
}
