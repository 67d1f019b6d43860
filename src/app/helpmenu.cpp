/*
 * Connects the two help menu entries. The contents entry points the help dialog at the help file
 * and the finder command, then shows it. The about entry runs the about box modally with the
 * registry and launcher currently held.
 */
#include "app/helpmenu.h"

#include "app/frmabout.h"
#include "app/mainmenubar.h"
#include "help/helpdialog.h"
#include "store/programfolder.h"

#include <QAction>

HelpMenu::HelpMenu(MainMenuBar &menus, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    m_CommonDialog1 = new HelpDialog(mainWindow);
    connect(menus.mnuHelpContents, &QAction::triggered, this, &HelpMenu::showContents);
    connect(menus.mnuHelpAbout, &QAction::triggered, this, &HelpMenu::showAbout);
}

void HelpMenu::setSystemServices(Registry &registry, ProgramLauncher &launcher)
{
    // Replaces the defaults, which point at the object's own members. This takes effect from the
    // next showAbout.
    m_registry = &registry;
    m_launcher = &launcher;
}

void HelpMenu::showContents()
{
    m_CommonDialog1->setHelpFile(ProgramFolder::file(u"Kanelogica.hlp"_qs));
    m_CommonDialog1->setHelpCommand(HelpDialog::helpFinder);
    m_CommonDialog1->showHelp();
}

void HelpMenu::showAbout()
{
    // Built on the stack, so the box is destroyed when exec returns.
    frmAbout box(*m_registry, *m_launcher, m_mainWindow);
    box.exec();
}
