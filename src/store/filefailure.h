#pragma once

#include <QString>

// Why a file could not be read or written, in the user's words. Every file command of the
// program (documents, CSV, backup, help) names the cause through here, so that the same failure
// reads the same everywhere; the system's own English text follows only as a detail in
// parentheses.
namespace FileFailure {

enum class Access {
    Read,
    Write,
};

enum class Cause {
    NotFound,     // the file, or the folder it should go in, does not exist
    NoPermission, // the system refuses access
    IsFolder,     // the name is that of a folder
    DiskFull,     // no room left on the disk (or in the user's quota)
    ReadOnly,     // the file or the disk is read-only
    InUse,        // another program holds the file
    Other,
};

// The cause of a failure on `path`: the file's state first (missing, a folder), then the
// system's error number `systemError` (errno, taken right after the failing call; 0 when not
// known), then the disk's free space for a write.
Cause causeOf(const QString &path, Access access, int systemError);

// The cause as the user reads it ("ファイルが見つかりません").
QString causeText(Cause cause);

// The cause of a failure SQLite reported on the database file `path`: its result code
// `sqliteCode` (primary or extended) first, then the system's error number `systemError`
// behind it (sqlite3_system_errno; 0 when not known), then the file and its disk.
Cause causeOfDatabase(const QString &path, Access access, int sqliteCode, int systemError);

// The cause of SQLite's failure with SQLite's text `sqliteText` as a detail.
QString databaseReason(const QString &path, Access access, int sqliteCode, int systemError,
                       const QString &sqliteText);

// The cause with the system's text as a detail: "ファイルが見つかりません（No such file or
// directory）". The detail is left off when the system has nothing to say.
QString reason(const QString &path, Access access, int systemError, const QString &systemText);

} // namespace FileFailure
