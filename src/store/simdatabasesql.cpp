#include "store/simdatabasesql.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlDriver>

#include <sqlite3.h>

namespace SimDatabaseSql {

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(u'"', u"\"\""_qs);
    return u'"' + inner + u'"';
}

QString columnList(const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &column : columns)
        quotedColumns.append(quoted(column));
    return quotedColumns.join(u", "_qs);
}

QString newConnectionName()
{
    static QAtomicInt counter;
    return u"kanelogica-records-%1"_qs.arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Said after every complaint about an existing file, so the user knows nothing was lost.
QString untouched()
{
    return u"ファイルは変更していません。このウィンドウではレコードの表示と保存ができません。"_qs;
}

// SQLite's primary result code of a failure, or -1 when it gives none.
int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (ok)
        return code & 0xff; // an extended code carries the primary one in its low byte
    // A failure reported by the driver itself (a commit, say) carries only SQLite's text.
    const QString text = error.databaseText();
    if (text.contains(u"is locked"_qs))
        return 5;
    if (text.contains(u"readonly database"_qs))
        return 8;
    if (text.contains(u"disk is full"_qs))
        return 13;
    return -1;
}

int systemErrno(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return connection ? sqlite3_system_errno(connection) : 0;
}

// The journal SQLite keeps beside the file while a store is under way.
QString journalOf(const QString &path)
{
    return path + u"-journal"_qs;
}

} // namespace SimDatabaseSql
