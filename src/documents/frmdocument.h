#pragma once

#include <QWidget>

class CommonDialog;
class RichTextBox;

// A document window: one rich-text document inside the main window's frame. Its caption is the
// only record of its file: "Kanelogica N" while untitled, the path last opened or saved under a
// new name, a guide document's title, or "frmDocument". The modified flag is set by every
// change of the selection or insertion point and cleared only when the window loads; saving
// and the save-changes question leave it as it is.
class frmDocument : public QWidget
{
    Q_OBJECT

public:
    explicit frmDocument(QWidget *parent = nullptr);

    RichTextBox *rtfText() const { return m_rtfText; }
    // The window's own dialog, used only by the save-changes question.
    CommonDialog *dlgCommonDialog1() const { return m_dlgCommonDialog1; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    bool isModified() const { return m_modified; }

    // While its file is read in the window refuses to close, without a question.
    void setLoading(bool loading) { m_loading = loading; }

    // The save-changes question, asked before the window closes: true when it may close.
    bool queryUnload();

    // The web address (http or https) written in the text at `position` of the text's viewport,
    // or an empty text. A Ctrl+click on one opens it in the web browser.
    QString addressAt(const QPoint &position) const;

    // The filter of every file dialog of the document windows.
    static QString fileFilter();
    static QString untitledPrefix();

signals:
    // The selection-change step's news for the main window's toolbars: the pressed (1) or
    // released (0) state of a toolbar button, and the texts of the font name and size boxes.
    void toolbarButtonShown(const QString &key, int value);
    void fontNameShown(const QString &name);
    void fontSizeShown(const QString &size);
    // A right click (or the menu key) on the text, at `globalPos`.
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutText();
    void rtfText_SelChange();

    RichTextBox *m_rtfText = nullptr;
    CommonDialog *m_dlgCommonDialog1 = nullptr;
    bool m_modified = false;
    bool m_loading = false;
};
