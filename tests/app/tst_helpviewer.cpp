/*
 * Opens help the way a user does, through the main window's help contents menu entry, and checks
 * the viewer that shows it: its first page, links, history, search within a page and across
 * topics, zoom, rereading the file and the message when the file is missing. init copies the help
 * file named by KANELOGICA_HELP_FILE into a temporary folder and makes that the program folder
 * before the main window is built, so each test starts from a fresh copy. writeHelp replaces that
 * copy with small pages and must run before openHelp, because the viewer reads the file each time
 * it opens. Links are followed by real mouse clicks, and Japanese search words arrive as input
 * method commits.
 */
#include "app/frmmain.h"
#include "app/helpmenu.h"
#include "app/mainmenubar.h"
#include "fakeclock.h"
#include "help/helpbrowser.h"
#include "help/helpdialog.h"
#include "help/helpfindbar.h"
#include "help/helpviewer.h"
#include "store/programfolder.h"
#include "support/fakedialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

// The help as the user meets it: ﾍﾙﾌﾟ ▸ 目次 opens the help file of the program folder in the
// program's help viewer.
class tst_HelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtTheContents();
    void everyContentsLinkLeadsToItsTopic();
    void backForwardAndContents();
    void linkToAPlaceWithinATopic();
    void searchWithinThePage();
    void searchListsEveryTopicHoldingTheWord();
    void zoom();
    void openingAgainReadsTheFileAgain();
    void missingFileIsReportedWithItsPath();

private:
    HelpViewer *openHelp();
    void writeHelp(const QString &html);
    // Clicks the link to `href` on the page as a person would; false if it is not on the page.
    bool clickLink(HelpViewer *viewer, const QString &href);

    // The program folder for the whole run; init places the help file and the settings file in it.
    QTemporaryDir m_folder;
    std::unique_ptr<QSettings> m_settings;
    FakeClock m_clock;
    // Built in init after the program folder is set, then shown, and destroyed in cleanup before
    // the settings.
    std::unique_ptr<frmMain> m_main;
};

namespace {

// Japanese is typed through the input method, which hands the box the text it composed.
void typeJapanese(QWidget *box, const QString &text)
{
    // Only a commit string is set, so the box receives finished text as if the input method had
    // composed it; key clicks cannot produce kana.
    QInputMethodEvent composed;
    composed.setCommitString(text);
    // sendEvent delivers at once, so the text is in the box when the caller's next step runs.
    QApplication::sendEvent(box, &composed);
}

} // namespace

void tst_HelpViewer::init()
{
    QVERIFY(m_folder.isValid());
    // Set before the window exists so the help command finds its file in this folder.
    ProgramFolder::setPath(m_folder.path());
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier test is
    // removed first.
    QFile::remove(m_folder.filePath(u"Kanelogica.hlp"_qs));
    QVERIFY(
        QFile::copy(QStringLiteral(KANELOGICA_HELP_FILE), m_folder.filePath(u"Kanelogica.hlp"_qs)));
    m_settings
        = std::make_unique<QSettings>(m_folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    m_main = std::make_unique<frmMain>(*m_settings, m_clock);
    m_main->load();
    // Shown so the viewer it opens can be exposed and take focus.
    m_main->show();
}

void tst_HelpViewer::cleanup()
{
    m_main.reset();
    m_settings.reset();
    // Keeps later code from still looking in this test's temporary folder.
    ProgramFolder::setPath(QString());
}

HelpViewer *tst_HelpViewer::openHelp()
{
    m_main->menus()->mnuHelpContents->trigger();
    HelpViewer *viewer = m_main->helpMenu()->CommonDialog1()->viewer();
    // Null when there is no viewer or it never gets exposed; callers check the result with
    // QVERIFY.
    if (viewer && QTest::qWaitForWindowExposed(viewer))
        return viewer;
    return nullptr;
}

void tst_HelpViewer::writeHelp(const QString &html)
{
    QFile file(m_folder.filePath(u"Kanelogica.hlp"_qs));
    // Truncate so a shorter page leaves nothing of a longer one behind; the text is written as
    // UTF-8.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(html.toUtf8());
}

bool tst_HelpViewer::clickLink(HelpViewer *viewer, const QString &href)
{
    QTextBrowser *page = viewer->helpText;
    // Walks every block and fragment of the shown document for an anchor whose href matches
    // exactly, such as "#kokunaifee".
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(page->document());
            // The middle of the link's text, so the click lands on it rather than on its edge.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            page->setTextCursor(cursor);
            // Scrolled into view first, because a place off screen would give a point outside the
            // viewport.
            page->ensureCursorVisible();
            const QRect place = page->cursorRect(cursor);
            // cursorRect is in viewport coordinates, so the click goes to the viewport widget.
            QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, place.center());
            return true;
        }
    }
    return false;
}

void tst_HelpViewer::opensAtTheContents()
{
    // Created before help opens so any message shown meanwhile is caught; none may be.
    FakeDialogs dialogs;
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    QCOMPARE(m_main->helpMenu()->CommonDialog1()->objectName(), u"CommonDialog1"_qs);
    QCOMPARE(m_main->helpMenu()->CommonDialog1()->helpFile(),
             m_folder.filePath(u"Kanelogica.hlp"_qs));
    QCOMPARE(m_main->helpMenu()->CommonDialog1()->helpCommand(), 11);
    QCOMPARE(viewer->currentTopic(), u"contents"_qs);
    QVERIFY(viewer->helpText->toPlainText().contains(u"目次"_qs));
    QCOMPARE(viewer->windowTitle(), u"Kanelogica ヘルプ - 目次"_qs);
    QVERIFY(!viewer->actBack->isEnabled());
    QVERIFY(!viewer->actForward->isEnabled());
    // The help does not block the main window.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_HelpViewer::everyContentsLinkLeadsToItsTopic()
{
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    // All topics but the first, each reached by its link on the contents page.
    const QStringList topics = viewer->helpFile().topics().mid(1);
    for (const QString &topic : topics) {
        // Back to the contents first, since every link is clicked there.
        viewer->actContents->trigger();
        QCOMPARE(viewer->currentTopic(), u"contents"_qs);
        QVERIFY2(clickLink(viewer, u"#"_qs + topic), qPrintable(topic));
        QCOMPARE(viewer->currentTopic(), topic);
        // The page shown holds the topic's title, so the link reached the right text.
        QVERIFY(viewer->helpText->toPlainText().contains(viewer->helpFile().topicTitle(topic)));
    }
}

void tst_HelpViewer::backForwardAndContents()
{
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    QVERIFY(clickLink(viewer, u"#kokunaikabu"_qs));
    QVERIFY(clickLink(viewer, u"#kokunaifee"_qs));
    QCOMPARE(viewer->currentTopic(), u"kokunaifee"_qs);
    QCOMPARE(viewer->windowTitle(), u"Kanelogica ヘルプ - 国内株の手数料体系と手数料等設定"_qs);

    // Alt+Left steps back one page, like actBack.
    QTest::keyClick(viewer->helpText, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer->currentTopic(), u"kokunaikabu"_qs);
    QCOMPARE(viewer->windowTitle(), u"Kanelogica ヘルプ - 国内株の損益計算"_qs);
    viewer->actBack->trigger();
    QCOMPARE(viewer->currentTopic(), u"contents"_qs);
    // At the start of the history back is disabled, while forward, with a step ahead, is enabled.
    QVERIFY(!viewer->actBack->isEnabled());
    QVERIFY(viewer->actForward->isEnabled());
    QTest::keyClick(viewer->helpText, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(viewer->currentTopic(), u"kokunaikabu"_qs);

    // Alt+Home goes to the contents from anywhere.
    QTest::keyClick(viewer->helpText, Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(viewer->currentTopic(), u"contents"_qs);
}

void tst_HelpViewer::linkToAPlaceWithinATopic()
{
    // 200 paragraphs push the heading well below the first screen, so a scrolled view proves the
    // jump reached it.
    writeHelp(uR"(<html><head><title>T</title></head><body>
<section id="contents"><h1>目次</h1><a href="#far">遠くの見出し</a></section>
<section id="long"><h1>長い話題</h1>%1<h2 id="far">遠くの見出し</h2><p>ここ</p></section>
</body></html>)"_qs.arg(QString(u"<p>行</p>"_qs).repeated(200)));
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    QVERIFY(clickLink(viewer, u"#far"_qs));
    // The topic is the section holding the target, and the fragment names the place within it.
    QCOMPARE(viewer->currentTopic(), u"long"_qs);
    QCOMPARE(viewer->helpText->source().fragment(), u"far"_qs);
    QVERIFY(viewer->helpText->verticalScrollBar()->value() > 0);
}

void tst_HelpViewer::searchWithinThePage()
{
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    QVERIFY(clickLink(viewer, u"#kokunaifee"_qs));
    QVERIFY(!viewer->findBar->isVisible());

    viewer->activateWindow();
    // Ctrl+F only reaches the viewer once it has focus, so this waits for that.
    QTRY_COMPARE(QGuiApplication::focusWindow(), viewer->windowHandle());
    QTest::keyClick(viewer->helpText, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(viewer->findBar->isVisible());
    QVERIFY(viewer->findBar->findText->hasFocus());

    typeJapanese(viewer->findBar->findText, u"最低手数料"_qs);
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return);
    // Return finds the first match after the cursor and selects it.
    QCOMPARE(viewer->helpText->textCursor().selectedText(), u"最低手数料"_qs);
    const int first = viewer->helpText->textCursor().position();
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return);
    QVERIFY(viewer->helpText->textCursor().position() > first);
    // At least two marks: every match on the page is highlighted, not only the current one.
    QVERIFY(viewer->helpText->extraSelections().size() >= 2);
    QVERIFY(!viewer->findBar->notFound->isVisible());

    // Shift+Return searches backwards, here back to the first match.
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(viewer->helpText->textCursor().position(), first);

    viewer->findBar->findText->clear();
    typeJapanese(viewer->findBar->findText, u"存在しない言葉"_qs);
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return);
    QVERIFY(viewer->findBar->notFound->isVisible());

    QTest::keyClick(viewer->findBar->findText, Qt::Key_Escape);
    QVERIFY(!viewer->findBar->isVisible());
    // Escape hides the bar and removes the highlights.
    QVERIFY(viewer->helpText->extraSelections().isEmpty());
}

void tst_HelpViewer::searchListsEveryTopicHoldingTheWord()
{
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    QCOMPARE(viewer->currentTopic(), u"contents"_qs);
    viewer->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), viewer->windowHandle());
    QTest::keyClick(viewer->helpText, Qt::Key_F, Qt::ControlModifier);
    // Typed in lower case while the expected list is built from "NISA", so the topic search must
    // ignore case.
    typeJapanese(viewer->findBar->findText, u"nisa"_qs);
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return);

    QListWidget *list = viewer->findBar->foundTopics;
    QVERIFY(list->isVisible());
    QStringList ids;
    for (int i = 0; i < list->count(); ++i)
        ids.append(list->item(i)->data(Qt::UserRole).toString());
    // The list must match topicsHolding in content and order.
    QCOMPARE(ids, viewer->helpFile().topicsHolding(u"NISA"_qs));
    QVERIFY(ids.contains(u"rulesets"_qs));
    QVERIFY(!viewer->findBar->notFound->isVisible());
    const int at = int(ids.indexOf(u"rulesets"_qs));
    QCOMPARE(list->item(at)->text(), viewer->helpFile().topicTitle(u"rulesets"_qs));

    // Choosing a topic shows it with the word selected and marked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(at)).center());
    QCOMPARE(viewer->currentTopic(), u"rulesets"_qs);
    // The selection takes the case found in the text, not the case typed.
    QCOMPARE(viewer->helpText->textCursor().selectedText(), u"NISA"_qs);
    QVERIFY(!viewer->helpText->extraSelections().isEmpty());
    // The list stays open after a choice so another topic can be picked.
    QVERIFY(list->isVisible());

    viewer->findBar->findText->clear();
    typeJapanese(viewer->findBar->findText, u"存在しない言葉"_qs);
    QTest::keyClick(viewer->findBar->findText, Qt::Key_Return);
    QVERIFY(viewer->findBar->notFound->isVisible());
    // A word found nowhere shows the not-found note and hides the list.
    QVERIFY(!list->isVisible());
}

void tst_HelpViewer::zoom()
{
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    viewer->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), viewer->windowHandle());
    // Read after focus is set; every zoom step is measured against this size.
    const qreal normal = viewer->helpText->font().pointSizeF();

    QTest::keyClick(viewer->helpText, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(viewer->helpText->font().pointSizeF() > normal);
    QTest::keyClick(viewer->helpText, Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down after one step up ends below the start.
    QTest::keyClick(viewer->helpText, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(viewer->helpText->font().pointSizeF() < normal);
    // Ctrl+0 returns exactly to the starting size.
    QTest::keyClick(viewer->helpText, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(viewer->helpText->font().pointSizeF(), normal);
    // Japanese text is laid out in a Japanese face.
    QCOMPARE(viewer->helpText->font().families().value(0), u"Noto Sans CJK JP"_qs);
}

void tst_HelpViewer::openingAgainReadsTheFileAgain()
{
    writeHelp(u"<html><body><section id=\"contents\"><h1>古い目次</h1>"
              "<a href=\"#t\">話題</a></section><section id=\"t\"><h1>話題</h1></section>"
              "</body></html>"_qs);
    HelpViewer *viewer = openHelp();
    QVERIFY(viewer);
    // The first page comes from the file written just above.
    QVERIFY(viewer->helpText->toPlainText().contains(u"古い目次"_qs));
    QVERIFY(clickLink(viewer, u"#t"_qs));
    // History now holds steps, which the reopened viewer must forget.
    viewer->actContents->trigger();

    writeHelp(u"<html><body><section id=\"contents\"><h1>新しい目次</h1></section>"
              "</body></html>"_qs);
    // Opening again reuses the same viewer object but rereads the rewritten file.
    QCOMPARE(openHelp(), viewer);
    QVERIFY(viewer->helpText->toPlainText().contains(u"新しい目次"_qs));
    QCOMPARE(viewer->currentTopic(), u"contents"_qs);
    // Back is disabled because the history was cleared with the reload.
    QVERIFY(!viewer->actBack->isEnabled());
}

void tst_HelpViewer::missingFileIsReportedWithItsPath()
{
    // The remove must succeed, proving init's copy was there.
    QVERIFY(QFile::remove(m_folder.filePath(u"Kanelogica.hlp"_qs)));
    FakeDialogs dialogs;
    m_main->menus()->mnuHelpContents->trigger();

    // Exactly one message, holding the full path of the missing file and equal to the viewer's own
    // wording for it.
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.first().contains(m_folder.filePath(u"Kanelogica.hlp"_qs)));
    QCOMPARE(dialogs.messages.first(),
             HelpViewer::missingFileMessage(m_folder.filePath(u"Kanelogica.hlp"_qs)));
    HelpViewer *viewer = m_main->helpMenu()->CommonDialog1()->viewer();
    // No viewer may be left showing.
    QVERIFY(!viewer || !viewer->isVisible());
}

// QTEST_MAIN provides main; the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(tst_HelpViewer)
#include "tst_helpviewer.moc"
