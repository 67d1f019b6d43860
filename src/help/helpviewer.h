#pragma once

#include "help/helpfile.h"

#include <QMainWindow>

class HelpBrowser;
class HelpFindBar;
class QAction;
class QToolBar;

// The program's help viewer: a window of its own that shows the help file one topic at a time,
// with the table of contents one click away, going back and forward through the topics shown,
// a search within the page and a larger or smaller text.
class HelpViewer : public QMainWindow
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *owner = nullptr);

    // Reads the help file at `path` again and shows it at its table of contents, bringing the
    // window to the front. When the file cannot be read, tells the user so, naming the path, and
    // leaves the window as it was; the answer is then false.
    bool showContents(const QString &path);

    // Shows a topic of the help file, at `anchor` within it when one is given.
    void showTopic(const QString &topic, const QString &anchor = {});
    // The topic on show, or empty before any.
    QString currentTopic() const;
    const HelpFile &helpFile() const { return m_file; }

    // The viewer's messages when the help file cannot be shown.
    static QString missingFileMessage(const QString &path);
    static QString unreadableFileMessage(const QString &path, const QString &reason);
    static inline const QString messageTitle = QStringLiteral("Kanelogica ヘルプ");

    HelpBrowser *helpText = nullptr;
    HelpFindBar *findBar = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *actContents = nullptr;
    QAction *actBack = nullptr;
    QAction *actForward = nullptr;
    QAction *actFind = nullptr;
    QAction *actZoomIn = nullptr;
    QAction *actZoomOut = nullptr;
    QAction *actZoomReset = nullptr;

private:
    QAction *addToolAction(const QString &name, const QString &text, const QIcon &icon,
                           const QList<QKeySequence> &shortcuts);
    void followLink(const QUrl &url);
    void find(const QString &text, bool backward);
    void highlightAll(const QString &text);
    void zoom(int steps);
    void updateTitle();

    HelpFile m_file;
    int m_zoom = 0;
};
