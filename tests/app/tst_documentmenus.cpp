#include "documentframe.h"
#include "documentmenus.h"
#include "fakeclock.h"
#include "fakedialogs.h"
#include "fonttoolbar.h"
#include "formattoolbar.h"
#include "frmdocument.h"
#include "frmmain.h"
#include "mainmenubar.h"
#include "programfolder.h"
#include "richtextbox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The main window's menus and toolbars reach the document windows' commands, and the
// toolbars follow the selection of the document windows.
class tst_DocumentMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileAndWindowEntriesMakeAndCloseWindows();
    void guideEntriesOpenTheShippedGuides_data();
    void guideEntriesOpenTheShippedGuides();
    void exitAsksEveryModifiedDocument();
    void toolbarsFollowABoldSelection();
    void sizeBoxAppliesAChoiceFromTheListOnly();
    void spellCheckButtonShowsItsMessage();

private:
    DocumentFrame *frame() const { return m_window->documents()->frame(); }
    QStringList captions() const
    {
        QStringList result;
        for (frmDocument *document : frame()->documents())
            result.append(document->caption());
        return result;
    }
    void click(QToolBar *bar, QAction *action)
    {
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    FakeClock m_clock;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_window;
};

void tst_DocumentMenus::init()
{
    m_settings
        = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    m_dialogs = std::make_unique<FakeDialogs>();
    m_window = std::make_unique<frmMain>(*m_settings, m_clock);
    m_window->load();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->menus()->mnuViewToolbar->trigger();
}

void tst_DocumentMenus::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
    ProgramFolder::setPath({});
}

void tst_DocumentMenus::fileAndWindowEntriesMakeAndCloseWindows()
{
    MainMenuBar *menus = m_window->menus();
    menus->mnuFileNew->trigger();
    menus->mnuWindowNewWindow->trigger();
    click(m_window->tbToolBar(), m_window->tbToolBar()->button(u"新規作成"_qs));
    QCOMPARE(captions(), QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs, u"Kanelogica 3"_qs}));
    QCOMPARE(m_window->activeDocumentWindow()->widget(), frame()->documents().at(2));

    const QString file = m_dir.filePath(u"opened.rtf"_qs);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("{\\rtf1\\ansi opened\\par}");
    }
    m_dialogs->fileNames = {file};
    click(m_window->tbToolBar(), m_window->tbToolBar()->button(u"開く"_qs));
    QCOMPARE(captions().last(), file);

    QTest::keyClicks(frame()->activeDocument()->rtfText(), u"more "_qs);
    m_dialogs->queueAnswer(QMessageBox::No);
    menus->mnuFileClose->trigger();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QTRY_COMPARE(captions().size(), 3);
    QVERIFY(!captions().contains(file));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_DocumentMenus::guideEntriesOpenTheShippedGuides_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("金融関連サイト") << u"mnuKinyuukanren"_qs << u"金融関連サイト"_qs;
    QTest::newRow("米国株購入方法") << u"mnuBeikabu"_qs << u"米国株購入方法"_qs;
    QTest::newRow("ネットでの株式取引方法")
        << u"mnuKabutorihiki"_qs << u"ネットでの株式取引方法"_qs;
}

void tst_DocumentMenus::guideEntriesOpenTheShippedGuides()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    ProgramFolder::setPath(QStringLiteral(KANELOGICA_PROGRAM_FILES));
    m_window->menus()->mnuFileNew->trigger();

    m_window->menus()->action(entry)->trigger();

    QCOMPARE(captions(), QStringList({u"Kanelogica 1"_qs, caption}));
    QCOMPARE(frame()->documentCounter(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    // A guide written for the program: Japanese text with headings set apart.
    RichTextBox *box = frame()->activeDocument()->rtfText();
    QVERIFY(box->toPlainText().size() > 400);
    QVERIFY(box->toPlainText().contains(caption));
    box->selectAll();
    QCOMPARE(box->selBold(), std::nullopt);
    QCOMPARE(box->selFontSize(), std::nullopt);
}

void tst_DocumentMenus::exitAsksEveryModifiedDocument()
{
    MainMenuBar *menus = m_window->menus();
    for (int i = 0; i < 3; ++i) {
        menus->mnuFileNew->trigger();
        QTest::keyClicks(frame()->activeDocument()->rtfText(), u"unsaved %1"_qs.arg(i + 1));
    }
    const QList<frmDocument *> documents = frame()->documents();
    QSignalSpy closed(m_window.get(), &frmMain::closed);

    // Each question is asked with its window in front; a cancel on the second stops the end
    // before the third is asked.
    QStringList inFront;
    QObject::connect(m_window->mdiArea(), &QMdiArea::subWindowActivated, m_window.get(),
                     [&inFront](QMdiSubWindow *window) {
                         if (window)
                             inFront.append(window->windowTitle());
                     });
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::Cancel);
    menus->mnuFileExit->trigger();
    QCOMPARE(closed.count(), 0);
    QCOMPARE(captions().size(), 3);
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(inFront, QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs}));
    QCOMPARE(m_dialogs->messages, QStringList({u"キャンセルされました。編集を続行します。"_qs}));
    for (frmDocument *document : documents)
        QVERIFY(document->isModified());

    // Nothing was lost: the next end asks all three again.
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::No);
    menus->mnuFileExit->trigger();
    QCOMPARE(m_dialogs->questions.size(), 5);
    QCOMPARE(closed.count(), 1);
}

void tst_DocumentMenus::toolbarsFollowABoldSelection()
{
    FormatToolBar *bar = m_window->tbToolBar();
    FontToolBar *fonts = m_window->Toolbar1();
    m_window->menus()->mnuFileNew->trigger();
    RichTextBox *box = frame()->activeDocument()->rtfText();
    box->setTextRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 plain words\\par}");
    QTest::keyClick(box, Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(box->selText(), u"words"_qs);
    QCOMPARE(fonts->CombFonts->currentText(), u"Arial"_qs);
    QCOMPARE(fonts->CombSize->currentText(), u"14"_qs);
    QCOMPARE(bar->buttonValue(u"太字"_qs), 0);
    QCOMPARE(bar->buttonValue(u"左揃え"_qs), 1);

    click(bar, bar->button(u"太字"_qs));
    QCOMPARE(box->selBold(), std::optional<bool>(true));
    QCOMPARE(bar->buttonValue(u"太字"_qs), 1);
    click(bar, bar->button(u"中央揃え"_qs));
    QCOMPARE(bar->buttonValue(u"中央揃え"_qs), 1);
    QCOMPARE(bar->buttonValue(u"左揃え"_qs), 0);

    // Moving into the plain word releases the button again.
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(bar->buttonValue(u"太字"_qs), 0);
    QCOMPARE(bar->buttonValue(u"中央揃え"_qs), 1);
    // Selecting across plain and bold text: a mixed value releases the button, and a click
    // on it changes nothing.
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    click(bar, bar->button(u"太字"_qs));
    QCOMPARE(bar->buttonValue(u"太字"_qs), 0);
    QCOMPARE(box->selBold(), std::nullopt);
}

void tst_DocumentMenus::sizeBoxAppliesAChoiceFromTheListOnly()
{
    QComboBox *sizes = m_window->Toolbar1()->CombSize;
    m_window->menus()->mnuFileNew->trigger();
    RichTextBox *box = frame()->activeDocument()->rtfText();
    QTest::keyClicks(box, u"text"_qs);
    box->selectAll();
    const std::optional<double> before = box->selFontSize();

    // Typed text is no choice, not even with Enter.
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes->lineEdit(), u"12"_qs);
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->selFontSize(), before);

    // Choosing from the list: from 9 two steps down is 10.5.
    sizes->setCurrentIndex(sizes->findText(u"9"_qs));
    sizes->showPopup();
    QAbstractItemView *list = sizes->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(box->selFontSize(), std::optional<double>(10.5));
    QCOMPARE(box->toPlainText(), u"text"_qs);
}

void tst_DocumentMenus::spellCheckButtonShowsItsMessage()
{
    auto *button = m_window->Toolbar1()->findChild<QToolButton *>(u"Spell Check"_qs);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(
        m_dialogs->messages,
        QStringList(
            {u"このバージョンではご利用できませんので、Microsoft Wordなどのスペルチェック機能をご利用ください。"_qs}));
}

QTEST_MAIN(tst_DocumentMenus)
#include "tst_documentmenus.moc"
