#pragma once

#include <QObject>

#include <optional>

class DocumentFrame;
class FileCommands;
class QMenu;
class QWidget;
class RichTextBox;
class frmDocument;

// The editing and formatting commands of the document windows: cut, copy and paste in the
// rich-text clipboard format only, the font dialog, the choices of the font name and size
// boxes, and the buttons of the two toolbars. They act on the frame's active document window.
class EditCommands : public QObject
{
    Q_OBJECT

public:
    EditCommands(DocumentFrame *frame, FileCommands *fileCommands, QObject *parent = nullptr);

    void cut();
    void copy();
    void paste();
    void undo();
    void redo();
    void selectAll();
    // The font dialog preset from the selection of the active window; the font and colour
    // chosen apply to that selection (or to the text typed next). A cancel changes nothing.
    void selectionFont();
    // The colour dialog preset from the selection's colour, applied in the same way.
    void selectionColour();
    // The menu of a right click on the document's text: cut, copy, paste, select all, and the
    // font and colour of the selection. The caller shows it and deletes it.
    QMenu *contextMenu(frmDocument *document, QWidget *parent);
    void showContextMenu(frmDocument *document, const QPoint &globalPos);
    // Opens a further window, "frmDocument", and gives the text typed next in it the font chosen
    // in the font dialog (or, after a cancel, the font the dialog was shown with).
    void fontDialog();
    // A choice from the list of the font size box or the font name box.
    void chooseFontSize(const QString &size);
    void chooseFontName(const QString &name);
    // A click on the button of the lower toolbar with `key`.
    void toolbarClick(const QString &key);
    // A click on the button of the upper toolbar with `key`.
    void spellCheckClick(const QString &key);

private:
    RichTextBox *activeBox() const;
    // Flips bold, italic or underline and shows the button as the selection then is.
    void flip(const QString &key, std::optional<bool> (RichTextBox::*get)() const,
              void (RichTextBox::*set)(bool));
    void align(int code);

    DocumentFrame *m_frame;
    FileCommands *m_fileCommands;
};
