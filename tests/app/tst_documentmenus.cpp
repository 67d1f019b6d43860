/*
 * Drives a real main window through its menus, toolbars, keyboard and context menu. Answers to
 * questions, file names, font choices and colours come from a FakeDialogs object, which also
 * records what was asked. Each test starts from init: a settings file in a temporary folder, a
 * fixed clock, and the main window loaded, shown, exposed and with its toolbar entry triggered
 * once. Documents are counted by their captions, and toolbar state is read through buttonValue,
 * where 1 means pressed and 0 means released.
 */
#include "app/documentmenus.h"
#include "app/fonttoolbar.h"
#include "app/formattoolbar.h"
#include "app/frmmain.h"
#include "app/mainmenubar.h"
#include "documents/documentframe.h"
#include "documents/editcommands.h"
#include "documents/frmdocument.h"
#include "fakeclock.h"
#include "richtext/richtextbox.h"
#include "store/programfolder.h"
#include "support/fakedialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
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
    // Runs before each test. The settings live in a temporary folder, so no test sees what another
    // test stored.
    void init();
    // Destroys the window before the fake dialogs, the reverse of their creation order. It also
    // clears the program folder that the guide test sets.
    void cleanup();

    // Three ways of making a new document, then opening an existing file, then closing a modified
    // document without saving it.
    void fileAndWindowEntriesMakeAndCloseWindows();
    // Each row pairs the objectName of a menu entry with the caption its guide window must carry.
    void guideEntriesOpenTheShippedGuides_data();
    void guideEntriesOpenTheShippedGuides();
    // Ending the program asks about each modified document in turn. A cancel stops the ending and
    // keeps every document.
    void exitAsksEveryModifiedDocument();
    void menuKeysReachTheirEntries_data();
    // Each row gives a menu entry's objectName, a key and its modifiers. Key and modifiers are
    // stored as int and converted back when the test sends them.
    void menuKeysReachTheirEntries();
    void editingKeysActOnTheActiveDocument();
    void controlF4ClosesTheActiveDocumentAfterTheQuestion();
    void contextMenuEditsAndFormatsTheSelection();
    void toolbarsFollowABoldSelection();
    void sizeBoxAppliesAChoiceFromTheListOnly();
    void spellCheckButtonShowsItsMessage();

private:
    // The document frame that holds the document windows.
    DocumentFrame *frame() const { return m_window->documents()->frame(); }
    // The captions of all document windows, in the frame's order.
    QStringList captions() const
    {
        QStringList result;
        for (frmDocument *document : frame()->documents())
            result.append(document->caption());
        return result;
    }
    // Clicks the widget the toolbar made for the action, so the click goes through the same path
    // as a user's mouse click.
    void click(QToolBar *bar, QAction *action)
    {
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    }

    // Holds the settings file; it is removed when the test object goes.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    // The fixed time given to the main window.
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
    // The view-toolbar entry is triggered once here, before the toolbar clicks and reads in the
    // tests below.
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
    // The new-file entry, the new-window entry and the toolbar's new button each add a document.
    // Counting from 1 gives the captions 1, 2 and 3, and the last one made is the active window.
    menus->mnuFileNew->trigger();
    menus->mnuWindowNewWindow->trigger();
    click(m_window->tbToolBar(), m_window->tbToolBar()->button(u"新規作成"_qs));
    QCOMPARE(captions(), QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs, u"Kanelogica 3"_qs}));
    QCOMPARE(m_window->activeDocumentWindow()->widget(), frame()->documents().at(2));

    // A one-line RTF file is written to the temporary folder so the open button has a real file to
    // load.
    const QString file = m_dir.filePath(u"opened.rtf"_qs);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("{\\rtf1\\ansi opened\\par}");
    }
    // The fake open dialog returns this path; the opened window's caption is the full path.
    m_dialogs->fileNames = {file};
    click(m_window->tbToolBar(), m_window->tbToolBar()->button(u"開く"_qs));
    QCOMPARE(captions().last(), file);

    // Typing marks the document as modified, so closing it must ask a question. The answer No
    // closes the document without saving.
    QTest::keyClicks(frame()->activeDocument()->rtfText(), u"more "_qs);
    m_dialogs->queueAnswer(QMessageBox::No);
    menus->mnuFileClose->trigger();
    QCOMPARE(m_dialogs->questions.size(), 1);
    // QTRY_COMPARE waits for the window to disappear, in case the close finishes after the trigger
    // returns.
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
    // Points the program folder at the folder holding the shipped guide files; cleanup resets it.
    ProgramFolder::setPath(QStringLiteral(KANELOGICA_PROGRAM_FILES));
    m_window->menus()->mnuFileNew->trigger();

    m_window->menus()->action(entry)->trigger();

    // The guide opens in a window of its own, next to the numbered new document.
    QCOMPARE(captions(), QStringList({u"Kanelogica 1"_qs, caption}));
    // The counter stays at 1, so opening a guide does not use up a document number.
    QCOMPARE(frame()->documentCounter(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    // A guide written for the program: Japanese text with headings set apart.
    RichTextBox *box = frame()->activeDocument()->rtfText();
    QVERIFY(box->toPlainText().size() > 400);
    QVERIFY(box->toPlainText().contains(caption));
    // Selecting all of the guide text gives mixed bold and mixed sizes, so both queries return
    // nullopt. This shows that the headings are formatted apart from the body text.
    box->selectAll();
    QCOMPARE(box->selBold(), std::nullopt);
    QCOMPARE(box->selFontSize(), std::nullopt);
}

void tst_DocumentMenus::exitAsksEveryModifiedDocument()
{
    MainMenuBar *menus = m_window->menus();
    // Three new documents, each with typed text, so all three are modified.
    for (int i = 0; i < 3; ++i) {
        menus->mnuFileNew->trigger();
        QTest::keyClicks(frame()->activeDocument()->rtfText(), u"unsaved %1"_qs.arg(i + 1));
    }
    const QList<frmDocument *> documents = frame()->documents();
    QSignalSpy closed(m_window.get(), &frmMain::closed);

    // Each question is asked with its window in front; a cancel on the second stops the end
    // before the third is asked.
    QStringList inFront;
    // Records the title of every document window that becomes active while the questions are
    // asked. Null activations, when no window is active, are skipped.
    QObject::connect(m_window->mdiArea(), &QMdiArea::subWindowActivated, m_window.get(),
                     [&inFront](QMdiSubWindow *window) {
                         if (window)
                             inFront.append(window->windowTitle());
                     });
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::Cancel);
    menus->mnuFileExit->trigger();
    // The closed signal was never emitted and all three windows remain. Only two questions were
    // asked, so the third document was never reached.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(captions().size(), 3);
    QCOMPARE(m_dialogs->questions.size(), 2);
    QCOMPARE(inFront, QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs}));
    QCOMPARE(m_dialogs->messages, QStringList({u"キャンセルされました。編集を続行します。"_qs}));
    // Even the first document, answered No, is still modified, because the ending was cancelled
    // before anything was closed.
    for (frmDocument *document : documents)
        QVERIFY(document->isModified());

    // Nothing was lost: the next end asks all three again.
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::No);
    m_dialogs->queueAnswer(QMessageBox::No);
    menus->mnuFileExit->trigger();
    // Three more questions on top of the earlier two make 5 in total, and this time the window
    // closes.
    QCOMPARE(m_dialogs->questions.size(), 5);
    QCOMPARE(closed.count(), 1);
}

void tst_DocumentMenus::menuKeysReachTheirEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+S saves") << u"mnuFileSave"_qs << int(Qt::Key_S)
                                  << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+P prints")
        << u"mnuFilePrint"_qs << int(Qt::Key_P) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+F4 closes")
        << u"mnuFileClose"_qs << int(Qt::Key_F4) << int(Qt::ControlModifier);
    QTest::newRow("F1 opens the help") << u"mnuHelpContents"_qs << int(Qt::Key_F1) << 0;
}

void tst_DocumentMenus::menuKeysReachTheirEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_window->menus()->mnuFileNew->trigger();
    // Shortcuts fire only in the active window, so the main window is made active before the key
    // is sent.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QAction *action = m_window->menus()->action(entry);
    // Only that the key reaches the entry: the entry's own work is tested elsewhere.
    action->disconnect(SIGNAL(triggered(bool)));
    QSignalSpy triggered(action, &QAction::triggered);

    // The key goes to the document's text box, so the test shows that a main-menu key also works
    // while a document has the focus.
    QTest::keyClick(frame()->activeDocument()->rtfText(), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));

    QCOMPARE(triggered.count(), 1);
}

void tst_DocumentMenus::editingKeysActOnTheActiveDocument()
{
    m_window->menus()->mnuFileNew->trigger();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    RichTextBox *box = frame()->activeDocument()->rtfText();
    QTest::keyClicks(box, u"one two"_qs);

    // Ctrl+A selects all of the typed text.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selText(), u"one two"_qs);
    // Each pair is a key and a pointer to the member that reads the matching format of the
    // selection. Pressing each key twice must switch the format on and then off.
    for (const auto &[key, get] : {std::pair{Qt::Key_B, &RichTextBox::selBold},
                                   std::pair{Qt::Key_I, &RichTextBox::selItalic},
                                   std::pair{Qt::Key_U, &RichTextBox::selUnderline}}) {
        QTest::keyClick(box, key, Qt::ControlModifier);
        QCOMPARE((box->*get)(), std::optional<bool>(true));
        QTest::keyClick(box, key, Qt::ControlModifier);
        QCOMPARE((box->*get)(), std::optional<bool>(false));
    }
    // The last state is not bold, and the toolbar's bold button shows it as released.
    QCOMPARE(m_window->tbToolBar()->buttonValue(u"太字"_qs), 0);

    // Typing replaces the selection; Ctrl+Z brings it back and Ctrl+Y does it again.
    QTest::keyClicks(box, u"three"_qs);
    QCOMPARE(box->toPlainText(), u"three"_qs);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // Only that the text is no longer "three" is checked, without fixing how many steps one undo
    // reverts.
    QVERIFY(box->toPlainText() != u"three"_qs);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), u"three"_qs);
}

void tst_DocumentMenus::controlF4ClosesTheActiveDocumentAfterTheQuestion()
{
    // Two documents are made; the second is active and receives the typed text.
    m_window->menus()->mnuFileNew->trigger();
    m_window->menus()->mnuFileNew->trigger();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    RichTextBox *box = frame()->activeDocument()->rtfText();
    QTest::keyClicks(box, u"kept"_qs);

    // Cancel on the save question keeps both windows. No then closes the active one without
    // saving.
    m_dialogs->queueAnswer(QMessageBox::Cancel);
    QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(captions().size(), 2);
    m_dialogs->queueAnswer(QMessageBox::No);
    QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
    // The window closed is the one typed into, so only the first caption remains.
    QTRY_COMPARE(captions(), QStringList({u"Kanelogica 1"_qs}));
    QCOMPARE(m_dialogs->questions.size(), 2);
}

void tst_DocumentMenus::contextMenuEditsAndFormatsTheSelection()
{
    // The clipboard is emptied, so the paste entry starts disabled.
    QGuiApplication::clipboard()->clear();
    m_window->menus()->mnuFileNew->trigger();
    frmDocument *document = frame()->activeDocument();
    RichTextBox *box = document->rtfText();
    // Arial at \fs28, which is in half-points and gives 14 points. Only the last word is bold.
    box->setTextRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 plain {\\b words}\\par}");
    // End and then five Shift+Left select the five characters of the bold word.
    QTest::keyClick(box, Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);

    EditCommands *commands = m_window->documents()->editCommands();
    std::unique_ptr<QMenu> menu(commands->contextMenu(document, nullptr));
    QStringList captions;
    for (QAction *entry : menu->actions())
        captions.append(entry->text());
    // The empty text stands for the separator between the editing entries and the format entries.
    QCOMPARE(captions, QStringList({u"切り取り"_qs, u"コピー"_qs, u"貼り付け"_qs, u"すべて選択"_qs,
                                    QString(), u"フォント..."_qs, u"文字色..."_qs}));
    // Finds a menu entry by its caption, or returns nullptr. The cast gives both return statements
    // the same type.
    const auto entry = [&menu](const QString &caption) {
        for (QAction *each : menu->actions()) {
            if (each->text() == caption)
                return each;
        }
        return static_cast<QAction *>(nullptr);
    };

    // The font dialog starts from the selection and what it gives applies to the selection.
    m_dialogs->fontAnswers = {true};
    m_dialogs->chosenFont = QFont(u"Liberation Serif"_qs, 20);
    m_dialogs->chosenFont.setItalic(true);
    m_dialogs->chosenColour = QColor(Qt::darkGreen);
    entry(u"フォント..."_qs)->trigger();
    QCOMPARE(m_dialogs->fontDialogs.size(), 1);
    // The font dialog was opened with the selection's own font: Arial, 14 points and bold.
    QCOMPARE(m_dialogs->fontDialogs.at(0).font.family(), u"Arial"_qs);
    QCOMPARE(m_dialogs->fontDialogs.at(0).font.pointSizeF(), 14.0);
    QVERIFY(m_dialogs->fontDialogs.at(0).font.bold());
    QCOMPARE(box->selText(), u"words"_qs);
    QCOMPARE(box->selFontName(), std::optional<QString>(u"Liberation Serif"_qs));
    QCOMPARE(box->selFontSize(), std::optional<double>(20));
    QCOMPARE(box->selItalic(), std::optional<bool>(true));
    QCOMPARE(box->selColor(), std::optional<QColor>(QColor(Qt::darkGreen)));
    QCOMPARE(frame()->documents().size(), 1); // no new window

    m_dialogs->colours = {QColor(Qt::red)};
    entry(u"文字色..."_qs)->trigger();
    // The colour dialog starts from the colour the font dialog just applied.
    QCOMPARE(m_dialogs->colourDialogs, QList<QColor>({QColor(Qt::darkGreen)}));
    QCOMPARE(box->selColor(), std::optional<QColor>(QColor(Qt::red)));
    entry(u"文字色..."_qs)->trigger(); // cancelled: nothing changes
    QCOMPARE(box->selColor(), std::optional<QColor>(QColor(Qt::red)));

    QVERIFY(!entry(u"貼り付け"_qs)->isEnabled()); // nothing on the clipboard yet
    entry(u"コピー"_qs)->trigger();
    // A new menu is built after the copy; the paste below uses this menu's entry.
    menu.reset(commands->contextMenu(document, nullptr));
    entry(u"すべて選択"_qs)->trigger();
    QCOMPARE(box->selText(), u"plain words"_qs);
    // Pasting the copied word over the whole selection leaves only that word.
    entry(u"貼り付け"_qs)->trigger();
    QCOMPARE(box->toPlainText().trimmed(), u"words"_qs);
}

void tst_DocumentMenus::toolbarsFollowABoldSelection()
{
    FormatToolBar *bar = m_window->tbToolBar();
    FontToolBar *fonts = m_window->Toolbar1();
    m_window->menus()->mnuFileNew->trigger();
    RichTextBox *box = frame()->activeDocument()->rtfText();
    // The same text as in the context-menu test, but with no bold. The selection of the last word
    // starts out plain, left-aligned, Arial and 14 points.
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
    // Pressing centre releases left, so only one alignment button is pressed at a time.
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
    // The size before any change, which the typed size must leave untouched.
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
    // Applying the size leaves the text unchanged.
    QCOMPARE(box->toPlainText(), u"text"_qs);
}

void tst_DocumentMenus::spellCheckButtonShowsItsMessage()
{
    // The button is found by its objectName. QVERIFY stops the test if the toolbar has no such
    // button.
    auto *button = m_window->Toolbar1()->findChild<QToolButton *>(u"Spell Check"_qs);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(
        m_dialogs->messages,
        QStringList(
            {u"このバージョンではご利用できませんので、Microsoft Wordなどのスペルチェック機能をご利用ください。"_qs}));
}

// Creates the application object that the widgets need and runs every private slot of the class.
// The moc include is needed because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(tst_DocumentMenus)
#include "tst_documentmenus.moc"
