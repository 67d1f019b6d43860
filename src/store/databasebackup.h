#pragma once

#include <QString>

// A consistent copy of the simulation database taken while windows may have it open: SQLite's
// online backup reads the file page by page under a read lock, so the copy is the file as one
// finished store left it, never half of a store. The copy is made under a scratch name in the
// target's folder and takes the target's name only when it is complete, so a failure leaves
// an earlier file of that name as it was.
class DatabaseBackup
{
public:
    // Copies the database `source` to `target`. False with `error` saying why in the user's
    // words; then `target` is as it was.
    static bool copy(const QString &source, const QString &target, QString *error);
};
