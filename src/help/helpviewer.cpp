/*
 * Builds the help window: a HelpBrowser page with the find bar under it and a toolbar for
 * contents, back, forward, find and zoom. showContents loads a HelpFile into m_file, which the
 * browser reads through the pointer given it in the constructor, and opens the contents topic.
 * Every link the page reports goes through followLink, which keeps navigation inside the file's
 * topics. Searching marks each place on the page, lists each topic holding the text and moves the
 * cursor. m_zoom counts zoom steps from the standard size, so that reset can undo them.
 */
#include "help/helpviewer.h"

#include "help/helpbrowser.h"
#include "help/helpfindbar.h"
#include "widgets/dialogs.h"
#include "widgets/toplevelwindow.h"
#include "widgets/twips.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Zoom stays between four steps out and twelve steps in, counted from the standard size.
constexpr int zoomStep = 1;
constexpr int smallestZoom = -4;
constexpr int largestZoom = 12;

// The help's Japanese text face, a size that reads comfortably on screen.
QFont readingFont()
{
    QFont font;
    // The families are tried in order, and the sans-serif hint covers a system that has none of
    // them.
    font.setFamilies({u"Noto Sans CJK JP"_qs, u"IPAexGothic"_qs, u"IPAGothic"_qs, u"VL Gothic"_qs,
                      u"Meiryo"_qs});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10.5);
    return font;
}

} // namespace

HelpViewer::HelpViewer(QWidget *owner)
    : QMainWindow(owner, Qt::Window)
{
    setObjectName(u"HelpViewer"_qs);
    setWindowTitle(messageTitle);
    setWindowIcon(QIcon(u":/icons/kanelogica.svg"_qs));

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    helpText = new HelpBrowser(page);
    helpText->setObjectName(u"helpText"_qs);
    // The browser reads m_file in place, so replacing m_file in showContents changes what it
    // shows.
    helpText->setHelpFile(&m_file);
    helpText->setFont(readingFont());
    findBar = new HelpFindBar(page);
    findBar->setVisible(false);
    layout->addWidget(helpText, 1);
    layout->addWidget(findBar);
    setCentralWidget(page);

    toolBar = addToolBar(u"ヘルプ"_qs);
    toolBar->setObjectName(u"helpToolBar"_qs);
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actContents = addToolAction(u"actContents"_qs, u"目次"_qs,
                                style()->standardIcon(QStyle::SP_DirHomeIcon),
                                {QKeySequence(Qt::ALT | Qt::Key_Home)});
    actBack = addToolAction(u"actBack"_qs, u"戻る"_qs, style()->standardIcon(QStyle::SP_ArrowBack),
                            QKeySequence::keyBindings(QKeySequence::Back));
    actForward = addToolAction(u"actForward"_qs, u"進む"_qs,
                               style()->standardIcon(QStyle::SP_ArrowForward),
                               QKeySequence::keyBindings(QKeySequence::Forward));
    toolBar->addSeparator();
    actFind = addToolAction(u"actFind"_qs, u"検索"_qs,
                            style()->standardIcon(QStyle::SP_FileDialogContentsView),
                            QKeySequence::keyBindings(QKeySequence::Find));
    toolBar->addSeparator();
    actZoomIn = addToolAction(
        u"actZoomIn"_qs, u"拡大"_qs, QIcon(),
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actZoomOut = addToolAction(u"actZoomOut"_qs, u"縮小"_qs, QIcon(),
                               {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    actZoomReset = addToolAction(u"actZoomReset"_qs, u"標準の大きさ"_qs, QIcon(),
                                 {QKeySequence(Qt::CTRL | Qt::Key_0)});
    // Nothing lies behind or ahead yet; from here on the browser's backwardAvailable and
    // forwardAvailable keep these in step.
    actBack->setEnabled(false);
    actForward->setEnabled(false);

    // F3 and Shift+F3 search again from anywhere in the window.
    auto *findAgain = new QAction(this);
    findAgain->setShortcuts(QKeySequence::FindNext);
    addAction(findAgain);
    auto *findBackAgain = new QAction(this);
    findBackAgain->setShortcuts(QKeySequence::FindPrevious);
    addAction(findBackAgain);

    connect(actContents, &QAction::triggered, this, [this] { showTopic(m_file.contentsTopic()); });
    connect(actBack, &QAction::triggered, helpText, &QTextBrowser::backward);
    connect(actForward, &QAction::triggered, helpText, &QTextBrowser::forward);
    connect(helpText, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
    connect(helpText, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
    connect(helpText, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    // Marks belong to the page that was on show. They are laid again on each new page while the
    // bar is open, and cleared while it is closed.
    connect(helpText, &QTextBrowser::historyChanged, this, [this] {
        updateTitle();
        highlightAll(findBar->isVisible() ? findBar->findText->text() : QString());
    });
    connect(actFind, &QAction::triggered, findBar, &HelpFindBar::open);
    // F3 with the bar closed opens the bar instead of searching; Shift+F3 does nothing then.
    connect(findAgain, &QAction::triggered, this, [this] {
        if (findBar->isVisible())
            find(findBar->findText->text(), false);
        else
            findBar->open();
    });
    connect(findBackAgain, &QAction::triggered, this, [this] {
        if (findBar->isVisible())
            find(findBar->findText->text(), true);
    });
    connect(findBar, &HelpFindBar::searchForward, this,
            [this](const QString &text) { find(text, false); });
    connect(findBar, &HelpFindBar::searchBackward, this,
            [this](const QString &text) { find(text, true); });
    connect(findBar, &HelpFindBar::topicChosen, this, [this](const QString &topic) {
        const QString text = findBar->findText->text();
        if (topic != currentTopic())
            showTopic(topic);
        // Searching from the page's start finds the first place of the text in the chosen topic.
        helpText->moveCursor(QTextCursor::Start);
        find(text, false);
    });
    connect(findBar, &HelpFindBar::closed, this, [this] {
        highlightAll(QString());
        helpText->setFocus();
    });
    connect(actZoomIn, &QAction::triggered, this, [this] { zoom(zoomStep); });
    connect(actZoomOut, &QAction::triggered, this, [this] { zoom(-zoomStep); });
    // Example: at m_zoom 3, zoom(-3) bounds to 0 and zooms out three steps.
    connect(actZoomReset, &QAction::triggered, this, [this] { zoom(-m_zoom); });

    resize(Twips::toPixelsX(11400, this), Twips::toPixelsY(10200, this));
}

QAction *HelpViewer::addToolAction(const QString &name, const QString &text, const QIcon &icon,
                                   const QList<QKeySequence> &shortcuts)
{
    QAction *action = toolBar->addAction(icon, text);
    action->setObjectName(name);
    action->setShortcuts(shortcuts);
    // The tooltip shows the first shortcut in the platform's own notation.
    if (!shortcuts.isEmpty())
        action->setToolTip(
            u"%1 (%2)"_qs.arg(text, shortcuts.first().toString(QKeySequence::NativeText)));
    return action;
}

QString HelpViewer::missingFileMessage(const QString &path)
{
    return u"ヘルプ ファイルが見つかりません。\n%1"_qs.arg(path);
}

QString HelpViewer::unreadableFileMessage(const QString &path, const QString &reason)
{
    return u"ヘルプ ファイルを開けません。\n%1\n%2"_qs.arg(path, reason);
}

bool HelpViewer::showContents(const QString &path)
{
    // Before the first show the window is hidden, so its owner is the parent of any message.
    QWidget *messageParent = isVisible() ? static_cast<QWidget *>(this) : parentWidget();
    if (!QFileInfo(path).isFile()) {
        Dialogs::current().message(messageParent, missingFileMessage(path), messageTitle);
        return false;
    }
    // The file is read into a local first, so a failed load leaves m_file and the page as they
    // were.
    HelpFile file;
    if (!file.load(path)) {
        Dialogs::current().message(messageParent, unreadableFileMessage(path, file.errorString()),
                                   messageTitle);
        return false;
    }

    const bool firstShow = !isVisible();
    m_file = file;
    // The topics may have changed with the file: the contents are read afresh, and there is no
    // way back to the pages of before.
    const QUrl contents = HelpBrowser::topicUrl(m_file.contentsTopic());
    // With the contents already on show, reload makes the browser ask loadResource for the page
    // again, now from the new file.
    if (helpText->source().adjusted(QUrl::RemoveFragment) == contents) {
        helpText->setSource(contents, QTextDocument::HtmlResource);
        helpText->reload();
    } else {
        helpText->setSource(contents, QTextDocument::HtmlResource);
    }
    helpText->clearHistory();
    updateTitle();
    // The window is centred only on its first show, so a window the user has moved stays where it
    // is.
    if (firstShow)
        centreOnScreen(this);
    bringToFront(this);
    return true;
}

void HelpViewer::showTopic(const QString &topic, const QString &anchor)
{
    // An unknown topic leaves the page as it is. This also drops links whose address names no
    // topic.
    if (!m_file.hasTopic(topic))
        return;
    helpText->setSource(HelpBrowser::topicUrl(topic, anchor), QTextDocument::HtmlResource);
}

QString HelpViewer::currentTopic() const
{
    return HelpBrowser::topicOf(helpText->source());
}

// A link leads to a topic, or to a place within a topic; web addresses open in the browser.
void HelpViewer::followLink(const QUrl &url)
{
    // Web addresses open in the system's browser; the page itself never leaves the help file.
    if (url.scheme() == u"http"_qs || url.scheme() == u"https"_qs) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString anchor = url.fragment();
    if (!anchor.isEmpty()) {
        const QString topic = m_file.topicOf(anchor);
        if (!topic.isEmpty())
            showTopic(topic, topic == anchor ? QString() : anchor);
        return;
    }
    // Any other link names its topic in its path. A link of another scheme gives an empty topic,
    // which showTopic ignores.
    showTopic(HelpBrowser::topicOf(url));
}

// Finds the next (or previous) place of `text` on the page from the cursor, going round the
// page's end once; every place of it is marked.
void HelpViewer::find(const QString &text, bool backward)
{
    highlightAll(text);
    // Every topic that holds the text is listed, whichever page is on show.
    QList<std::pair<QString, QString>> holding;
    const QStringList topics = m_file.topicsHolding(text);
    for (const QString &topic : topics)
        holding.append({topic, m_file.topicTitle(topic)});
    findBar->showTopics(holding);
    // An empty text clears the marks and the list, and hides the note.
    if (text.isEmpty()) {
        findBar->setFound(true);
        return;
    }
    const QTextDocument::FindFlags flags
        = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = helpText->find(text, flags);
    // When nothing lies past the cursor, the search runs once more from the page's start, or from
    // its end when going backward.
    if (!found) {
        const QTextCursor before = helpText->textCursor();
        QTextCursor from(helpText->document());
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        helpText->setTextCursor(from);
        found = helpText->find(text, flags);
        if (!found)
            helpText->setTextCursor(before);
    }
    // The note shows only when no topic of the file holds the text, even if this page does not.
    findBar->setFound(found || !holding.isEmpty());
}

void HelpViewer::highlightAll(const QString &text)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (!text.isEmpty()) {
        QTextCharFormat mark;
        mark.setBackground(QColor(0xFF, 0xE8, 0x60));
        // Each search starts after the last place found. With no flags the match ignores case, as
        // topicsHolding does.
        for (QTextCursor at = helpText->document()->find(text); !at.isNull();
             at = helpText->document()->find(text, at))
            marks.append({at, mark});
    }
    helpText->setExtraSelections(marks);
}

void HelpViewer::zoom(int steps)
{
    // Example: at 11, zoom(+1) goes to 12 and zooms in once. A further zoom(+1) stays at 12 and
    // changes nothing.
    const int to = qBound(smallestZoom, m_zoom + steps, largestZoom);
    if (to > m_zoom)
        helpText->zoomIn(to - m_zoom);
    else if (to < m_zoom)
        helpText->zoomOut(m_zoom - to);
    m_zoom = to;
    actZoomIn->setEnabled(m_zoom < largestZoom);
    actZoomOut->setEnabled(m_zoom > smallestZoom);
}

void HelpViewer::updateTitle()
{
    // The title is "file title - topic heading", or the file title alone when the topic has no
    // heading, with messageTitle standing in for a file without a title.
    const QString base = m_file.title().isEmpty() ? messageTitle : m_file.title();
    const QString topic = m_file.topicTitle(currentTopic());
    setWindowTitle(topic.isEmpty() ? base : u"%1 - %2"_qs.arg(base, topic));
}
