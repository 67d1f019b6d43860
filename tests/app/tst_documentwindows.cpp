/*
 * Builds a shown main window over a fresh INI settings file and a fake clock, fills its MDI area
 * with TestDocument windows and checks three things: closing the frame, laying out windows with
 * arrange(code), and the window list in the Window menu. Each test adds windows through
 * addDocument and then acts through either frmMain's methods or its menu actions. The tests read
 * results from window geometry, from the menu's actions and from keys read back from the settings
 * file. init runs before every test function and cleanup after it, so no test sees the windows or
 * settings of another.
 */
#include "app/frmmain.h"
#include "app/mainmenubar.h"
#include "app/windowmenu.h"
#include "fakeclock.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A document window that answers the close question as told and counts the questions.
class TestDocument : public QWidget
{
public:
    // mayClose decides how every later close event is answered.
    explicit TestDocument(bool mayClose)
        : mayClose(mayClose)
    {}

    // Public so a test can turn a refusal into consent between two close attempts; it is read at
    // each close event, not at construction.
    bool mayClose;
    // Counts close events received, whether they were accepted or ignored.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Counted before deciding, so refused questions are counted too.
        ++asked;
        if (mayClose)
            event->accept();
        else
            event->ignore();
    }
};

} // namespace

// The main window's document windows: closing with them, arranging them and the window list.
class tst_DocumentWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneRefusalKeepsEverythingOpenAndWritesNothing();
    void windowsThatAgreeCloseWithTheFrame();
    void cascadeSteps_data();
    void cascadeSteps();
    void arrangedWindowsStayInsideAndUsable_data();
    void arrangedWindowsStayInsideAndUsable();
    void newWindowsOpenInsideTheClientArea();
    void clientAreaScrollsToAWindowOutside();
    void tileOneAboveAnother();
    void tileSideBySide();
    void tilingLeavesMinimisedWindowsARowOfTheirOwn();
    void arrangeIconsLinesUpMinimisedWindows();
    void unknownCodeChangesNothing();
    void menuEntriesArrange();
    void windowListMarksTheActiveWindow();
    void choosingFromTheListActivates();
    void listIsMadeAfreshEachTime();
    void activeWindowStaysWhileAnotherWindowHasTheFocus();

private:
    QMdiSubWindow *addDocument(const QString &caption, bool mayClose = true);
    // The cast holds only for windows made by addDocument, whose widget is always a TestDocument.
    TestDocument *document(QMdiSubWindow *window)
    {
        return static_cast<TestDocument *>(window->widget());
    }
    // The viewport rectangle, in the coordinates that subwindow geometry uses; tests take it as
    // the bounds that arranged windows must fill or stay inside.
    QRect client() const { return m_window->mdiArea()->viewport()->rect(); }
    QStringList storedKeys()
    {
        // Reads back through a second QSettings on the same file rather than m_settings, so the
        // check does not go through the main window's own settings object.
        QSettings reader(m_settings->fileName(), QSettings::IniFormat);
        return reader.allKeys();
    }

    // One temporary directory serves every test function; init clears the file in it.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    FakeClock m_clock;
    std::unique_ptr<frmMain> m_window;
};

void tst_DocumentWindows::init()
{
    m_settings
        = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    // The file survives from one test function to the next, so clearing it and syncing the empty
    // state means storedKeys starts at zero keys in each test.
    m_settings->clear();
    m_settings->sync();
    m_window = std::make_unique<frmMain>(*m_settings, m_clock);
    m_window->load();
    // A fixed 800 by 600 frame keeps the client area the same in every run, so layout comparisons
    // are repeatable.
    m_window->resize(800, 600);
    m_window->show();
    // Waits for the window to be exposed so the viewport has its final size before any window is
    // added or arranged.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_DocumentWindows::cleanup()
{
    // The window is released before the settings object that was passed to its constructor.
    m_window.reset();
    m_settings.reset();
}

QMdiSubWindow *tst_DocumentWindows::addDocument(const QString &caption, bool mayClose)
{
    auto *content = new TestDocument(mayClose);
    // The subwindow takes the content as its widget; the content is destroyed with the subwindow.
    QMdiSubWindow *window = m_window->mdiArea()->addSubWindow(content);
    window->setWindowTitle(caption);
    // 200 by 150 is well under the client area, so arranging has room to move and resize the
    // window.
    window->resize(200, 150);
    // Windows added after the area is shown stay hidden until shown.
    window->show();
    return window;
}

void tst_DocumentWindows::oneRefusalKeepsEverythingOpenAndWritesNothing()
{
    QPointer<QMdiSubWindow> first = addDocument(u"Kanelogica 1"_qs);
    QPointer<QMdiSubWindow> refusing = addDocument(u"Kanelogica 2"_qs, false);
    QPointer<QMdiSubWindow> last = addDocument(u"Kanelogica 3"_qs);
    // Created before the exit command so that any emission of closed during it would be counted.
    QSignalSpy closed(m_window.get(), &frmMain::closed);

    // Exit goes through the same close path as the frame's close box, which the second half of
    // this test checks.
    m_window->menus()->mnuFileExit->trigger();

    QCOMPARE(closed.count(), 0);
    QVERIFY(m_window->isVisible());
    for (const QPointer<QMdiSubWindow> &window : {first, refusing, last}) {
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->widget()->isVisible());
    }
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 3);
    // The first window agreed and the refusing one was asked once; the third window's count is not
    // checked, so the test allows the questioning to stop at the refusal.
    QCOMPARE(document(first)->asked, 1);
    QCOMPARE(document(refusing)->asked, 1);
    // A refused exit must leave the settings file as init left it, with no keys.
    QVERIFY(storedKeys().isEmpty());

    // The close box is refused the same way.
    QCloseEvent closeBox;
    // A close event sent straight to the frame stands for the close box; the frame must ignore it
    // while a document refuses.
    QCoreApplication::sendEvent(m_window.get(), &closeBox);
    QVERIFY(!closeBox.isAccepted());
    QVERIFY(refusing);
    QVERIFY(storedKeys().isEmpty());
}

void tst_DocumentWindows::windowsThatAgreeCloseWithTheFrame()
{
    QPointer<QMdiSubWindow> first = addDocument(u"Kanelogica 1"_qs);
    QPointer<QMdiSubWindow> second = addDocument(u"Kanelogica 2"_qs, false);
    // Fails while the second document refuses; the first window was asked once and still counts
    // that one question afterwards.
    QVERIFY(!m_window->close());
    document(second)->mayClose = true;
    TestDocument *firstDocument = document(first);
    QCOMPARE(firstDocument->asked, 1);

    QSignalSpy closed(m_window.get(), &frmMain::closed);
    // Now every document agrees: the frame closes, closed fires once, both subwindows are
    // destroyed and the settings file holds four keys.
    QVERIFY(m_window->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!first);
    QVERIFY(!second);
    QCOMPARE(storedKeys().size(), 4);
}

void tst_DocumentWindows::cascadeSteps_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two windows") << 2;
    QTest::newRow("four windows") << 4;
}

void tst_DocumentWindows::cascadeSteps()
{
    QFETCH(int, count);
    QList<QMdiSubWindow *> windows;
    for (int i = 0; i < count; ++i) {
        windows.append(addDocument(u"Kanelogica %1"_qs.arg(i + 1)));
        // Every window starts at the same point, so any step between them can only come from the
        // arrange call.
        windows.last()->move(10, 10);
    }
    // Code 0 cascades.
    m_window->arrange(0);
    // Sorting by top edge puts the windows in pile order whatever order they were added in; each
    // must then be both right of and below the one before, a staircase.
    std::sort(windows.begin(), windows.end(),
              [](QMdiSubWindow *a, QMdiSubWindow *b) { return a->y() < b->y(); });
    for (int i = 1; i < count; ++i) {
        QVERIFY(windows.at(i)->x() > windows.at(i - 1)->x());
        QVERIFY(windows.at(i)->y() > windows.at(i - 1)->y());
    }
}

void tst_DocumentWindows::arrangedWindowsStayInsideAndUsable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("oneMaximised");
    QTest::newRow("cascade of three windows") << 0 << 3 << false;
    QTest::newRow("cascade of three windows, one of them maximised") << 0 << 3 << true;
    QTest::newRow("cascade of fifteen windows starts new piles") << 0 << 15 << false;
    QTest::newRow("three windows one above another") << 1 << 3 << true;
    QTest::newRow("three windows side by side") << 2 << 3 << false;
}

void tst_DocumentWindows::arrangedWindowsStayInsideAndUsable()
{
    QFETCH(int, code);
    QFETCH(int, count);
    QFETCH(bool, oneMaximised);
    QList<QMdiSubWindow *> windows;
    for (int i = 0; i < count; ++i) {
        windows.append(addDocument(u"Kanelogica %1"_qs.arg(i + 1)));
        // Small 120 by 30 windows placed partly outside the client area: x is -50 for the first,
        // -10 for the second, 30 for the third, and with fifteen windows the last is at -50 + 40 ×
        // 14 = 510; y 500 with height 30 reaches 530.
        windows.last()->setGeometry(-50 + 40 * i, 500, 120, 30);
    }
    if (oneMaximised)
        windows.at(1)->showMaximized();

    m_window->arrange(code);

    // After any of the three arrangements, every window must be unmaximised, lie wholly inside the
    // client area and be at least a third of its height and width.
    for (QMdiSubWindow *window : std::as_const(windows)) {
        QVERIFY(!window->isMaximized());
        QVERIFY2(client().contains(window->geometry()), qPrintable(window->windowTitle()));
        QVERIFY(window->height() >= client().height() / 3);
        QVERIFY(window->width() >= client().width() / 3);
    }
    // Overlapping windows leave each one's title bar in view, the active one in front.
    if (code == 0 && count == 3) {
        std::sort(windows.begin(), windows.end(),
                  [](QMdiSubWindow *a, QMdiSubWindow *b) { return a->y() < b->y(); });
        for (int i = 1; i < count; ++i) {
            QVERIFY(windows.at(i)->x() > windows.at(i - 1)->x());
            QVERIFY(windows.at(i)->y() > windows.at(i - 1)->y());
        }
        // The lowest window of the staircase, the one in front, must be the current one.
        QCOMPARE(m_window->mdiArea()->currentSubWindow(), windows.last());
    }
}

void tst_DocumentWindows::newWindowsOpenInsideTheClientArea()
{
    for (int i = 0; i < 8; ++i) {
        // Eight new documents through the File menu; each must open inside the client area and at
        // least a third of its height, however many came before.
        m_window->menus()->mnuFileNew->trigger();
        QMdiSubWindow *window = m_window->mdiArea()->currentSubWindow();
        QVERIFY(window);
        QVERIFY2(client().contains(window->geometry()), qPrintable(window->windowTitle()));
        QVERIFY(window->height() >= client().height() / 3);
    }
}

void tst_DocumentWindows::clientAreaScrollsToAWindowOutside()
{
    QMdiSubWindow *window = addDocument(u"Kanelogica 1"_qs);
    // Moves the window so it hangs 50 pixels past the right edge and 40 past the bottom, minus its
    // own size beyond that.
    window->move(client().width() - 50, client().height() - 40);
    // Scroll bars appear only after the area lays itself out again, so the first check waits; once
    // one shows, the other is checked at once.
    QTRY_VERIFY(m_window->mdiArea()->horizontalScrollBar()->isVisible());
    QVERIFY(m_window->mdiArea()->verticalScrollBar()->isVisible());
}

void tst_DocumentWindows::tileOneAboveAnother()
{
    QList<QMdiSubWindow *> windows
        = {addDocument(u"Kanelogica 1"_qs), addDocument(u"Kanelogica 2"_qs),
           addDocument(u"Kanelogica 3"_qs)};
    // The maximised middle window must be restored and tiled with the rest.
    windows.at(1)->showMaximized();
    m_window->arrange(1);
    int nextTop = client().top();
    for (QMdiSubWindow *window : windows) {
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->x(), client().left());
        QCOMPARE(window->width(), client().width());
        // Windows go from top to bottom in the order they were added, each full width and starting
        // one pixel below the previous bottom.
        QCOMPARE(window->y(), nextTop);
        nextTop = window->geometry().bottom() + 1;
    }
    // The last bottom edge meets the client bottom, so the heights add up to the client height
    // with no gap.
    QCOMPARE(nextTop, client().bottom() + 1);
}

void tst_DocumentWindows::tileSideBySide()
{
    QList<QMdiSubWindow *> windows
        = {addDocument(u"Kanelogica 1"_qs), addDocument(u"Kanelogica 2"_qs),
           addDocument(u"Kanelogica 3"_qs)};
    m_window->arrange(2);
    int nextLeft = client().left();
    for (QMdiSubWindow *window : windows) {
        QCOMPARE(window->y(), client().top());
        QCOMPARE(window->height(), client().height());
        QCOMPARE(window->x(), nextLeft);
        // The same chain across: each window starts one pixel right of the previous one, and the
        // widths add up to the client width.
        nextLeft = window->geometry().right() + 1;
    }
    QCOMPARE(nextLeft, client().right() + 1);
}

void tst_DocumentWindows::tilingLeavesMinimisedWindowsARowOfTheirOwn()
{
    QMdiSubWindow *normal1 = addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *minimised = addDocument(u"Kanelogica 2"_qs);
    QMdiSubWindow *normal2 = addDocument(u"Kanelogica 3"_qs);
    // The middle window is minimised, so the two normal windows must tile above a row kept for it
    // at the bottom.
    minimised->showMinimized();
    m_window->arrange(1);
    QCOMPARE(minimised->geometry().bottom(), client().bottom());
    QCOMPARE(normal1->y(), client().top());
    // The second normal window ends just above the minimised row, and the minimised window stays
    // minimised.
    QCOMPARE(normal2->geometry().bottom() + 1, minimised->y());
    QVERIFY(minimised->isMinimized());
}

void tst_DocumentWindows::arrangeIconsLinesUpMinimisedWindows()
{
    QMdiSubWindow *first = addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *normal = addDocument(u"Kanelogica 2"_qs);
    QMdiSubWindow *second = addDocument(u"Kanelogica 3"_qs);
    normal->move(100, 100);
    const QRect normalGeometry = normal->geometry();
    first->showMinimized();
    second->showMinimized();
    // Moved after minimising, to places where the second lies left of and above the first.
    first->move(300, 200);
    second->move(20, 40);

    // Code 3 lines up the minimised windows.
    m_window->arrange(3);

    QCOMPARE(first->geometry().bottomLeft(), QPoint(client().left(), client().bottom()));
    // The first is at the bottom-left and the second just to its right although it was further
    // left before, so the row follows the order the windows were added in, not where they were.
    QCOMPARE(second->x(), first->geometry().right() + 1);
    QCOMPARE(second->geometry().bottom(), client().bottom());
    // The normal window is left exactly where it was.
    QCOMPARE(normal->geometry(), normalGeometry);
}

void tst_DocumentWindows::unknownCodeChangesNothing()
{
    QMdiSubWindow *window = addDocument(u"Kanelogica 1"_qs);
    window->move(33, 44);
    // Codes outside 0 to 3, above and below, must leave window positions alone.
    m_window->arrange(4);
    m_window->arrange(-1);
    QCOMPARE(window->pos(), QPoint(33, 44));
}

void tst_DocumentWindows::menuEntriesArrange()
{
    QMdiSubWindow *first = addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *second = addDocument(u"Kanelogica 2"_qs);
    // Tile vertical places windows side by side, so their widths add up to the client width.
    m_window->menus()->mnuWindowTileVertical->trigger();
    QCOMPARE(first->height(), client().height());
    QCOMPARE(first->width() + second->width(), client().width());
    // Tile horizontal places them one above another, so their heights add up.
    m_window->menus()->mnuWindowTileHorizontal->trigger();
    QCOMPARE(first->width(), client().width());
    QCOMPARE(first->height() + second->height(), client().height());
    second->showMinimized();
    second->move(200, 100);
    m_window->menus()->mnuWindowArrangeIcons->trigger();
    QCOMPARE(second->geometry().bottomLeft(), QPoint(client().left(), client().bottom()));
    // With the second window minimised, the cascade puts the first window at the top-left corner
    // of the client area.
    m_window->menus()->mnuWindowCascade->trigger();
    QCOMPARE(first->pos(), QPoint(0, 0));
}

void tst_DocumentWindows::windowListMarksTheActiveWindow()
{
    WindowMenu *list = m_window->windowMenu();
    QMenu *menu = m_window->menus()->mnuWindow;
    // The list is built when the menu is about to show; with no documents it adds no entries and
    // the menu has six actions.
    emit menu->aboutToShow();
    QVERIFY(list->windowEntries().isEmpty());
    QCOMPARE(menu->actions().size(), 6);

    addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *second = addDocument(u"R&D notes"_qs);
    addDocument(u"金融関連サイト"_qs);
    // The middle window is made active so the check mark cannot come from the order of creation
    // alone.
    m_window->mdiArea()->setActiveSubWindow(second);

    emit menu->aboutToShow();
    const QList<QAction *> entries = list->windowEntries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->text(), u"Kanelogica 1"_qs);
    // An ampersand in a caption is shown, not taken as an access key.
    QCOMPARE(entries.at(1)->text(), u"R&&D notes"_qs);
    QCOMPARE(entries.at(2)->text(), u"金融関連サイト"_qs);
    QCOMPARE(entries.at(0)->isChecked(), false);
    QCOMPARE(entries.at(1)->isChecked(), true);
    QCOMPARE(entries.at(2)->isChecked(), false);
    // The list stands at the end of the menu, after the arrange entries.
    QCOMPARE(menu->actions().last(), entries.last());
    // The first window entry comes after the arrange icons entry.
    QVERIFY(menu->actions().indexOf(entries.first())
            > menu->actions().indexOf(m_window->menus()->mnuWindowArrangeIcons));
}

void tst_DocumentWindows::choosingFromTheListActivates()
{
    QMdiSubWindow *first = addDocument(u"Kanelogica 1"_qs);
    addDocument(u"Kanelogica 2"_qs);
    QMdiSubWindow *third = addDocument(u"Kanelogica 3"_qs);
    m_window->mdiArea()->setActiveSubWindow(third);
    emit m_window->menus()->mnuWindow->aboutToShow();
    // Entry zero is the first document, which must become active though the third was active.
    m_window->windowMenu()->windowEntries().at(0)->trigger();
    QCOMPARE(m_window->activeDocumentWindow(), first);
}

void tst_DocumentWindows::listIsMadeAfreshEachTime()
{
    QMenu *menu = m_window->menus()->mnuWindow;
    addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *second = addDocument(u"Kanelogica 2"_qs);
    emit menu->aboutToShow();
    QCOMPARE(m_window->windowMenu()->windowEntries().size(), 2);
    const qsizetype withTwo = menu->actions().size();

    delete second;
    // Deleting the subwindow must drop its entry the next time the menu opens.
    second = nullptr;
    emit menu->aboutToShow();
    const QList<QAction *> entries = m_window->windowMenu()->windowEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0)->text(), u"Kanelogica 1"_qs);
    QVERIFY(entries.at(0)->isChecked());
    // The menu has exactly one action fewer, so old entries are removed before the list is
    // rebuilt, not left in place.
    QCOMPARE(menu->actions().size(), withTwo - 1);
}

void tst_DocumentWindows::activeWindowStaysWhileAnotherWindowHasTheFocus()
{
    addDocument(u"Kanelogica 1"_qs);
    QMdiSubWindow *second = addDocument(u"Kanelogica 2"_qs);
    // The frame is made the active top-level window first, so activating a subwindow takes effect.
    QApplication::setActiveWindow(m_window.get());
    m_window->mdiArea()->setActiveSubWindow(second);
    QCOMPARE(m_window->activeDocumentWindow(), second);

    // A calculator window is a top-level window of its own.
    QWidget calculator;
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    QApplication::setActiveWindow(&calculator);
    // Activation reaches the application through the window system, so the check waits for it.
    QTRY_COMPARE(QApplication::activeWindow(), &calculator);

    // activeDocumentWindow must still return the second window although the frame is no longer the
    // active top-level window.
    QCOMPARE(m_window->activeDocumentWindow(), second);

    emit m_window->menus()->mnuWindow->aboutToShow();
    // The check mark in the list follows the same rule.
    QVERIFY(m_window->windowMenu()->windowEntries().at(1)->isChecked());
}

QTEST_MAIN(tst_DocumentWindows)
#include "tst_documentwindows.moc"
