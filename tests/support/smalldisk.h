#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system of 64 KiB of its own (a tmpfs mounted on a temporary folder) on which a test
// runs a file command out of room. Mounting needs the right to mount: where the test lacks it,
// isMounted() is false and why() says so for the test's QSKIP. Unmounted when it goes.
class SmallDisk
{
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // A path on the disk.
    QString filePath(const QString &name) const;
    // Fills what room is left with a file of its own, so that the next write fails at once.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
