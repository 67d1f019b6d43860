#include "store/databasebackup.h"

#include "store/filefailure.h"
#include "store/simdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// SQLite's text for the last failure on `db`, or for `code` when there is no connection.
QString sqliteText(sqlite3 *db, int code)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// The cause of SQLite's failure `code` on the file `path`, in the user's words, with SQLite's
// own text as the detail.
QString sqliteReason(sqlite3 *db, int code, const QString &path, FileFailure::Access access)
{
    return FileFailure::databaseReason(path, access, code, db ? sqlite3_system_errno(db) : 0,
                                       sqliteText(db, code));
}

} // namespace

bool DatabaseBackup::copy(const QString &source, const QString &target, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = u"バックアップ ファイル「%1」を作成できません。%2。"_qs.arg(
                QDir::toNativeSeparators(target), why);
        return false;
    };
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (!from.isFile())
        return fail(u"データベース ファイル「%1」: %2"_qs.arg(
            QDir::toNativeSeparators(source),
            FileFailure::reason(source, FileFailure::Access::Read, ENOENT, {})));
    // Renaming a copy over the file itself would leave every open window writing into a file
    // that no longer has a name.
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
        return fail(u"データベース ファイルそのものには書き込めません"_qs);
    if (to.isDir())
        return fail(FileFailure::causeText(FileFailure::Cause::IsFolder));

    QString scratch;
    {
        QTemporaryFile reserve(to.absoluteDir().filePath(to.fileName() + u".saving-XXXXXX"_qs));
        errno = 0;
        if (!reserve.open())
            return fail(FileFailure::reason(target, FileFailure::Access::Write, errno,
                                            reserve.errorString()));
        reserve.setAutoRemove(false);
        scratch = reserve.fileName();
    }
    const auto removeScratch = [&scratch] {
        QFile::remove(scratch);
        QFile::remove(scratch + u"-journal"_qs);
    };

    sqlite3 *in = nullptr;
    sqlite3 *out = nullptr;
    QString why;
    int code = sqlite3_open_v2(QFile::encodeName(source).constData(), &in, SQLITE_OPEN_READONLY,
                               nullptr);
    if (code != SQLITE_OK) {
        why = sqliteReason(in, code, source, FileFailure::Access::Read);
    } else {
        sqlite3_busy_timeout(in, 2000);
        code = sqlite3_open_v2(QFile::encodeName(scratch).constData(), &out, SQLITE_OPEN_READWRITE,
                               nullptr);
        if (code != SQLITE_OK)
            why = sqliteReason(out, code, target, FileFailure::Access::Write);
    }
    if (why.isEmpty()) {
        sqlite3_backup *backup = sqlite3_backup_init(out, "main", in, "main");
        if (!backup) {
            why = sqliteReason(out, sqlite3_errcode(out), target, FileFailure::Access::Write);
        } else {
            // One step copies the whole file under one read lock. A window that stores a record
            // meanwhile waits for its busy timeout; the copy of a file of this size is done
            // long before.
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (code != SQLITE_DONE)
                why = sqliteReason(nullptr, code, target, FileFailure::Access::Write);
            else if (finished != SQLITE_OK)
                why = sqliteReason(out, finished, target, FileFailure::Access::Write);
        }
    }
    // Closing the copy writes it to the disk (the backup's commit syncs it).
    if (out && sqlite3_close(out) != SQLITE_OK && why.isEmpty())
        why = u"コピーを閉じられません"_qs;
    if (in)
        sqlite3_close(in);
    if (!why.isEmpty()) {
        removeScratch();
        return fail(why);
    }
    // rename() replaces an existing file in one step: the target is the old file or the
    // complete copy, never anything between.
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData())
        != 0) {
        const int systemError = errno;
        removeScratch();
        return fail(FileFailure::reason(target, FileFailure::Access::Write, systemError,
                                        QString::fromLocal8Bit(std::strerror(systemError))));
    }
    return true;
}
