#pragma once

#include <QObject>

class DocumentFrame;
class EditCommands;
class FileCommands;
class FontToolBar;
class FormatToolBar;
class MainMenuBar;
class QMdiArea;

// Wires the main window's menus and toolbars to the commands of the document windows, and
// the document windows' toolbar news back to the toolbars.
class DocumentMenus : public QObject
{
    Q_OBJECT

public:
    DocumentMenus(QMdiArea *area, MainMenuBar *menus, FormatToolBar *tbToolBar,
                  FontToolBar *Toolbar1, QObject *parent = nullptr);

    DocumentFrame *frame() const { return m_frame; }
    FileCommands *fileCommands() const { return m_fileCommands; }
    EditCommands *editCommands() const { return m_editCommands; }

private:
    DocumentFrame *m_frame = nullptr;
    FileCommands *m_fileCommands = nullptr;
    EditCommands *m_editCommands = nullptr;
};
