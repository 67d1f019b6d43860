#pragma once

#include <QObject>

class DocumentFrame;
class frmDocument;

// The file commands of the document windows: new, open, close, save, save as, page setup and
// print, and the guide documents. They act on the frame's active document window and use its
// shared common dialog.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    // The guide documents that lie in the program folder.
    enum Guide { LinkSite, UsStock, JapanStock };

    explicit FileCommands(DocumentFrame *frame, QObject *parent = nullptr);

    static QString guideCaption(Guide guide);
    static QString guideFileName(Guide guide);

    frmDocument *newDocument();
    void open();
    // Closes the active document window, asking the save-changes question first.
    void close();
    void save();
    void saveAs();
    void pageSetup();
    void print();
    // A new window, not counted, under the guide's caption with the guide's text; nullptr, and
    // no window, when the file cannot be read.
    frmDocument *openGuide(Guide guide);

private:
    // Reads `path` into the window; a file that cannot be read is reported and takes the
    // window away with it.
    bool load(frmDocument *document, const QString &path);
    // Saves the window's text to `path`; a failure is reported.
    bool saveTo(frmDocument *document, const QString &path);

    DocumentFrame *m_frame;
};
