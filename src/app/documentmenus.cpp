/*
 * Creates the document frame and its file and edit commands, all owned by this object, and
 * connects the menu actions, toolbar signals and extra keys to those commands. In the other
 * direction, the frame's signals about the active document's format update both toolbars. The edit
 * commands take the file commands at construction, so the frame comes first and the file commands
 * before the edit commands.
 */
#include "app/documentmenus.h"

#include "app/fonttoolbar.h"
#include "app/formattoolbar.h"
#include "app/mainmenubar.h"
#include "documents/documentframe.h"
#include "documents/editcommands.h"
#include "documents/filecommands.h"
#include "documents/frmdocument.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>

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
    // New Window and New both make a new document.
    connect(menus->mnuWindowNewWindow, &QAction::triggered, file, &FileCommands::newDocument);
    connect(menus->mnuFileOpen, &QAction::triggered, file, &FileCommands::open);
    connect(menus->mnuFileClose, &QAction::triggered, file, &FileCommands::close);
    connect(menus->mnuFileSave, &QAction::triggered, file, &FileCommands::save);
    connect(menus->mnuFileSaveAs, &QAction::triggered, file, &FileCommands::saveAs);
    connect(menus->mnuFilePageSetup, &QAction::triggered, file, &FileCommands::pageSetup);
    connect(menus->mnuFilePrint, &QAction::triggered, file, &FileCommands::print);
    // The three guide entries share openGuide, told apart by the guide each lambda passes; `file`
    // is the connection's context, so the connection ends when it is destroyed.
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
    // The font toolbar's only button is spell check, so its clicks go to spellCheckClick, while
    // the format toolbar's clicks go to toolbarClick.
    connect(Toolbar1, &FontToolBar::buttonClicked, edit, &EditCommands::spellCheckClick);
    connect(Toolbar1, &FontToolBar::fontNameChosen, edit, &EditCommands::chooseFontName);
    connect(Toolbar1, &FontToolBar::fontSizeChosen, edit, &EditCommands::chooseFontSize);

    connect(m_frame, &DocumentFrame::contextMenuRequested, edit, &EditCommands::showContextMenu);

    // Keys of the document windows that no menu entry shows. They belong to the main window,
    // so they act wherever the focus is in it, on the active document window.
    QWidget *window = area->window();
    // Each key gets an unseen action on the top-level window with WindowShortcut context; the
    // action is its own connection context and is owned by the window.
    const auto key = [window](const QString &name, const QString &keys, auto command) {
        auto *action = new QAction(window);
        action->setObjectName(name);
        action->setShortcut(QKeySequence::fromString(keys, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        connect(action, &QAction::triggered, action, command);
        return action;
    };
    key(u"keyUndo"_qs, u"Ctrl+Z"_qs, [edit] { edit->undo(); });
    key(u"keyRedo"_qs, u"Ctrl+Y"_qs, [edit] { edit->redo(); });
    key(u"keySelectAll"_qs, u"Ctrl+A"_qs, [edit] { edit->selectAll(); });
    // Bold, italic and underline go through toolbarClick with the button's key text, the same path
    // a toolbar click takes.
    key(u"keyBold"_qs, u"Ctrl+B"_qs, [edit] { edit->toolbarClick(u"太字"_qs); });
    key(u"keyItalic"_qs, u"Ctrl+I"_qs, [edit] { edit->toolbarClick(u"斜体"_qs); });
    key(u"keyUnderline"_qs, u"Ctrl+U"_qs, [edit] { edit->toolbarClick(u"下線"_qs); });

    connect(m_frame, &DocumentFrame::toolbarButtonShown, tbToolBar, &FormatToolBar::setButtonValue);
    // showFontName and showFontSize only set the boxes' text, and the chosen signals come from
    // activated, so these updates do not loop back into chooseFontName or chooseFontSize.
    connect(m_frame, &DocumentFrame::fontNameShown, Toolbar1, &FontToolBar::showFontName);
    connect(m_frame, &DocumentFrame::fontSizeShown, Toolbar1, &FontToolBar::showFontSize);
}
