#include "app/documentmenus.h"

#include "app/fonttoolbar.h"
#include "app/formattoolbar.h"
#include "app/mainmenubar.h"
#include "documents/documentframe.h"
#include "documents/editcommands.h"
#include "documents/filecommands.h"

#include <QAction>

DocumentMenus::DocumentMenus(QMdiArea *area, MainMenuBar *menus, FormatToolBar *tbToolBar,
                             FontToolBar *Toolbar1, QObject *parent)
    : QObject(parent)
{
    m_frame = new DocumentFrame(area, this);
    m_fileCommands = new FileCommands(m_frame, this);
    m_editCommands = new EditCommands(m_frame, m_fileCommands, this);
    FileCommands *file = m_fileCommands;
    EditCommands *edit = m_editCommands;

    connect(menus->mnuFileNew, &QAction::triggered, file, &FileCommands::newDocument);
    connect(menus->mnuWindowNewWindow, &QAction::triggered, file, &FileCommands::newDocument);
    connect(menus->mnuFileOpen, &QAction::triggered, file, &FileCommands::open);
    connect(menus->mnuFileClose, &QAction::triggered, file, &FileCommands::close);
    connect(menus->mnuFileSave, &QAction::triggered, file, &FileCommands::save);
    connect(menus->mnuFileSaveAs, &QAction::triggered, file, &FileCommands::saveAs);
    connect(menus->mnuFilePageSetup, &QAction::triggered, file, &FileCommands::pageSetup);
    connect(menus->mnuFilePrint, &QAction::triggered, file, &FileCommands::print);
    connect(menus->mnuKinyuukanren, &QAction::triggered, file,
            [file] { file->openGuide(FileCommands::LinkSite); });
    connect(menus->mnuBeikabu, &QAction::triggered, file,
            [file] { file->openGuide(FileCommands::UsStock); });
    connect(menus->mnuKabutorihiki, &QAction::triggered, file,
            [file] { file->openGuide(FileCommands::JapanStock); });

    connect(menus->mnuEditCut, &QAction::triggered, edit, &EditCommands::cut);
    connect(menus->mnuEditCopy, &QAction::triggered, edit, &EditCommands::copy);
    connect(menus->mnuEditPaste, &QAction::triggered, edit, &EditCommands::paste);
    connect(menus->mnuShoFont, &QAction::triggered, edit, &EditCommands::fontDialog);
    connect(tbToolBar, &FormatToolBar::buttonClicked, edit, &EditCommands::toolbarClick);
    connect(Toolbar1, &FontToolBar::buttonClicked, edit, &EditCommands::spellCheckClick);
    connect(Toolbar1, &FontToolBar::fontNameChosen, edit, &EditCommands::chooseFontName);
    connect(Toolbar1, &FontToolBar::fontSizeChosen, edit, &EditCommands::chooseFontSize);

    connect(m_frame, &DocumentFrame::toolbarButtonShown, tbToolBar, &FormatToolBar::setButtonValue);
    connect(m_frame, &DocumentFrame::fontNameShown, Toolbar1, &FontToolBar::showFontName);
    connect(m_frame, &DocumentFrame::fontSizeShown, Toolbar1, &FontToolBar::showFontSize);
}
