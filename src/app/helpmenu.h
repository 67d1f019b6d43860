#pragma once

#include "app/emptyregistry.h"
#include "app/processlauncher.h"

#include <QObject>

class HelpDialog;
class MainMenuBar;
class ProgramLauncher;
class QWidget;
class Registry;

// The commands of the main window's ﾍﾙﾌﾟ menu: the help file's table of contents and the about
// box, which is shown modally over the main window.
class HelpMenu : public QObject
{
    Q_OBJECT

public:
    HelpMenu(MainMenuBar &menus, QWidget *mainWindow);

    // The help service that opens the help file (CommonDialog1).
    HelpDialog *CommonDialog1() const { return m_CommonDialog1; }

    // The registry and launcher through which the about box finds and starts the system
    // information tool; not owned. By default the system's own.
    void setSystemServices(Registry &registry, ProgramLauncher &launcher);

    // 目次: opens "Kanelogica.hlp" in the program folder at its table of contents.
    void showContents();
    // ﾊﾞｰｼﾞｮﾝ情報: shows the about box and waits until it is closed.
    void showAbout();

private:
    QWidget *m_mainWindow = nullptr;
    HelpDialog *m_CommonDialog1 = nullptr;
    EmptyRegistry m_systemRegistry;
    ProcessLauncher m_processLauncher;
    Registry *m_registry = &m_systemRegistry;
    ProgramLauncher *m_launcher = &m_processLauncher;
};
