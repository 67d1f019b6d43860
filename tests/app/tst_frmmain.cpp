/*
 * Builds the main window against a freshly cleared INI settings file in a temporary folder and a
 * fake clock, then checks its menus, menu-bar rows, both toolbars and the status bar as a user
 * would meet them on a first run. init creates the settings, then the window, then calls load, and
 * cleanup tears them down in reverse, so every test starts from the same state whatever the
 * previous one changed. Data-driven tests pair a _data function that fills named columns with a
 * body that fetches them by the same names. Tests set the clock's time directly, and the status
 * bar reads it only when refresh is called.
 */
#include "app/fonttoolbar.h"
#include "app/formattoolbar.h"
#include "app/frmmain.h"
#include "app/mainmenubar.h"
#include "app/mainstatusbar.h"
#include "app/menubarrows.h"
#include "fakeclock.h"
#include "support/fakedialogs.h"
#include "widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// Qt Test runs each private slot as a test, calling init before it and cleanup after it.
class tst_frmMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionAndFrame();
    void menusInOrder();
    void menuEntry_data();
    void menuEntry();
    void exitClosesTheWindow();
    void menuBarWrapsInsteadOfHidingMenus_data();
    void menuBarWrapsInsteadOfHidingMenus();

    void accessKeysOpenMenusInEveryRow_data();
    void accessKeysOpenMenusInEveryRow();
    void toolbarsStartHiddenAndToggleTogether();
    void lowerToolbarButtons();
    void buttonValues();
    void upperToolbarBoxes();
    void onlyAListChoiceIsAFontChoice();

    void statusBarPanels_data();
    void statusBarPanels();
    void statusBarFollowsTheClock();
    void statusBarToggle();

private:
    // The folder lives for the whole run, while init recreates the settings file inside it for
    // each test.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    // Tests set its time field, and the status bar shows that time after refresh, so no check
    // depends on the real clock.
    FakeClock m_clock;
    // The toolbar buttons reach the document commands, whose dialogs the test answers.
    FakeDialogs m_dialogs;
    // Rebuilt for every test by init; a unique_ptr so cleanup can destroy it before the settings
    // object it was built on.
    std::unique_ptr<frmMain> m_window;
};

void tst_frmMain::init()
{
    // statusBarPanels changes the default locale, so it is reset here before the window is built,
    // or a changed default would carry into it.
    QLocale::setDefault(QLocale::c());
    m_settings
        = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    // Clearing gives a first-run state: no recent files, toolbars hidden and the status bar shown,
    // which the menu, toolbar and status bar tests expect.
    m_settings->clear();
    // The settings must exist first, because the window is handed *m_settings.
    m_window = std::make_unique<frmMain>(*m_settings, m_clock);
    // Every test looks at the window only after load has run.
    m_window->load();
}

void tst_frmMain::cleanup()
{
    // The window goes first because it was built on the settings object that is reset next.
    m_window.reset();
    m_settings.reset();
    // Restored here as well so a locale set by a data row does not outlive its test.
    QLocale::setDefault(QLocale::c());
}

void tst_frmMain::captionAndFrame()
{
    QCOMPARE(m_window->objectName(), u"frmMain"_qs);
    QCOMPARE(m_window->windowTitle(), u"Kanelogica"_qs);
    QVERIFY(m_window->mdiArea());
    // The document area is the central widget, so the menus, toolbars and status bar sit around
    // it.
    QCOMPARE(m_window->centralWidget(), m_window->mdiArea());
    QVERIFY(!m_window->windowIcon().isNull());
}

void tst_frmMain::menusInOrder()
{
    // Turns a list of actions into their object names so whole lists compare at once, separators
    // included.
    auto names = [](const QList<QAction *> &actions) {
        QStringList result;
        for (const QAction *action : actions)
            result.append(action->objectName());
        return result;
    };
    const MainMenuBar *menus = m_window->menus();
    // The top-level menus come from menuRows rather than menus because they are spread over the
    // menu-bar rows; nine, in this fixed order.
    QCOMPARE(
        names(m_window->menuRows()->menuActions()),
        QStringList({u"mnuFile"_qs, u"mnuEdit"_qs, u"mnuView"_qs, u"mnuSho"_qs, u"mnuSoneki"_qs,
                     u"mnuOyaku"_qs, u"mnuOption"_qs, u"mnuWindow"_qs, u"mnuHelp"_qs}));
    // Separators are named entries, so their places between the groups are checked too.
    QCOMPARE(
        names(menus->mnuFile->actions()),
        QStringList({u"mnuFileNew"_qs, u"mnuFileOpen"_qs, u"mnuFileClose"_qs, u"mnuFileBar0"_qs,
                     u"mnuFileSave"_qs, u"mnuFileSaveAs"_qs, u"mnuFileBar1"_qs,
                     u"mnuFilePageSetup"_qs, u"mnuFilePrint"_qs, u"mnuFileBar3"_qs,
                     u"mnuFileMRU(1)"_qs, u"mnuFileMRU(2)"_qs, u"mnuFileMRU(3)"_qs,
                     u"mnuFileBar5"_qs, u"mnuFileCsvExport"_qs, u"mnuFileCsvImport"_qs,
                     u"mnuFileBackup"_qs, u"mnuFileBar6"_qs, u"mnuFileExit"_qs}));
    QCOMPARE(names(menus->mnuEdit->actions()),
             QStringList({u"mnuEditCut"_qs, u"mnuEditCopy"_qs, u"mnuEditPaste"_qs}));
    QCOMPARE(names(menus->mnuView->actions()),
             QStringList({u"mnuViewToolbar"_qs, u"mnuViewStatusBar"_qs}));
    QCOMPARE(names(menus->mnuSho->actions()), QStringList({u"mnuShoFont"_qs}));
    QCOMPARE(names(menus->mnuSoneki->actions()),
             QStringList({u"mnuKabuj"_qs, u"mnuTekij"_qs, u"mnuKabug"_qs, u"mnuYoking"_qs,
                          u"mnuTorihiki"_qs, u"mnuToushishintaku"_qs, u"mnuKousyasai"_qs, u"mnuGaisai"_qs,
                          u"mnuSonekiBar0"_qs, u"mnuGraph"_qs, u"mnuSonekiBar1"_qs,
                          u"mnuNenkan"_qs}));
    // The submenu listed inside mnuSoneki has its own four entries.
    QCOMPARE(names(menus->mnuGraph->actions()),
             QStringList({u"mnuGraphKabuj"_qs, u"mnuGraphTekij"_qs, u"mnuGraphKabug"_qs,
                          u"mnuGraphYoking"_qs}));
    QCOMPARE(names(menus->mnuOyaku->actions()),
             QStringList({u"mnuKinyuukanren"_qs, u"mnuBeikabu"_qs, u"mnuKabutorihiki"_qs}));
    QCOMPARE(names(menus->mnuWindow->actions()),
             QStringList({u"mnuWindowNewWindow"_qs, u"mnuWindowBar0"_qs, u"mnuWindowCascade"_qs,
                          u"mnuWindowTileHorizontal"_qs, u"mnuWindowTileVertical"_qs,
                          u"mnuWindowArrangeIcons"_qs}));
    QCOMPARE(names(menus->mnuHelp->actions()),
             QStringList({u"mnuHelpContents"_qs, u"mnuHelpBar0"_qs, u"mnuHelpAbout"_qs}));
}

void tst_frmMain::menuEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");

    // Starts a row with the three string columns and returns it so callers can append the five
    // bools in column order: separator, checkable, checked, visible, enabled.
    auto entry = [](const char *row, const QString &name, const QString &caption,
                    const QString &shortcut = {}) -> QTestData & {
        return QTest::newRow(row) << name << caption << shortcut;
    };
    // An ordinary entry: not a separator, not checkable, unchecked, visible and enabled.
    auto plain = [&](const char *row, const QString &name, const QString &caption,
                     const QString &shortcut = {}) {
        entry(row, name, caption, shortcut) << false << false << false << true << true;
    };
    // A hidden entry cannot be chosen, so it also reports itself as disabled.
    auto separator = [&](const char *row, const QString &name, bool visible = true) {
        entry(row, name, QString()) << true << false << false << visible << visible;
    };

    plain("the file menu", u"mnuFile"_qs, u"ﾌｧｲﾙ(&F)"_qs);
    plain("new has Ctrl+N", u"mnuFileNew"_qs, u"新規作成(&N)"_qs, u"Ctrl+N"_qs);
    plain("open has Ctrl+O and dots", u"mnuFileOpen"_qs, u"開く(&O)..."_qs, u"Ctrl+O"_qs);
    plain("close has Ctrl+F4", u"mnuFileClose"_qs, u"閉じる(&C)"_qs, u"Ctrl+F4"_qs);
    separator("first file separator", u"mnuFileBar0"_qs);
    plain("save has Ctrl+S", u"mnuFileSave"_qs, u"上書き保存(&S)"_qs, u"Ctrl+S"_qs);
    plain("save as", u"mnuFileSaveAs"_qs, u"名前を付けて保存(&A)..."_qs);
    separator("second file separator", u"mnuFileBar1"_qs);
    plain("page setup in half-width kana", u"mnuFilePageSetup"_qs, u"ﾍﾟｰｼﾞ設定(&U)..."_qs);
    plain("print has Ctrl+P", u"mnuFilePrint"_qs, u"印刷(&P)..."_qs, u"Ctrl+P"_qs);
    separator("third file separator", u"mnuFileBar3"_qs);
    // A cleared settings file has no recent files, so each slot has an empty caption and is hidden
    // and disabled.
    for (const char *row :
         {"mnuFileMRU(1) is empty and hidden", "mnuFileMRU(2) is empty and hidden",
          "mnuFileMRU(3) is empty and hidden"}) {
        // The entry name is the row name's first word: "mnuFileMRU(2) is empty and hidden" gives
        // "mnuFileMRU(2)".
        const QString name = QString::fromLatin1(row).section(u' ', 0, 0);
        entry(row, name, QString()) << false << false << false << false << false;
    }
    // With no recent files shown, the separator below them is hidden too, and so disabled.
    separator("the separator after the recent files is hidden", u"mnuFileBar5"_qs, false);
    plain("CSV export", u"mnuFileCsvExport"_qs, u"CSV 書き出し(&E)..."_qs);
    plain("CSV import", u"mnuFileCsvImport"_qs, u"CSV 読み込み(&I)..."_qs);
    plain("backup", u"mnuFileBackup"_qs, u"バックアップ..."_qs);
    separator("the separator before exit", u"mnuFileBar6"_qs);
    plain("exit", u"mnuFileExit"_qs, u"終了(&X)"_qs);

    plain("the edit menu", u"mnuEdit"_qs, u"編集(&E)"_qs);
    plain("cut has Ctrl+X", u"mnuEditCut"_qs, u"切り取り(&T)"_qs, u"Ctrl+X"_qs);
    plain("copy has Ctrl+C", u"mnuEditCopy"_qs, u"ｺﾋﾟｰ(&C)"_qs, u"Ctrl+C"_qs);
    plain("paste has Ctrl+V", u"mnuEditPaste"_qs, u"貼り付け(&P)"_qs, u"Ctrl+V"_qs);

    plain("the view menu", u"mnuView"_qs, u"表示(&V)"_qs);
    // Checkable with no mark, matching the toolbars starting hidden.
    entry("toolbar entry starts without a check mark", u"mnuViewToolbar"_qs, u"ﾂｰﾙ ﾊﾞｰ(&T)"_qs)
        << false << true << false << true << true;
    // Checkable and marked, matching the status bar starting shown.
    entry("status bar entry starts with a check mark", u"mnuViewStatusBar"_qs, u"ｽﾃｰﾀｽ ﾊﾞｰ(&B)"_qs)
        << false << true << true << true << true;

    plain("the format menu", u"mnuSho"_qs, u"書式(&S)"_qs);
    plain("font", u"mnuShoFont"_qs, u"フォント(&F)"_qs);

    plain("the simulation menu", u"mnuSoneki"_qs, u"損益シミュレーション(&P)"_qs);
    plain("domestic stock", u"mnuKabuj"_qs, u"国内株"_qs);
    plain("domestic deposit", u"mnuTekij"_qs, u"国内定期預金"_qs);
    plain("foreign stock", u"mnuKabug"_qs, u"外国株"_qs);
    plain("foreign-currency deposit", u"mnuYoking"_qs, u"外貨預金"_qs);
    plain("the trade ledger", u"mnuTorihiki"_qs, u"取引履歴"_qs);
    // These three stay visible but cannot be chosen: visible is true while the enabled column is
    // false.
    for (const auto &[row, name, caption] :
         {std::tuple{"investment trusts are disabled", u"mnuToushishintaku"_qs, u"投資信託"_qs},
          std::tuple{"bonds are disabled", u"mnuKousyasai"_qs, u"公社債"_qs},
          std::tuple{"foreign bonds are disabled", u"mnuGaisai"_qs, u"外債"_qs}}) {
        entry(row, name, caption) << false << false << false << true << false;
    }

    plain("the useful menu", u"mnuOyaku"_qs, u"お役立ち(&O)"_qs);
    plain("finance sites", u"mnuKinyuukanren"_qs, u"金融関連サイト"_qs);
    plain("buying US stocks", u"mnuBeikabu"_qs, u"米国株購入方法"_qs);
    plain("trading online", u"mnuKabutorihiki"_qs, u"ネットでの株式取引方法"_qs);

    plain("the window menu", u"mnuWindow"_qs, u"ｳｨﾝﾄﾞｳ(&W)"_qs);
    plain("new window", u"mnuWindowNewWindow"_qs, u"新しいｳｨﾝﾄﾞｳを開く(&N)"_qs);
    separator("window separator", u"mnuWindowBar0"_qs);
    plain("cascade", u"mnuWindowCascade"_qs, u"重ねて表示(&C)"_qs);
    plain("one above another", u"mnuWindowTileHorizontal"_qs, u"上下に並べて表示(&H)"_qs);
    plain("side by side", u"mnuWindowTileVertical"_qs, u"左右に並べて表示(&V)"_qs);
    plain("arrange icons", u"mnuWindowArrangeIcons"_qs, u"ｱｲｺﾝの整列(&A)"_qs);

    plain("the help menu", u"mnuHelp"_qs, u"ﾍﾙﾌﾟ(&H)"_qs);
    plain("contents has F1", u"mnuHelpContents"_qs, u"目次(&C)"_qs, u"F1"_qs);
    separator("help separator", u"mnuHelpBar0"_qs);
    plain("about", u"mnuHelpAbout"_qs, u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_qs);
}

void tst_frmMain::menuEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, separator);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);

    // The entry is looked up by object name across all menus; a null result fails with the name
    // printed.
    QAction *action = m_window->menus()->action(name);
    QVERIFY2(action, qPrintable(name));
    QCOMPARE(action->text(), caption);
    // PortableText parses "Ctrl+N" the same way in every locale; an empty string gives an empty
    // sequence, so entries without a shortcut must have none.
    QCOMPARE(action->shortcut(), QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    QCOMPARE(action->isSeparator(), separator);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
    QCOMPARE(action->isVisible(), visible);
    QCOMPARE(action->isEnabled(), enabled);
}

void tst_frmMain::exitClosesTheWindow()
{
    // Shown first, so the later check that it is no longer visible means something.
    m_window->show();
    QSignalSpy closed(m_window.get(), &frmMain::closed);
    // Triggering the action runs the same path as choosing it from the menu, with no event loop
    // needed.
    m_window->menus()->mnuFileExit->trigger();
    // Exactly one closed signal; a second emission fails the test as well.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_window->isVisible());
}

void tst_frmMain::menuBarWrapsInsteadOfHidingMenus_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("oneRow");
    // 6500 twips converted for this screen, too narrow for all nine menus on one row.
    QTest::newRow("the first run's width needs more than one row")
        << Twips::toPixelsX(6500) << false;
    QTest::newRow("a wide window has one row") << 1200 << true;
    // Even at 120 pixels the menus wrap into more rows rather than collapsing into an overflow
    // button.
    QTest::newRow("a very narrow window still shows every menu") << 120 << false;
}

void tst_frmMain::menuBarWrapsInsteadOfHidingMenus()
{
    QFETCH(int, width);
    QFETCH(bool, oneRow);
    m_window->show();
    m_window->resize(width, 500);
    // The resize reaches the rows widget through layout, so this waits until its width has caught
    // up with the window's.
    QTRY_COMPARE(m_window->menuRows()->width(), m_window->width());

    const QList<QAction *> menus = m_window->menuRows()->menuActions();
    QCOMPARE(menus.size(), 9);
    int rowsUsed = 0;
    QList<QAction *> seen;
    // Rows that are not visible are skipped; a hidden row may exist but is not counted.
    for (QMenuBar *row : m_window->menuRows()->rows()) {
        if (!row->isVisible())
            continue;
        ++rowsUsed;
        QVERIFY(!row->actions().isEmpty());
        // Each used row must lie inside the rows widget, or part of it would be clipped.
        QVERIFY(m_window->menuRows()->rect().contains(row->geometry()));
        for (QAction *menu : row->actions()) {
            seen.append(menu);
            // Each menu is drawn whole in its row, not moved into an overflow list.
            const QRect box = row->actionGeometry(menu);
            QVERIFY2(!box.isEmpty() && row->rect().contains(box), qPrintable(menu->objectName()));
        }
    }
    // Joining the rows' actions in order must give all nine menus once each in their original
    // order, so wrapping drops, repeats and reorders none.
    QCOMPARE(seen, menus);
    // At 1200 pixels one row must suffice; the two narrower widths must use more than one.
    QCOMPARE(rowsUsed == 1, oneRow);
    // The frame leaves room for every row above the document area.
    QVERIFY(m_window->mdiArea()->geometry().top() >= m_window->menuRows()->geometry().bottom());
}

void tst_frmMain::accessKeysOpenMenusInEveryRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    // The keys come from both rows, so a menu on the second row must still open from the keyboard.
    QTest::newRow("Alt+F opens the file menu in the first row") << int(Qt::Key_F) << u"mnuFile"_qs;
    QTest::newRow("Alt+W opens the window menu in the second row")
        << int(Qt::Key_W) << u"mnuWindow"_qs;
    QTest::newRow("Alt+H opens the help menu in the second row") << int(Qt::Key_H) << u"mnuHelp"_qs;
    QTest::newRow("Alt+O opens the useful menu, its own key") << int(Qt::Key_O) << u"mnuOyaku"_qs;
    QTest::newRow("Alt+T opens the options menu") << int(Qt::Key_T) << u"mnuOption"_qs;
}

void tst_frmMain::accessKeysOpenMenusInEveryRow()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // After load the bar already wraps, so the keys below have to reach past the first row.
    QVERIFY(m_window->menuRows()->rows().size() > 1);

    // The Alt+key goes to the window, not to a row, so the window must route it to whichever row
    // holds the menu.
    QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);
    auto *popup = m_window->findChild<QMenu *>(menu);
    QVERIFY(popup);
    // The popup opens through the event loop, so this polls until it shows.
    QTRY_VERIFY(popup->isVisible());
    // Closed so the popup does not stay open during the checks below or into the next test.
    popup->close();

    // No two menus share an access key, so a key never has to toggle between menus.
    MainMenuBar *menus = m_window->menus();
    QSet<QChar> keys;
    for (QMenu *each : {menus->mnuFile, menus->mnuEdit, menus->mnuView, menus->mnuSho,
                        menus->mnuSoneki, menus->mnuOyaku, menus->mnuOption, menus->mnuWindow,
                        menus->mnuHelp}) {
        const QString title = each->title();
        const qsizetype at = title.indexOf(u'&');
        // Every title must hold an '&' with a character after it; a title without one has no
        // access key and fails with its text shown.
        QVERIFY2(at >= 0 && at + 1 < title.size(), qPrintable(title));
        // Upper-cased so 'f' and 'F' count as the same key; "ﾌｧｲﾙ(&F)" yields 'F'.
        const QChar accessKey = title.at(at + 1).toUpper();
        QVERIFY2(!keys.contains(accessKey), qPrintable(title));
        keys.insert(accessKey);
    }
}

void tst_frmMain::toolbarsStartHiddenAndToggleTogether()
{
    // Shown first, because a widget of a hidden window never reports itself visible.
    m_window->show();
    FormatToolBar *lower = m_window->tbToolBar();
    FontToolBar *upper = m_window->Toolbar1();
    QAction *entry = m_window->menus()->mnuViewToolbar;
    // Cleared settings leave both bars hidden at the start.
    QVERIFY(!lower->isVisible());
    QVERIFY(!upper->isVisible());

    // One menu entry drives both bars, and its check mark follows the pair.
    entry->trigger();
    QVERIFY(entry->isChecked());
    QVERIFY(lower->isVisible());
    QVERIFY(upper->isVisible());
    // The upper one stands above the lower one, on a line of its own.
    QCOMPARE(m_window->toolBarArea(upper), Qt::TopToolBarArea);
    QCOMPARE(m_window->toolBarArea(lower), Qt::TopToolBarArea);
    // The break before the lower bar puts it on its own line within the same top area.
    QVERIFY(m_window->toolBarBreak(lower));
    QVERIFY(upper->geometry().bottom() < lower->geometry().top());

    entry->trigger();
    QVERIFY(!entry->isChecked());
    QVERIFY(!lower->isVisible());
    QVERIFY(!upper->isVisible());
}

void tst_frmMain::lowerToolbarButtons()
{
    FormatToolBar *bar = m_window->tbToolBar();
    QCOMPARE(bar->objectName(), u"tbToolBar"_qs);
    const QStringList keys
        = {u"新規作成"_qs, u"開く"_qs,     u"上書き保存"_qs, u"印刷"_qs, u"切り取り"_qs,
           u"ｺﾋﾟｰ"_qs,     u"貼り付け"_qs, u"太字"_qs,       u"斜体"_qs, u"下線"_qs,
           u"左揃え"_qs,   u"中央揃え"_qs, u"右揃え"_qs};
    // keys() is the static list of the lower bar's 13 button names, in toolbar order.
    QCOMPARE(FormatToolBar::keys(), keys);

    // 17 items: the buttons in five groups with a separator between groups.
    const QList<QAction *> items = bar->actions();
    // 13 buttons plus 4 separators make 17.
    QCOMPARE(items.size(), 17);
    QStringList layout;
    for (const QAction *item : items)
        layout.append(item->isSeparator() ? u"|"_qs : item->objectName());
    QCOMPARE(layout.join(u' '),
             u"新規作成 開く 上書き保存 | 印刷 | 切り取り ｺﾋﾟｰ 貼り付け | 太字 斜体 下線 | "
             "左揃え 中央揃え 右揃え"_qs);

    QSignalSpy clicks(bar, &FormatToolBar::buttonClicked);
    for (const QString &key : keys) {
        // Each button is reached by its caption, which must also be its tooltip and its widget's
        // object name.
        QAction *button = bar->button(key);
        QVERIFY2(button, qPrintable(key));
        QCOMPARE(button->toolTip(), key);
        QVERIFY2(!button->icon().isNull(), qPrintable(key));
        QWidget *widget = bar->widgetForAction(button);
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), key);
        button->trigger();
        // The signal's first argument is the key of the button pressed; last() checks the emission
        // this trigger added.
        QCOMPARE(clicks.last().at(0).toString(), key);
    }
    // One emission per trigger, no more.
    QCOMPARE(clicks.count(), keys.size());
    // The spell check button belongs to the upper bar, so the lower bar must not know its key.
    QVERIFY(!bar->button(u"Spell Check"_qs));
}

void tst_frmMain::buttonValues()
{
    FormatToolBar *bar = m_window->tbToolBar();
    // These six keys are the ones with a pressed state; each starts released at 0 and reads back 1
    // when set, with its button checked.
    for (const QString &key :
         {u"太字"_qs, u"斜体"_qs, u"下線"_qs, u"左揃え"_qs, u"中央揃え"_qs, u"右揃え"_qs}) {
        QCOMPARE(bar->buttonValue(key), 0);
        bar->setButtonValue(key, 1);
        QCOMPARE(bar->buttonValue(key), 1);
        QVERIFY(bar->button(key)->isChecked());
        bar->setButtonValue(key, 0);
        QCOMPARE(bar->buttonValue(key), 0);
    }
    // Alignment buttons are set one by one, not as an exclusive group.
    bar->setButtonValue(u"左揃え"_qs, 1);
    // Setting the right one must leave the left one pressed.
    bar->setButtonValue(u"右揃え"_qs, 1);
    QCOMPARE(bar->buttonValue(u"左揃え"_qs), 1);
    // Buttons without a pressed state and unknown keys stay released.
    bar->setButtonValue(u"開く"_qs, 1);
    QCOMPARE(bar->buttonValue(u"開く"_qs), 0);
    bar->setButtonValue(u"no such key"_qs, 1);
    QCOMPARE(bar->buttonValue(u"no such key"_qs), 0);
}

void tst_frmMain::upperToolbarBoxes()
{
    FontToolBar *bar = m_window->Toolbar1();
    QCOMPARE(bar->objectName(), u"Toolbar1"_qs);
    // At least 525 twips tall once converted, whatever the screen's resolution.
    QVERIFY(bar->minimumHeight() >= Twips::toPixelsY(525));

    QCOMPARE(bar->spellCheck()->objectName(), u"Spell Check"_qs);
    QCOMPARE(bar->spellCheck()->toolTip(), u"Spell Check"_qs);
    QVERIFY(!bar->spellCheck()->icon().isNull());
    // The action must also have a tool button widget carrying the same object name.
    QVERIFY(bar->findChild<QToolButton *>(u"Spell Check"_qs));
    QSignalSpy clicks(bar, &FontToolBar::buttonClicked);
    bar->spellCheck()->trigger();
    QCOMPARE(clicks.count(), 1);
    // Its click reaches the bar's buttonClicked signal, carrying the name "Spell Check".
    QCOMPARE(clicks.first().at(0).toString(), u"Spell Check"_qs);

    QComboBox *fonts = bar->CombFonts;
    QComboBox *sizes = bar->CombSize;
    QCOMPARE(fonts->objectName(), u"CombFonts"_qs);
    QCOMPARE(sizes->objectName(), u"CombSize"_qs);
    // Defaults on a first run: Times New Roman at size 9.
    QCOMPARE(fonts->currentText(), u"Times New Roman"_qs);
    QCOMPARE(sizes->currentText(), u"9"_qs);

    QStringList fontList;
    for (int i = 0; i < fonts->count(); ++i)
        fontList.append(fonts->itemText(i));
    // The font list is the system's families in the order QFontDatabase gives them, so the check
    // holds on any machine.
    QCOMPARE(fontList, QFontDatabase::families());

    QStringList sizeList;
    for (int i = 0; i < sizes->count(); ++i)
        sizeList.append(sizes->itemText(i));
    // 14 fixed sizes; index 3 holds "10.5", which onlyAListChoiceIsAFontChoice relies on.
    QCOMPARE(sizeList,
             QStringList({u"8"_qs, u"9"_qs, u"10"_qs, u"10.5"_qs, u"11"_qs, u"12"_qs, u"14"_qs,
                          u"16"_qs, u"18"_qs, u"20"_qs, u"22"_qs, u"24"_qs, u"32"_qs, u"48"_qs}));

    // Positions and widths are given in twips and converted, so they follow the screen's
    // resolution.
    QCOMPARE(fonts->x(), Twips::toPixelsX(1320));
    QCOMPARE(fonts->width(), Twips::toPixelsX(2655));
    QCOMPARE(sizes->x(), Twips::toPixelsX(4080));
    QCOMPARE(sizes->width(), Twips::toPixelsX(855));
}

void tst_frmMain::onlyAListChoiceIsAFontChoice()
{
    m_window->show();
    // Shown with its toolbars so the size box's line edit can take typed keys.
    m_window->menus()->mnuViewToolbar->trigger();
    FontToolBar *bar = m_window->Toolbar1();
    QSignalSpy sizeChoices(bar, &FontToolBar::fontSizeChosen);
    QSignalSpy nameChoices(bar, &FontToolBar::fontNameChosen);

    // Typing a size that is in the list, then Return, chooses nothing.
    QComboBox *sizes = bar->CombSize;
    // Selecting all first makes the typed text replace "9" instead of being appended to it.
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes->lineEdit(), u"12"_qs);
    // Return alone does not count as a choice, even for a size that is in the list.
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    QCOMPARE(sizeChoices.count(), 0);
    QCOMPARE(sizes->currentText(), u"12"_qs);

    // A choice from the list passes on the text chosen.
    emit sizes->activated(3);
    QCOMPARE(sizeChoices.count(), 1);
    QCOMPARE(sizeChoices.first().at(0).toString(), u"10.5"_qs);

    QComboBox *fonts = bar->CombFonts;
    QVERIFY(fonts->count() > 0);
    // Index 0 is whatever family comes first on this machine, so the check compares with
    // itemText(0) rather than a fixed name.
    emit fonts->activated(0);
    QCOMPARE(nameChoices.count(), 1);
    QCOMPARE(nameChoices.first().at(0).toString(), fonts->itemText(0));
}

void tst_frmMain::statusBarPanels_data()
{
    QTest::addColumn<QLocale>("locale");

    // Three locales with different date and time habits, one of them twelve-hour; the panels must
    // read the same under each.
    QTest::newRow("Japanese settings") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("the C locale of a bare system") << QLocale::c();
    QTest::newRow("a twelve-hour locale") << QLocale(QLocale::English, QLocale::UnitedStates);
}

void tst_frmMain::statusBarPanels()
{
    QFETCH(QLocale, locale);

    // The date and time read as the rest of the program does, in Japanese, whatever the locale.
    QLocale::setDefault(locale);
    // The clock is set before refresh, which reads it; the panels do not change until refresh is
    // called.
    m_clock.time = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 42));
    MainStatusBar *bar = m_window->sbStatusBar();
    bar->refresh();
    QCOMPARE(bar->objectName(), u"sbStatusBar"_qs);
    QCOMPARE(bar->textPanel()->text(), u"Welcome to Kanelogica"_qs);
    // Year, month and day, zero-padded and joined by slashes.
    QCOMPARE(bar->datePanel()->text(), u"2026/03/04"_qs);
    // Hours and minutes in 24-hour form, with the hour unpadded and the seconds dropped: 9:05:42
    // shows as 9:05.
    QCOMPARE(bar->timePanel()->text(), u"9:05"_qs);
}

void tst_frmMain::statusBarFollowsTheClock()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    MainStatusBar *bar = m_window->sbStatusBar();
    // 14.5 seconds before the minute turns.
    m_clock.time = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 45, 500));
    bar->refresh();
    QCOMPARE(bar->timePanel()->text(), u"23:59"_qs);
    // The next update comes just after the minute turns, not a whole minute later.
    QVERIFY2(bar->nextUpdateIn() > 14000 && bar->nextUpdateIn() <= 14520,
             qPrintable(QString::number(bar->nextUpdateIn())));

    // A refresh just after midnight updates the date panel as well as the time.
    m_clock.time = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 20));
    bar->refresh();
    QCOMPARE(bar->timePanel()->text(), u"0:00"_qs);
    QCOMPARE(bar->datePanel()->text(), u"2027/01/01"_qs);
    // At 20 ms past the turn the target is 20 ms past the following turn: 59,980 + 20 = 60,000.
    QCOMPARE(MainStatusBar::msecsToNextMinute(m_clock.time), 60000);
    // One ms before the turn gives 1 + 20 = 21.
    QCOMPARE(MainStatusBar::msecsToNextMinute(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 59, 999))),
             21);
    // Text panel: nothing changes it.
    QCOMPARE(bar->textPanel()->text(), u"Welcome to Kanelogica"_qs);
}

void tst_frmMain::statusBarToggle()
{
    m_window->show();
    QAction *entry = m_window->menus()->mnuViewStatusBar;
    // Shown at the start, because the settings were cleared.
    QVERIFY(m_window->sbStatusBar()->isVisible());
    // Each trigger flips both the check mark and the bar's visibility.
    entry->trigger();
    QVERIFY(!entry->isChecked());
    QVERIFY(!m_window->sbStatusBar()->isVisible());
    entry->trigger();
    QVERIFY(entry->isChecked());
    QVERIFY(m_window->sbStatusBar()->isVisible());
}

// QTEST_MAIN supplies main with a QApplication; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(tst_frmMain)
#include "tst_frmmain.moc"
