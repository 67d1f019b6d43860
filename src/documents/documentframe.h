#pragma once

#include <QList>
#include <QObject>

class CommonDialog;
class QMdiArea;
class QMdiSubWindow;
class frmDocument;

// The document windows of the main window's frame: makes them, counts the untitled ones,
// knows the active one, holds the shared common dialog of the file and font commands, and
// passes the windows' toolbar news on to the main window.
class DocumentFrame : public QObject
{
    Q_OBJECT

public:
    explicit DocumentFrame(QMdiArea *area, QObject *parent = nullptr);

    QMdiArea *area() const { return m_area; }
    // The main window, parent of the dialogs.
    QWidget *window() const;
    CommonDialog *dlgCommonDialog() const { return m_dlgCommonDialog; }

    // How many untitled windows have been made in this run; never lowered.
    int documentCounter() const { return m_documentCounter; }

    // The document window active in the frame, or nullptr.
    frmDocument *activeDocument() const;
    QList<frmDocument *> documents() const;

    // New document: counts it and shows it as "Kanelogica N", the active window.
    frmDocument *newDocument();
    // A window that is not counted, shown under `caption` as the active window.
    frmDocument *addDocument(const QString &caption);
    // Removes a window at once, without the save-changes question.
    void discard(frmDocument *document);

    // Tells the main window a toolbar button's state (1 pressed, 0 released).
    void showButton(const QString &key, int value) { emit toolbarButtonShown(key, value); }

signals:
    void toolbarButtonShown(const QString &key, int value);
    void fontNameShown(const QString &name);
    void fontSizeShown(const QString &size);
    void contextMenuRequested(frmDocument *document, const QPoint &globalPos);

private:
    QMdiSubWindow *subWindowOf(frmDocument *document) const;

    QMdiArea *m_area;
    CommonDialog *m_dlgCommonDialog = nullptr;
    int m_documentCounter = 0;
};
