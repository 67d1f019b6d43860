#include "app/module1.h"

#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "app/startupmemory.h"
#include "app/systemclock.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>

namespace Module1 {

namespace {

QPointer<frmMain> theMainWindow;
SystemClock systemClock;

} // namespace

void Main()
{
    auto *splash = new frmSplash;
    splash->showAndPaint();

    // The settings store lives as long as the application and is written out with it.
    auto *settings = new QSettings(u"Kanelogica"_qs, u"Kanelogica"_qs, qApp);
    theMainWindow = new frmMain(*settings, systemClock);
    theMainWindow->setAttribute(Qt::WA_DeleteOnClose);
    theMainWindow->load();

    splash->close();
    delete splash;

    // The program ends as soon as the main window has closed; other windows still open are
    // discarded with it.
    QObject::connect(theMainWindow, &frmMain::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    StartupMemory::reportAfterFirstPaint(theMainWindow);
    theMainWindow->show();
}

frmMain *mainWindow()
{
    return theMainWindow;
}

} // namespace Module1
