#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// Small pieces the simulation database's files share: quoting of names in SQL, the names of its
// connections, paths as messages show them, and SQLite's codes of a failure.
namespace SimDatabaseSql {

// A table or column name as SQL writes it, in double quotes.
QString quoted(const QString &identifier);

// Names quoted and joined by commas.
QString columnList(const QStringList &columns);

// A connection name that no other open database uses.
QString newConnectionName();

// A path as messages show it.
QString shown(const QString &path);

// Said after every complaint about an existing file, so the user knows nothing was lost.
QString untouched();

// SQLite's primary result code of a failure, or -1 when it gives none.
int sqliteCode(const QSqlError &error);

// The system's error number behind the last failure of SQLite on the connection `db`
// (sqlite3_system_errno), or 0.
int systemErrno(const QSqlDatabase &db);

// The journal SQLite keeps beside the file while a store is under way.
QString journalOf(const QString &path);

} // namespace SimDatabaseSql
