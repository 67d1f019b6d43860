#pragma once

#include <QString>

// The program folder is where the executable lies. Run from a build tree or an unpacked
// folder, it holds the guide documents and the help file, and the database is kept beside
// them. Installed, the executable lies in a folder the user cannot write: the guide documents
// and the help file are read from the installed data folder and the database is kept in the
// user's data folder.
namespace ProgramFolder {

// Where the program's files lie for one program folder.
struct Locations
{
    QString documents;     // the guide documents and the help file
    QString database;      // the database file's folder
    bool portable = false; // everything in the program folder
};

// Decides where the program's files lie: all in the program folder when it is writable and
// holds the program's files; otherwise the documents are read from the program folder when it
// holds them, else from the installed data folder, and the database goes to the user's data
// folder. A folder whose write permissions are all off counts as read-only for every user.
Locations locate(const QString &programFolder);

// The executable's folder, or the folder set by setPath.
QString path();
// Points the program folder at a folder for the rest of the run and keeps everything there, as
// for a portable program; an empty path goes back to the executable's folder and its decision.
void setPath(const QString &folder);
// One of the files the program ships (a guide document, the help file).
QString file(const QString &name);
// The database file; its folder is made when it is missing.
QString databaseFile();

} // namespace ProgramFolder
