/*
 * Resolves the program folder: an override held in a function-local static wins when it is
 * non-empty, otherwise the executable's folder; file() joins names onto it.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString path()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

QString file(const QString &name)
{
    return QDir(path()).filePath(name);
}

} // namespace ProgramFolder
