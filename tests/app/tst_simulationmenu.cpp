#include "app/frmmain.h"
#include "app/mainmenubar.h"
#include "app/windowmenu.h"
#include "charts/chartview.h"
#include "charts/chartwindow.h"
#include "fakeclock.h"
#include "ledger/tradestore.h"
#include "ledgerwindows/holdingsmodel.h"
#include "ledgerwindows/torihiki.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "support/fakedialogs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

// The simulation menu opens each calculator as a window of its own, once, on the simulation
// database in the program folder.
class tst_SimulationMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entryOpensItsCalculator_data();
    void entryOpensItsCalculator();
    void aUserWhoTypedNothingIsNeverStopped_data();
    void aUserWhoTypedNothingIsNeverStopped();
    void graphButtonAndEntryOpenTheChart_data();
    void graphButtonAndEntryOpenTheChart();
    void aHoldingOpensInTheDomesticStockWindow();

private:
    QTemporaryDir m_folder;
};

void tst_SimulationMenu::initTestCase()
{
    QVERIFY(m_folder.isValid());
    ProgramFolder::setPath(m_folder.path());
}

void tst_SimulationMenu::entryOpensItsCalculator_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("principalBox");
    QTest::addColumn<QString>("principal");
    QTest::newRow("国内株 opens the domestic stock window")
        << u"mnuKabuj"_qs << u"kokunaikabu"_qs << u"国内株"_qs << u"kaine"_qs << u"\u00A51,000"_qs;
    QTest::newRow("国内定期預金 opens the fixed-term deposit window")
        << u"mnuTekij"_qs << u"kokunaiteiki"_qs << u"国内定期預金"_qs << u"gankin"_qs
        << u"\u00A51,000,000"_qs;
    QTest::newRow("外国株 opens the foreign stock window, reformatting nothing")
        << u"mnuKabug"_qs << u"gaikokukabu"_qs << u"外国株"_qs << u"kaine"_qs << u"10.5"_qs;
    QTest::newRow("外貨預金 opens the foreign-currency deposit window")
        << u"mnuYoking"_qs << u"gaikayokin"_qs << u"外貨預金"_qs << u"gankin"_qs
        << u"\u00A51,000,000"_qs;
}

void tst_SimulationMenu::entryOpensItsCalculator()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, principalBox);
    QFETCH(QString, principal);

    FakeDialogs dialogs;
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    FakeClock clock;
    frmMain main(settings, clock);
    main.load();
    main.show();

    const auto findWindow = [&] {
        QWidget *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == window && w->isVisible())
                found = found ? nullptr : w; // more than one is a fault
        }
        return found;
    };

    main.menus()->action(entry)->trigger();
    QWidget *calculator = findWindow();
    QVERIFY(calculator);
    QCOMPARE(calculator->windowTitle(), caption);
    QVERIFY(calculator->parentWidget() == nullptr);
    QVERIFY(!main.isAncestorOf(calculator));
    // It belongs to the main window, above which it stays, and the ｳｨﾝﾄﾞｳ menu lists it.
    QVERIFY(calculator->windowHandle());
    QCOMPARE(calculator->windowHandle()->transientParent(), main.windowHandle());
    main.windowMenu()->rebuild();
    QCOMPARE(main.windowMenu()->toolWindowEntries().size(), 1);
    QCOMPARE(main.windowMenu()->toolWindowEntries().at(0)->text(), caption);
    QVERIFY(QFile::exists(m_folder.filePath(u"kanelogica.db"_qs)));
    // The first record's principal, reformatted by the opening.
    QCOMPARE(calculator->findChild<QLineEdit *>(principalBox)->text(), principal);
    // It wears the program's icon, as the main window does.
    QVERIFY(!calculator->windowIcon().isNull());
    QCOMPARE(calculator->windowIcon().pixmap(32, 32).toImage(),
             main.windowIcon().pixmap(32, 32).toImage());
    QCOMPARE(calculator->windowIcon().pixmap(32, 32).toImage(),
             QIcon(u":/icons/kanelogica.svg"_qs).pixmap(32, 32).toImage());

    // A second choice brings the same window back instead of opening another.
    main.menus()->action(entry)->trigger();
    QCOMPARE(findWindow(), calculator);
    QVERIFY(dialogs.messages.isEmpty());
    calculator->close();
    QCoreApplication::processEvents();
}

void tst_SimulationMenu::aUserWhoTypedNothingIsNeverStopped_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("navigator");
    QTest::addColumn<QString>("input");
    QTest::newRow("国内株") << u"mnuKabuj"_qs << u"kokunaikabu"_qs << u"Data1"_qs << u"kaine"_qs;
    QTest::newRow("外国株") << u"mnuKabug"_qs << u"gaikokukabu"_qs << u"Data1"_qs << u"kaine"_qs;
    QTest::newRow("国内定期預金") << u"mnuTekij"_qs << u"kokunaiteiki"_qs << u"Data4"_qs
                                  << u"gankin"_qs;
    QTest::newRow("外貨預金") << u"mnuYoking"_qs << u"gaikayokin"_qs << u"Data1"_qs << u"gankin"_qs;
}

// The windows reformat inputs as they open and as records are shown. When the file cannot
// take a store, that alone keeps no one on a record; what the user typed is asked about once,
// and nothing is said once the program ends.
void tst_SimulationMenu::aUserWhoTypedNothingIsNeverStopped()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QString, navigator);
    QFETCH(QString, input);

    FakeDialogs dialogs;
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    FakeClock clock;
    frmMain main(settings, clock);
    main.load();
    main.show();
    main.menus()->action(entry)->trigger();
    QWidget *calculator = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window && w->isVisible())
            calculator = w;
    }
    QVERIFY(calculator);
    auto *records = calculator->findChild<RecordNavigator *>(navigator);
    QVERIFY(records && records->isOpen());
    auto *next = records->findChild<QToolButton *>(u"Next"_qs);

    // Another program is writing to the file, and keeps it.
    const QString other = u"other program"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, other);
        db.setDatabaseName(m_folder.filePath(u"kanelogica.db"_qs));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(u"BEGIN IMMEDIATE"_qs));
    }
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(records->currentIndex(), 2);
    QVERIFY(dialogs.questions.isEmpty());

    auto *box = calculator->findChild<QLineEdit *>(input);
    box->setFocus();
    QTest::keyClicks(box, u"5"_qs);
    dialogs.queueAnswer(QMessageBox::Yes);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(records->currentIndex(), 3);

    // Typed, and the program ends: the windows are gone, nothing is said, once or twice.
    QTest::keyClicks(box, u"7"_qs);
    QVERIFY(main.close());
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    calculator->close();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.messages.isEmpty());

    QSqlDatabase::database(other).close();
    QSqlDatabase::removeDatabase(other);
}

void tst_SimulationMenu::graphButtonAndEntryOpenTheChart_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("graphEntry");
    QTest::addColumn<QString>("window");
    QTest::newRow("the domestic stock window's chart")
        << u"mnuKabuj"_qs << u"mnuGraphKabuj"_qs << u"kokunaikabu"_qs;
    QTest::newRow("the foreign stock window's chart")
        << u"mnuKabug"_qs << u"mnuGraphKabug"_qs << u"gaikokukabu"_qs;
    QTest::newRow("the fixed-term deposit window's chart")
        << u"mnuTekij"_qs << u"mnuGraphTekij"_qs << u"kokunaiteiki"_qs;
    QTest::newRow("the foreign-currency deposit window's chart")
        << u"mnuYoking"_qs << u"mnuGraphYoking"_qs << u"gaikayokin"_qs;
}

void tst_SimulationMenu::graphButtonAndEntryOpenTheChart()
{
    QFETCH(QString, entry);
    QFETCH(QString, graphEntry);
    QFETCH(QString, window);

    FakeDialogs dialogs;
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    FakeClock clock;
    frmMain main(settings, clock);
    main.load();
    main.show();

    // The calculator opened from its entry: its グラフ button opens the chart.
    main.menus()->action(entry)->trigger();
    QWidget *calculator = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window && w->isVisible())
            calculator = w;
    }
    QVERIFY(calculator);
    QTest::mouseClick(calculator->findChild<QPushButton *>(u"cmdGraph"_qs), Qt::LeftButton);
    auto *chart = calculator->findChild<ChartWindow *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QVERIFY(chart->view()->hasData());
    // Beside its calculator, inside the screen, and listed after it in the ｳｨﾝﾄﾞｳ menu.
    const QRect screen = calculator->screen()->availableGeometry();
    QVERIFY(screen.contains(chart->frameGeometry()));
    const QRect beside = calculator->frameGeometry();
    if (chart->frameGeometry().width()
        <= qMax(screen.right() - beside.right(), beside.left() - screen.left()))
        QVERIFY(!chart->frameGeometry().intersects(beside));
    main.windowMenu()->rebuild();
    const QList<QAction *> listed = main.windowMenu()->toolWindowEntries();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(0)->text(), calculator->windowTitle());
    QCOMPARE(listed.at(1)->text(), chart->windowTitle());
    chart->close();

    // The グラフ menu's entry opens it again, with the calculator.
    main.menus()->action(graphEntry)->trigger();
    QVERIFY(chart->isVisible());
    QCOMPARE(calculator->findChildren<ChartWindow *>().size(), 1);
    QVERIFY(dialogs.messages.isEmpty());
    calculator->close();
    QCoreApplication::processEvents();
}

// 取引履歴 is a window of the main window's like the calculators; a holding's context menu
// opens the domestic stock window on a record of its own, filled in for the searches.
void tst_SimulationMenu::aHoldingOpensInTheDomesticStockWindow()
{
    {
        // 300 x 1,070 + 100 = 321,100 for 300 shares: 1,070.33... rounded up to 1,071 a share.
        Trade trade;
        trade.tradeDate = QDate(2025, 4, 1);
        trade.settlementDate = QDate(2025, 4, 3);
        trade.broker = u"SBI証券"_qs;
        trade.code = u"7203"_qs;
        trade.name = u"トヨタ自動車"_qs;
        trade.quantity = Decimal::fromInteger(300);
        trade.unitPrice = Decimal::fromInteger(1070);
        trade.fee = Decimal::fromInteger(100);
        TradeStore store;
        QVERIFY2(store.open(m_folder.filePath(u"kanelogica.db"_qs)),
                 qPrintable(store.errorString()));
        QVERIFY(store.insert(trade));
    }
    FakeDialogs dialogs;
    QTemporaryDir settingsFolder;
    QSettings settings(settingsFolder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    FakeClock clock;
    frmMain main(settings, clock);
    main.load();
    main.show();

    main.menus()->action(u"mnuTorihiki"_qs)->trigger();
    torihiki *ledger = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"torihiki"_qs && w->isVisible())
            ledger = qobject_cast<torihiki *>(w);
    }
    QVERIFY(ledger);
    QCOMPARE(ledger->windowTitle(), u"取引履歴"_qs);
    QCOMPARE(ledger->windowHandle()->transientParent(), main.windowHandle());
    main.windowMenu()->rebuild();
    QCOMPARE(main.windowMenu()->toolWindowEntries().size(), 1);
    QCOMPARE(ledger->holdingsModel()->rowCount(), 1);

    const auto simulate = [&] {
        std::unique_ptr<QMenu> menu(ledger->holdingMenu(0, ledger));
        QCOMPARE(menu->actions().at(0)->text(), u"国内株で試算"_qs);
        menu->actions().at(0)->trigger();
    };
    simulate();
    QWidget *stock = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"kokunaikabu"_qs && w->isVisible())
            stock = w;
    }
    QVERIFY(stock);
    QCOMPARE(stock->windowHandle()->transientParent(), main.windowHandle());
    QCOMPARE(stock->findChild<QLineEdit *>(u"kaine"_qs)->text(), u"\u00A51,071"_qs);
    QCOMPARE(stock->findChild<QLineEdit *>(u"kabusuu"_qs)->text(), u"300"_qs);
    QCOMPARE(stock->findChild<QPlainTextEdit *>(u"meigaramei"_qs)->toPlainText(),
             u"トヨタ自動車"_qs);
    // Not the worked example of the first record: a record that held nothing.
    auto *records = stock->findChild<RecordNavigator *>(u"Data1"_qs);
    const int first = records->currentIndex();
    QVERIFY(first >= 1);

    // The window's search answers the break-even question for the holding.
    QTest::mouseClick(stock->findChild<QPushButton *>(u"Command13"_qs), Qt::LeftButton);
    QVERIFY(!stock->findChild<QLineEdit *>(u"urine"_qs)->text().trimmed().isEmpty());

    // Asked again, it keeps the first record as filled and takes another empty one.
    simulate();
    QVERIFY(records->currentIndex() > first);
    QCOMPARE(stock->findChild<QLineEdit *>(u"kaine"_qs)->text(), u"\u00A51,071"_qs);
    QVERIFY(dialogs.messages.isEmpty());
    stock->close();

    // The ledger's button 年間損益と税金 opens the year's tax window; the menu entry brings the
    // same window forward.
    const auto taxYearWindows = [] {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmNenkan"_qs && w->isVisible())
                found.append(w);
        }
        return found;
    };
    ledger->findChild<QPushButton *>(u"cmdNenkan"_qs)->click();
    QCOMPARE(taxYearWindows().size(), 1);
    QWidget *taxYear = taxYearWindows().first();
    QCOMPARE(taxYear->windowTitle(), u"年間損益と税金"_qs);
    main.menus()->action(u"mnuNenkan"_qs)->trigger();
    QCOMPARE(taxYearWindows(), QList<QWidget *>{taxYear});
    QVERIFY(dialogs.messages.isEmpty());
    taxYear->close();
    ledger->close();
    QCoreApplication::processEvents();
}

QTEST_MAIN(tst_SimulationMenu)
#include "tst_simulationmenu.moc"
