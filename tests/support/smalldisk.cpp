/*
 * Mounts a 64 KiB tmpfs on a temporary folder by running the mount command, and unmounts it when
 * destroyed. A failure in either step becomes a reason string and is not raised as an error.
 */
#include "support/smalldisk.h"

#include <QFile>
#include <QProcess>

namespace {

// Runs `program` with `arguments`; empty when it succeeded, else what went wrong.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A command that has not finished within 10 seconds counts as failed, with QProcess's error
    // string as the reason.
    if (!process.waitForFinished(10000))
        return program + u" did not run: "_qs + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

} // namespace

SmallDisk::SmallDisk()
{
    if (!m_dir.isValid()) {
        m_why = u"no temporary folder to mount on"_qs;
        return;
    }
    const QString failed = run(
        u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=64k"_qs, u"tmpfs"_qs, m_dir.path()});
    m_mounted = failed.isEmpty();
    if (!m_mounted)
        m_why = u"cannot mount a 64 KiB tmpfs here (%1)"_qs.arg(failed);
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        run(u"umount"_qs, {u"--lazy"_qs, m_dir.path()});
}

QString SmallDisk::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

void SmallDisk::fill()
{
    QFile filler(m_dir.filePath(u"filler"_qs));
    // Unbuffered, so each write reaches the disk at once and its return value shows whether it
    // fit.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'x');
    // Writes 512-byte blocks until one is refused or cut short.
    while (filler.write(block) == block.size()) {
    }
    // What a block did not take, a byte may.
    while (filler.write("x", 1) == 1) {
    }
}
