#include "app/processlauncher.h"

#include <QFileInfo>
#include <QProcess>

bool ProcessLauncher::start(const QString &path)
{
    // The path names the program itself: it is never handed to a shell, and it takes no
    // arguments, so nothing in it can change what is run.
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    return process.startDetached();
}
