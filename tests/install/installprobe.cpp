// Run from an installed program's folder, as the program itself would be: says where the
// guide documents, the help file and the database are found, and fails when any is missing.

#include "documents/filecommands.h"
#include "store/programfolder.h"
#include "store/simdatabase.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
bool found(const QString &what, const QString &path)
{
    const bool exists = QFileInfo(path).isFile() && QFileInfo(path).isReadable();
    std::printf("%s: %s%s\n", qPrintable(what), qPrintable(path), exists ? "" : " (missing)");
    return exists;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(u"Kanelogica"_qs);
    QCoreApplication::setApplicationName(u"Kanelogica"_qs);

    bool ok = true;
    for (const auto guide :
         {FileCommands::LinkSite, FileCommands::UsStock, FileCommands::JapanStock})
        ok = found(u"guide"_qs, ProgramFolder::file(FileCommands::guideFileName(guide))) && ok;
    if (QCoreApplication::arguments().contains(u"--help-file"_qs))
        ok = found(u"help"_qs, ProgramFolder::file(u"Kanelogica.hlp"_qs)) && ok;

    // The calculator windows open the database this way; a first open makes it.
    SimDatabase database;
    const QString path = SimDatabase::programFile();
    if (!database.open(path, SimDatabase::tables().first().name)) {
        std::printf("database: %s cannot be opened: %s\n", qPrintable(path),
                    qPrintable(database.errorString()));
        return 1;
    }
    database.close();
    ok = found(u"database"_qs, path) && ok;
    return ok ? 0 : 1;
}
