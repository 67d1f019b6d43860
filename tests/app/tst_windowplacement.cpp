/*
 * Checks that frmMain restores its outer frame from four values in a QSettings INI file and saves
 * them again on a completed close, converting between twips and pixels with Twips. init gives each
 * test a fresh empty store, and cleanup destroys the window before the settings it was built from.
 * store writes raw values under Settings/, stored reads them back through a second QSettings on
 * the same file, and makeWindow builds and loads a window over the shared settings and FakeClock.
 * Tests that simulate a later run reset the window, sync, and call makeWindow again.
 */
#include "app/frmmain.h"
#include "app/windowplacement.h"
#include "fakeclock.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window's placement: read at load, written at a completed close, in twips of the
// outer frame.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunUsesTheDefaults();
    void storedValuesPlaceTheWindow();
    void unusableStoreGivesDefaults_data();
    void unusableStoreGivesDefaults();
    void aRunThatMovesNothingWritesTheSameValues_data();
    void aRunThatMovesNothingWritesTheSameValues();
    void aMoveAndResizeAreWritten();
    void aSizeSetAfterLoadStands();
    void minimisedCloseWritesNothing();
    void maximisedCloseWritesTheMaximisedPlacement();
    void theCloseBoxWritesToo();
    void hostileValuesAreHeldToTheDesktop_data();
    void hostileValuesAreHeldToTheDesktop();

private:
    void store(const QStringList &values);
    QStringList stored();
    frmMain *makeWindow();
    static QRect pixels(double left, double top, double width, double height);

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    FakeClock m_clock;
    std::unique_ptr<frmMain> m_window;
};

// m_dir lives as long as the test object, so every test uses the same file; clearing and syncing
// keeps an earlier test's values from showing through.
void tst_WindowPlacement::init()
{
    m_settings
        = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    m_settings->clear();
    m_settings->sync();
}

// The window goes first because it was built over *m_settings and may still use it while being
// destroyed.
void tst_WindowPlacement::cleanup()
{
    m_window.reset();
    m_settings.reset();
}

// A null entry leaves its key absent, while an empty but non-null string is written as an empty
// value; values needs at least four entries.
void tst_WindowPlacement::store(const QStringList &values)
{
    const QStringList keys = {u"MainLeft"_qs, u"MainTop"_qs, u"MainWidth"_qs, u"MainHeight"_qs};
    for (int i = 0; i < keys.size(); ++i) {
        if (!values.at(i).isNull())
            m_settings->setValue(u"Settings/"_qs + keys.at(i), values.at(i));
    }
    m_settings->sync();
}

// What another program reading the store finds there.
QStringList tst_WindowPlacement::stored()
{
    // A separate reader shows what actually reached the file rather than what m_settings holds in
    // memory; an absent key reads back as an empty string.
    QSettings reader(m_settings->fileName(), QSettings::IniFormat);
    QStringList values;
    for (const QString &key : {u"MainLeft"_qs, u"MainTop"_qs, u"MainWidth"_qs, u"MainHeight"_qs})
        values.append(reader.value(u"Settings/"_qs + key).toString());
    return values;
}

// Assigning to m_window destroys any earlier window first, and load reads the placement before the
// window is shown.
frmMain *tst_WindowPlacement::makeWindow()
{
    m_window = std::make_unique<frmMain>(*m_settings, m_clock);
    m_window->load();
    return m_window.get();
}

// Expected rectangles go through the same Twips conversion the window uses, so the comparisons do
// not depend on the screen's resolution.
QRect tst_WindowPlacement::pixels(double left, double top, double width, double height)
{
    return Twips::toPixels(left, top, width, height);
}

void tst_WindowPlacement::firstRunUsesTheDefaults()
{
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // With an empty store, the defaults are 1000, 1000, 6500 and 6500 twips for left, top, width
    // and height.
    QCOMPARE(window->frameGeometry(), pixels(1000, 1000, 6500, 6500));
    // Nothing is written by loading.
    QCOMPARE(stored(), QStringList({QString(), QString(), QString(), QString()}));
}

void tst_WindowPlacement::storedValuesPlaceTheWindow()
{
    store({u"2000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs});
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->frameGeometry(), pixels(2000, 1500, 9000, 7500));
}

void tst_WindowPlacement::unusableStoreGivesDefaults_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QRect>("expected");

    // Only the missing top falls back, to 1000; the other three stored values still apply.
    QTest::newRow("a missing key gives only that key's default")
        << QStringList({u"2000"_qs, QString(), u"9000"_qs, u"7500"_qs})
        << pixels(2000, 1000, 9000, 7500);
    // "abc" for left falls back to 1000, and the empty height falls back to 6500.
    QTest::newRow("a value that is not a number gives that value's default")
        << QStringList({u"abc"_qs, u"1500"_qs, u"9000"_qs, u""_qs})
        << pixels(1000, 1500, 9000, 6500);
    QTest::newRow("a value with a fraction is read as a number")
        << QStringList({u"2000.5"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs})
        << pixels(2000.5, 1500, 9000, 7500);
    // A position that puts the window off every screen replaces all four values, not just the bad
    // one.
    QTest::newRow("a window far to the left of every screen gets all four defaults")
        << QStringList({u"-900000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs})
        << pixels(1000, 1000, 6500, 6500);
    QTest::newRow("a window below every screen gets all four defaults")
        << QStringList({u"2000"_qs, u"9000000"_qs, u"9000"_qs, u"7500"_qs})
        << pixels(1000, 1000, 6500, 6500);
    // 1e30 reads as a number but lies off every screen, so it gets the full set of defaults.
    QTest::newRow("an absurd number does not overflow")
        << QStringList({u"1e30"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs})
        << pixels(1000, 1000, 6500, 6500);
}

void tst_WindowPlacement::unusableStoreGivesDefaults()
{
    QFETCH(QStringList, values);
    QFETCH(QRect, expected);
    store(values);
    frmMain *window = makeWindow();
    // Compared before show: the frame is already placed by load.
    QCOMPARE(window->frameGeometry(), expected);
}

void tst_WindowPlacement::aRunThatMovesNothingWritesTheSameValues_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("written");

    // Loading writes nothing, but the close writes the defaults in place of the missing values.
    QTest::newRow("an empty store gets the defaults written")
        << QStringList({QString(), QString(), QString(), QString()})
        << QStringList({u"1000"_qs, u"1000"_qs, u"6500"_qs, u"6500"_qs});
    // 1000 twips are not a whole number of pixels at most resolutions: written back as read.
    QTest::newRow("values between pixels come back unchanged")
        << QStringList({u"1001"_qs, u"1003"_qs, u"6507"_qs, u"6509"_qs})
        << QStringList({u"1001"_qs, u"1003"_qs, u"6507"_qs, u"6509"_qs});
    // Whole-twip values that already round-trip are written back unchanged.
    QTest::newRow("stored values come back unchanged")
        << QStringList({u"2000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs})
        << QStringList({u"2000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs});
    // Only the unreadable top is replaced; the others pass through as stored.
    QTest::newRow("an unreadable value is replaced by its default")
        << QStringList({u"2000"_qs, u"x"_qs, u"9000"_qs, u"7500"_qs})
        << QStringList({u"2000"_qs, u"1000"_qs, u"9000"_qs, u"7500"_qs});
}

void tst_WindowPlacement::aRunThatMovesNothingWritesTheSameValues()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, written);
    store(values);
    // Three runs in a row: the window neither creeps nor grows.
    for (int run = 0; run < 3; ++run) {
        frmMain *window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // close must be accepted, and on acceptance the placement is written.
        QVERIFY(window->close());
        QCOMPARE(stored(), written);
        // The window is destroyed and the store synced before the next run, so each run starts
        // from the file as a new process would.
        m_window.reset();
        m_settings->sync();
    }
}

void tst_WindowPlacement::aMoveAndResizeAreWritten()
{
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Move and resize work in pixels, and resize sets the inner size, so the expected values are
    // taken from the resulting frame rather than from these numbers.
    window->move(150, 120);
    window->resize(window->width() + 60, window->height() + 30);
    const QRect frame = window->frameGeometry();
    QVERIFY(window->close());

    // Each axis converts with its own DPI: x and width use dpiX, y and height use dpiY.
    const QStringList expected
        = {QString::number(Twips::fromPixels(frame.x(), Twips::dpiX(window))),
           QString::number(Twips::fromPixels(frame.y(), Twips::dpiY(window))),
           QString::number(Twips::fromPixels(frame.width(), Twips::dpiX(window))),
           QString::number(Twips::fromPixels(frame.height(), Twips::dpiY(window)))};
    QCOMPARE(stored(), expected);

    // The next run opens where this one closed.
    m_window.reset();
    m_settings->sync();
    frmMain *next = makeWindow();
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    // An exact match shows that the pixels-to-twips-to-pixels round trip loses nothing for these
    // values.
    QCOMPARE(next->frameGeometry(), frame);
}

// The frame is fitted to the stored outer size once it is known; a size the program set in
// between is not undone by that.
void tst_WindowPlacement::aSizeSetAfterLoadStands()
{
    // A resize between load and show must survive the later fitting of the frame to the stored
    // outer size.
    frmMain *window = makeWindow();
    window->resize(640, 420);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(640, 420));
}

void tst_WindowPlacement::minimisedCloseWritesNothing()
{
    store({u"2000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs});
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The move made before minimising must not be written either, so the store keeps the four
    // values put there above.
    window->move(300, 300);
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    QVERIFY(window->close());
    QCOMPARE(stored(), QStringList({u"2000"_qs, u"1500"_qs, u"9000"_qs, u"7500"_qs}));
}

void tst_WindowPlacement::maximisedCloseWritesTheMaximisedPlacement()
{
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    // Waits until the frame has left the default placement, so the frame recorded next is the
    // maximised one.
    QTRY_VERIFY(window->frameGeometry() != pixels(1000, 1000, 6500, 6500));
    const QRect frame = window->frameGeometry();
    QVERIFY(window->close());
    // Only width and height are checked: the maximised position is not compared.
    QCOMPARE(stored().at(2),
             QString::number(Twips::fromPixels(frame.width(), Twips::dpiX(window))));
    QCOMPARE(stored().at(3),
             QString::number(Twips::fromPixels(frame.height(), Twips::dpiY(window))));

    // The next run opens a normal window of that size.
    m_window.reset();
    m_settings->sync();
    frmMain *next = makeWindow();
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    // The next run restores the maximised size in a normal window.
    QVERIFY(!next->isMaximized());
    QCOMPARE(next->frameGeometry().size(), frame.size());
}

void tst_WindowPlacement::theCloseBoxWritesToo()
{
    // The close box arrives as a close event from outside the program.
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->move(90, 80);
    // A close event sent straight to the window takes the close box's path rather than the one
    // through close().
    QCloseEvent closeBox;
    QCoreApplication::sendEvent(window, &closeBox);
    QVERIFY(closeBox.isAccepted());
    // Only the left edge is checked; 90 pixels converted at the window's horizontal DPI.
    QCOMPARE(stored().at(0), QString::number(Twips::fromPixels(90, Twips::dpiX(window))));
}

void tst_WindowPlacement::hostileValuesAreHeldToTheDesktop_data()
{
    QTest::addColumn<QVariantList>("values"); // texts, or a list where a value should be
    QTest::addColumn<QRect>("expected");      // (-1, -1): the desktop's own edge on that axis

    // Turns UTF-16 literals into a QVariantList of strings, the form the setValue loop below
    // writes.
    const auto texts = [](std::initializer_list<const char16_t *> list) {
        QVariantList values;
        for (const char16_t *text : list)
            values.append(QString::fromUtf16(text));
        return values;
    };
    QTest::newRow("a size of 1e9 twips is cut to the desktop")
        << texts({u"2000", u"1500", u"1e9", u"1e9"}) << QRect(-1, -1, -1, -1);
    QTest::newRow("a size of 3.4e38, near the largest single, is cut to the desktop")
        << texts({u"1000", u"1000", u"3.4e38", u"3.4e38"}) << QRect(-1, -1, -1, -1);
    QTest::newRow("a size of 576000 twips, 400 inches, is cut to the desktop")
        << texts({u"1000", u"1000", u"576000", u"576000"}) << QRect(-1, -1, -1, -1);
    // -1 in x and width means the desktop's own left edge and width; the kept top and height come
    // from their twips.
    QTest::newRow("a width alone too large is cut, the height kept")
        << texts({u"2000", u"1500", u"576000", u"7500"})
        << QRect(-1, pixels(0, 1500, 0, 0).y(), -1, pixels(0, 0, 0, 7500).height());
    // A negative width and height both fall back to the 6500 default, while the position is kept.
    QTest::newRow("a negative size gives the default size")
        << texts({u"2000", u"1500", u"-9000", u"-7500"}) << pixels(2000, 1500, 6500, 6500);
    QTest::newRow("a size of nothing gives the default size")
        << texts({u"2000", u"1500", u"0", u"0"}) << pixels(2000, 1500, 6500, 6500);
    // A top of -1500 puts the title bar above the desktop, so y becomes the desktop's top; left
    // and size are kept.
    QTest::newRow("a title bar above the desktop comes down onto it")
        << texts({u"2000", u"-1500", u"9000", u"7500"})
        << QRect(pixels(2000, 0, 0, 0).x(), -1, pixels(0, 0, 9000, 0).width(),
                 pixels(0, 0, 0, 7500).height());
    // The width and height are stored as lists, not text, and each falls back to its default.
    QTest::newRow("a list where a size should be gives the default size")
        << QVariantList{u"2000"_qs, u"1500"_qs, QStringList{u"9000"_qs, u"7500"_qs},
                        QVariantList{1, 2}}
        << pixels(2000, 1500, 6500, 6500);
}

void tst_WindowPlacement::hostileValuesAreHeldToTheDesktop()
{
    QFETCH(QVariantList, values);
    QFETCH(QRect, expected);
    const QStringList keys = {u"MainLeft"_qs, u"MainTop"_qs, u"MainWidth"_qs, u"MainHeight"_qs};
    for (int i = 0; i < keys.size(); ++i)
        m_settings->setValue(u"Settings/"_qs + keys.at(i), values.at(i));
    m_settings->sync();

    // Each -1 placeholder is replaced by the matching edge or extent of the primary screen's
    // available area.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    if (expected.x() == -1)
        expected.moveLeft(desktop.left());
    if (expected.y() == -1)
        expected.moveTop(desktop.top());
    if (expected.width() == -1)
        expected.setWidth(desktop.width());
    if (expected.height() == -1)
        expected.setHeight(desktop.height());

    // The program starts, shows its window held to the desktop, and closes as always.
    frmMain *window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->frameGeometry(), expected);
    QVERIFY(window->close());

    // What it writes places the next run the same way.
    m_window.reset();
    m_settings->sync();
    // Every written value must parse as a number, so the next run can read it; a failure prints
    // the offending text.
    for (const QString &value : stored()) {
        bool number = false;
        value.toDouble(&number);
        QVERIFY2(number, qPrintable(value));
    }
    frmMain *next = makeWindow();
    next->show();
    QVERIFY(QTest::qWaitForWindowExposed(next));
    // A second run from what was written lands on the same held placement.
    QCOMPARE(next->frameGeometry(), expected);
}

QTEST_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
