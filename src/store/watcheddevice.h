#pragma once

#include "store/filefailure.h"

#include <QIODevice>
#include <QString>

// A write-only device over another that keeps why the first write failed, taken the moment it
// failed: the system's error number is overwritten by the calls that follow, and a disk that
// was full has room again once the unfinished file is removed. A write cut short counts as a
// failure too, since a file reports a write stopped by a full disk as fewer bytes written and
// no error.
class WatchedDevice : public QIODevice
{
public:
    // Watches the writes to `inner` (not owned, already open for writing), a device for the
    // file `path`. Opens itself for writing.
    WatchedDevice(QIODevice *inner, const QString &path);

    // Notes a failure of a step beside the writes (a flush, a commit) with the error number
    // `systemError` taken right after it; the first failure is the one kept.
    void noteFailure(int systemError);

    bool failed() const { return m_failed; }
    int systemError() const { return m_systemError; }
    // Why it failed in the user's words, with the system's text as a detail.
    FileFailure::Cause cause() const;
    QString reason() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice *m_inner;
    QString m_path;
    bool m_failed = false;
    int m_systemError = 0;
    QString m_systemText;
};
