#pragma once

#include <QString>

// The program folder: where the executable lies, with the database, the guide documents and
// the help file beside it. Tests point it at a temporary folder.
namespace ProgramFolder {

QString path();
// Replaces the folder for the rest of the run; an empty path goes back to the executable's.
void setPath(const QString &folder);
// A file in the program folder.
QString file(const QString &name);

} // namespace ProgramFolder
