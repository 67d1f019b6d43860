/*
 * Opens the about box through the main window's help menu and checks its version text, its layout
 * and fonts, the etched separator, the ways it closes, and its system information button. The box
 * is modal and the menu command returns only after the box closes, so every check on the open box
 * runs from a zero-delay timer set by withAboutBox. init builds a shown main window over a
 * temporary INI settings file and a fake clock, and cleanup releases it. The last two tests give
 * the help menu a fake registry and launcher and record message boxes with FakeDialogs.
 */
#include "app/emptyregistry.h"
#include "app/etchedline.h"
#include "app/frmabout.h"
#include "app/frmmain.h"
#include "app/helpmenu.h"
#include "app/mainmenubar.h"
#include "fakeclock.h"
#include "fakelauncher.h"
#include "fakeregistry.h"
#include "support/fakedialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The about box as the user meets it: through ﾍﾙﾌﾟ ▸ ﾊﾞｰｼﾞｮﾝ情報, modal over the main window.
class tst_frmAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionText_data();
    void versionText();
    void boxOverTheMainWindow();
    void nothingIsCutOff();
    void separatorIsEtched();
    void closes_data();
    void closes();
    void systemInformationUnavailable();
    void systemInformationStarts();

private:
    // Chooses ﾊﾞｰｼﾞｮﾝ情報 and runs `inside` on the box while it is shown; the menu command
    // returns once the box is closed. False if the box never came up or stayed open.
    bool withAboutBox(const std::function<void(frmAbout *)> &inside);

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    FakeClock m_clock;
    std::unique_ptr<frmMain> m_main;
};

void tst_frmAbout::init()
{
    // Without a usable directory the settings file could not be created.
    QVERIFY(m_dir.isValid());
    m_settings
        = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    m_main = std::make_unique<frmMain>(*m_settings, m_clock);
    m_main->load();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void tst_frmAbout::cleanup()
{
    m_main.reset();
    m_settings.reset();
}

bool tst_frmAbout::withAboutBox(const std::function<void(frmAbout *)> &inside)
{
    bool seen = false;
    // Queued before the command is triggered, so it fires inside the box's modal loop; the lambda
    // captures locals by reference, which is sound because trigger does not return until the box
    // has closed.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
        // If the modal widget is not an about box, seen stays false and the caller's QVERIFY
        // fails.
        if (!box)
            return;
        seen = true;
        inside(box);
        // Whatever the check left, the box must not keep the command waiting.
        if (box->isVisible())
            QTimer::singleShot(0, box, &QDialog::reject);
    });
    // Blocks until the box closes.
    m_main->menus()->mnuHelpAbout->trigger();
    return seen;
}

void tst_frmAbout::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero minor and revision still show") << 1 << 0 << 0 << u"ﾊﾞｰｼﾞｮﾝ 1.0.0"_qs;
    // With 1, 0 and 0 the zeros still appear, giving 1.0.0; with 2, 10 and 3 the minor number
    // keeps both digits, giving 2.10.3.
    QTest::newRow("numbers of two digits stay whole") << 2 << 10 << 3 << u"ﾊﾞｰｼﾞｮﾝ 2.10.3"_qs;
}

void tst_frmAbout::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(frmAbout::versionText(major, minor, revision), text);
}

void tst_frmAbout::boxOverTheMainWindow()
{
    QVERIFY(withAboutBox([this](frmAbout *box) {
        QCOMPARE(box->objectName(), u"frmAbout"_qs);
        QCOMPARE(box->windowTitle(), u"Kanelogicaのﾊﾞｰｼﾞｮﾝ情報"_qs);
        QCOMPARE(box->parentWidget(), m_main.get());
        QVERIFY(box->isModal());
        // Fixed: one size only, no minimise or maximise button.
        QCOMPARE(box->minimumSize(), box->maximumSize());
        QVERIFY(!(box->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(box->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QPoint offset = box->frameGeometry().center() - m_main->frameGeometry().center();
        // Allows two pixels in all between the centres, so an odd difference in sizes that cannot
        // be split evenly still passes.
        QVERIFY2(offset.manhattanLength() <= 2, "the box is centred on the main window");

        QCOMPARE(box->lblTitle->text(), u"Kanelogica"_qs);
        QCOMPARE(box->lblTitle->font().pointSizeF(), 27.75);
        QVERIFY(box->lblTitle->font().bold());
        QCOMPARE(box->lblTitle->font().families().value(0), u"Times New Roman"_qs);
        QCOMPARE(box->lblVersion->text(), u"ﾊﾞｰｼﾞｮﾝ 1.0.0"_qs);
        QVERIFY(!box->lblDescription->text().isEmpty());
        QVERIFY(!box->lblDisclaimer->text().isEmpty());
        QCOMPARE(box->cmdOK->text(), u"OK"_qs);
        QVERIFY(box->cmdOK->isDefault());
        QCOMPARE(box->cmdSysInfo->text(), u"ｼｽﾃﾑ情報(&S)..."_qs);
        QCOMPARE(box->Image1->objectName(), u"Image1"_qs);
        QCOMPARE(box->Line1->objectName(), u"Line1"_qs);
        // The picture runs from the top down to the separator, on the left.
        QVERIFY(box->Image1->geometry().bottom() < box->Line1->geometry().top());
        QVERIFY(box->Image1->geometry().right() < box->lblTitle->geometry().left());
        QVERIFY(box->cmdOK->geometry().top() > box->Line1->geometry().bottom());
        QVERIFY(box->cmdSysInfo->geometry().top() > box->cmdOK->geometry().bottom());
        QVERIFY(box->lblDisclaimer->geometry().right() < box->cmdOK->geometry().left());
    }));
}

void tst_frmAbout::nothingIsCutOff()
{
    QVERIFY(withAboutBox([](frmAbout *box) {
        for (QLabel *label :
             {box->lblTitle, box->lblVersion, box->lblDescription, box->lblDisclaimer}) {
            const QRect place = label->geometry();
            // A wrapping label needs the height it asks for at its actual width; any other label
            // needs its whole size hint in both directions.
            const int needed = label->wordWrap() ? label->heightForWidth(place.width())
                                                 : label->sizeHint().height();
            QVERIFY2(needed <= place.height(), qPrintable(label->objectName()));
            if (!label->wordWrap())
                QVERIFY2(label->sizeHint().width() <= place.width(),
                         qPrintable(label->objectName()));
            QVERIFY2(box->rect().contains(place), qPrintable(label->objectName()));
        }
        for (QPushButton *button : {box->cmdOK, box->cmdSysInfo}) {
            QVERIFY(box->rect().contains(button->geometry()));
            QVERIFY(button->sizeHint().width() <= button->width());
        }
    }));
}

void tst_frmAbout::separatorIsEtched()
{
    QVERIFY(withAboutBox([](frmAbout *box) {
        const QImage line = box->Line1->grab().toImage();
        const int x = line.width() / 2;
        // Middle column of the grabbed separator: a grey top row at 0x80 and two white rows below
        // it.
        QCOMPARE(line.pixelColor(x, 0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(line.pixelColor(x, 1), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(line.pixelColor(x, 2), QColor(0xFF, 0xFF, 0xFF));
        // The width equals the box width minus twice the separator's left offset, so the margins
        // on both sides are equal.
        QCOMPARE(box->Line1->width(), box->width() - 2 * box->Line1->x());
    }));
}

void tst_frmAbout::closes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("click");
    QTest::newRow("Enter presses OK") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc closes the box") << int(Qt::Key_Escape) << false;
    // The key column is not used when the row clicks OK.
    QTest::newRow("a click on OK closes the box") << 0 << true;
}

void tst_frmAbout::closes()
{
    QFETCH(int, key);
    QFETCH(bool, click);

    bool closed = false;
    QVERIFY(withAboutBox([&](frmAbout *box) {
        if (click)
            QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key(key));
        // Read right after the key or click; withAboutBox rejects the box only if it is still
        // visible, so this flag shows whether the key or click closed it.
        closed = !box->isVisible();
    }));
    QVERIFY(closed);
    // Once the command returns, no modal widget may be left.
    QVERIFY(!QApplication::activeModalWidget());
}

// On this system there is no registry: the button says so and the box stays open.
void tst_frmAbout::systemInformationUnavailable()
{
    FakeDialogs dialogs;
    bool stayedOpen = false;
    QVERIFY(withAboutBox([&](frmAbout *box) {
        QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
        stayedOpen = box->isVisible();
    }));
    // With no registry set, the button reports one message under the product title instead of
    // starting anything.
    QCOMPARE(dialogs.messages, QStringList{u"現時点ではｼｽﾃﾑ情報を使用できません"_qs});
    QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
    QVERIFY(stayedOpen);
}

void tst_frmAbout::systemInformationStarts()
{
    FakeRegistry registry;
    registry.setValue(Registry::LocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                      Registry::String, QByteArray("C:\\Tools\\msinfo32.exe\0", 22));
    FakeLauncher launcher;
    // The fake services must be in place before the box opens, since the button acts through the
    // help menu.
    m_main->helpMenu()->setSystemServices(registry, launcher);
    FakeDialogs dialogs;

    QVERIFY(withAboutBox([&](frmAbout *box) {
        // The access key works in the active window.
        box->activateWindow();
        // Alt+S reaches the button only once the box has focus, and focus arrives through the
        // window system, so the check waits.
        QTRY_COMPARE(QGuiApplication::focusWindow(), box->windowHandle());
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        // The button shows itself pressed for a moment before it acts.
        QTRY_VERIFY(!launcher.started.isEmpty());
    }));
    QCOMPARE(launcher.started, QStringList{u"C:\\Tools\\msinfo32.exe"_qs});
    // A successful start shows no message.
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_MAIN(tst_frmAbout)
#include "tst_frmabout.moc"
