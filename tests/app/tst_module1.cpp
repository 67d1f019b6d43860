#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "app/module1.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

// Start-up: the splash window while the main window loads, then the main window alone.
class tst_Module1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpShowsTheLoadedMainWindowAndNoSplash();
    void closingWritesThePlacementToTheUserStore();
};

void tst_Module1::initTestCase()
{
    // The user's own settings store is left alone: Qt's test locations stand in for it.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(u"Kanelogica"_qs, u"Kanelogica"_qs).clear();
}

void tst_Module1::startUpShowsTheLoadedMainWindowAndNoSplash()
{
    QVERIFY(!Module1::mainWindow());
    Module1::Main();
    frmMain *window = Module1::mainWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), u"Kanelogica"_qs);
    // Loaded before it was shown: placement and font list are there.
    QCOMPARE(window->frameGeometry(), Twips::toPixels(1000, 1000, 6500, 6500));
    QVERIFY(window->findChild<QWidget *>(u"CombFonts"_qs));
    // The splash window is gone.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *widget : windows)
        QVERIFY(!qobject_cast<const frmSplash *>(widget));
}

void tst_Module1::closingWritesThePlacementToTheUserStore()
{
    QPointer<frmMain> window = Module1::mainWindow();
    QVERIFY(window);
    window->move(120, 90);
    QVERIFY(window->close());
    QSettings store(u"Kanelogica"_qs, u"Kanelogica"_qs);
    QCOMPARE(store.value(u"Settings/MainLeft"_qs).toString(),
             QString::number(Twips::fromPixels(120, Twips::dpiX())));
    QCOMPARE(store.value(u"Settings/MainWidth"_qs).toString(), u"6500"_qs);
    store.clear();
    // The window goes with its close.
    QTRY_VERIFY(!window);
    QVERIFY(!Module1::mainWindow());
}

QTEST_MAIN(tst_Module1)
#include "tst_module1.moc"
