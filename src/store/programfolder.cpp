#include "store/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}

// The files the program ships beside the executable: finding any of them marks a folder as
// the program's own.
const QStringList &shippedFiles()
{
    static const QStringList files{u"linksite.rtf"_qs, u"usstock.rtf"_qs, u"japanstock.rtf"_qs,
                                   u"Kanelogica.hlp"_qs};
    return files;
}

bool holdsProgramFiles(const QDir &folder)
{
    for (const QString &name : shippedFiles()) {
        if (QFileInfo(folder.filePath(name)).isFile())
            return true;
    }
    return false;
}

bool writable(const QString &folder)
{
    // The super-user may write anywhere, so a folder made read-only for everyone is known by
    // the write bits of its mode rather than by the user's access alone.
    const QFileInfo info(folder);
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isDir() && info.isWritable() && (info.permissions() & anyWrite);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

Locations locate(const QString &programFolder)
{
    const QDir folder(programFolder);
    const bool holdsFiles = holdsProgramFiles(folder);
    Locations locations;
    locations.portable = holdsFiles && writable(programFolder);
    if (locations.portable) {
        locations.documents = folder.absolutePath();
        locations.database = folder.absolutePath();
        return locations;
    }
    // The installed data folder lies at the same place relative to the executable under any
    // installation prefix.
    locations.documents
        = holdsFiles
              ? folder.absolutePath()
              : QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(KANELOGICA_DATA_FROM_BIN)));
    locations.database = userDataFolder();
    return locations;
}

QString path()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

namespace {
Locations current()
{
    if (!overridden().isEmpty())
        return {overridden(), overridden(), true};
    return locate(QCoreApplication::applicationDirPath());
}
} // namespace

QString file(const QString &name)
{
    return QDir(current().documents).filePath(name);
}

QString databaseFile()
{
    const Locations locations = current();
    if (!locations.portable)
        QDir().mkpath(locations.database);
    return QDir(locations.database).filePath(u"kanelogica.db"_qs);
}

} // namespace ProgramFolder
