#pragma once

#include "store/watcheddevice.h"

#include <QSaveFile>
#include <QString>

// A file written as a whole: the bytes go to a temporary file beside the target, which takes
// the target's name only once everything is written, so that a failure or a cancel leaves an
// earlier file of that name as it was. Every failure, however the system reports it, is named
// through FileFailure with the cause it had when it happened (a full disk, a refused folder).
class SavedFile
{
public:
    explicit SavedFile(const QString &target);
    SavedFile(const SavedFile &) = delete;
    SavedFile &operator=(const SavedFile &) = delete;

    // Opens the temporary file; false with reason().
    bool open();
    // Where the content goes once open.
    QIODevice *device() { return &m_watched; }
    // Gives the file its name; false with reason(), and then nothing changed.
    bool commit();
    // Drops what was written; an earlier file stays as it was.
    void cancel();

    bool failed() const { return m_watched.failed(); }
    // Why it failed, in the user's words ("ディスクの空き容量が足りません（No space left on
    // device）").
    QString reason() const { return m_watched.reason(); }

private:
    QSaveFile m_file;
    WatchedDevice m_watched;
};
