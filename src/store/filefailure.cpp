/*
 * Works out why a file or SQLite database operation failed, as one Cause, and turns that cause
 * into a Japanese message for the user. causeOf looks at the file's own state first, then the
 * errno value, then, for a write, the disk. causeOfDatabase tries SQLite's result code before
 * falling back to causeOf. reason and databaseReason both build their text through withDetail,
 * which appends the system's or SQLite's own text when it says anything.
 */
#include "store/filefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

#include <cerrno>

namespace FileFailure {

namespace {

// errno values with no matching cause, 0 among them, give Other, so causeOf goes on to examine the
// file and its disk.
Cause causeOfError(int systemError)
{
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        return Cause::NotFound;
    case EACCES:
    case EPERM:
        return Cause::NoPermission;
    case EISDIR:
        return Cause::IsFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::DiskFull;
    case EROFS:
        return Cause::ReadOnly;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
        return Cause::InUse;
    default:
        return Cause::Other;
    }
}

} // namespace

Cause causeOf(const QString &path, Access access, int systemError)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Cause::IsFolder;
    if (access == Access::Read && !info.exists())
        return Cause::NotFound;
    // A file being written need not exist yet, only its folder: writing "/a/b/c.csv" with no
    // "/a/b" gives NotFound.
    if (access == Access::Write && !info.absoluteDir().exists())
        return Cause::NotFound;
    const Cause fromSystem = causeOfError(systemError);
    if (fromSystem != Cause::Other)
        return fromSystem;
    if (access == Access::Write) {
        // A write that fails at the end of a full disk often leaves no error number behind.
        const QStorageInfo disk(info.absolutePath());
        // These disk checks run only once errno has named nothing, since a failed final write may
        // leave errno unset.
        if (disk.isValid() && disk.isReadOnly())
            return Cause::ReadOnly;
        if (disk.isValid() && disk.bytesAvailable() == 0)
            return Cause::DiskFull;
        if (info.exists() && !info.isWritable())
            return Cause::ReadOnly;
    } else if (info.exists() && !info.isReadable()) {
        return Cause::NoPermission;
    }
    return Cause::Other;
}

QString causeText(Cause cause)
{
    switch (cause) {
    case Cause::NotFound:
        return u"ファイルまたはフォルダーが見つかりません"_qs;
    case Cause::NoPermission:
        return u"アクセスする権限がありません"_qs;
    case Cause::IsFolder:
        return u"その名前はフォルダーです"_qs;
    case Cause::DiskFull:
        return u"ディスクの空き容量が足りません"_qs;
    case Cause::ReadOnly:
        return u"読み取り専用のため書き込めません"_qs;
    case Cause::InUse:
        return u"ほかのプログラムが使用中です"_qs;
    case Cause::Other:
        break;
    }
    return u"ファイルを扱えません"_qs;
}

namespace {

QString withDetail(Cause cause, const QString &systemText)
{
    const QString text = causeText(cause);
    const QString detail = systemText.trimmed();
    // An empty text or "Unknown error" adds nothing, so only the cause text is returned.
    if (detail.isEmpty() || detail == u"Unknown error")
        return text;
    // NotFound with "No such file or directory" gives the cause text followed by that detail in
    // full-width parentheses.
    return u"%1（%2）"_qs.arg(text, detail);
}

} // namespace

QString reason(const QString &path, Access access, int systemError, const QString &systemText)
{
    return withDetail(causeOf(path, access, systemError), systemText);
}

Cause causeOfDatabase(const QString &path, Access access, int sqliteCode, int systemError)
{
    // Masking with 0xFF reduces an extended code to its primary code. SQLITE_IOERR_WRITE becomes
    // SQLITE_IOERR, which has no case here and is passed to causeOf with the system errno.
    switch (sqliteCode & 0xFF) {
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_READONLY:
        return Cause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::InUse;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Cause::NoPermission;
    default:
        return causeOf(path, access, systemError);
    }
}

QString databaseReason(const QString &path, Access access, int sqliteCode, int systemError,
                       const QString &sqliteText)
{
    return withDetail(causeOfDatabase(path, access, sqliteCode, systemError), sqliteText);
}

} // namespace FileFailure
