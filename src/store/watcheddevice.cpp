#include "store/watcheddevice.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

WatchedDevice::WatchedDevice(QIODevice *inner, const QString &path)
    : m_inner(inner)
    , m_path(path)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void WatchedDevice::noteFailure(int systemError)
{
    if (m_failed)
        return;
    m_failed = true;
    const auto *file = qobject_cast<QFileDevice *>(m_inner);
    if (systemError == 0 && file && file->error() == QFileDevice::ResourceError)
        systemError = ENOSPC; // what Qt reports for a write refused for want of room
    if (systemError == 0
        || FileFailure::causeOf(m_path, FileFailure::Access::Write, systemError)
               == FileFailure::Cause::Other) {
        // The error number said nothing useful: a disk without a byte left is full, and it
        // is full only as long as the unfinished file is on it, which is now.
        const QStorageInfo disk(QFileInfo(m_path).absolutePath());
        if (disk.isValid() && disk.bytesAvailable() == 0)
            systemError = ENOSPC;
    }
    m_systemError = systemError;
    const QString innerText = m_inner->errorString();
    if (file && file->error() != QFileDevice::NoError && !innerText.isEmpty())
        m_systemText = innerText;
    else if (systemError != 0)
        m_systemText = QString::fromLocal8Bit(std::strerror(systemError));
    setErrorString(reason());
}

FileFailure::Cause WatchedDevice::cause() const
{
    return FileFailure::causeOf(m_path, FileFailure::Access::Write, m_systemError);
}

QString WatchedDevice::reason() const
{
    return FileFailure::reason(m_path, FileFailure::Access::Write, m_systemError, m_systemText);
}

qint64 WatchedDevice::readData(char *, qint64)
{
    return -1;
}

qint64 WatchedDevice::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    errno = 0;
    const qint64 written = m_inner->write(data, size);
    if (written != size) {
        noteFailure(errno);
        return -1;
    }
    return written;
}
