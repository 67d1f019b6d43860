/*
 * Exercises FileCommands on a live DocumentHost: numbered windows, opening and saving RTF files,
 * the save question on close, guide documents, printing and page setup. FakeDialogs stands in for
 * every dialog. A test queues file names, answers and print choices before a command runs, then
 * reads what each dialog was shown with and which messages appeared. Each test gets its own
 * temporary folder, host and FileCommands. Cleanup destroys them in reverse order and resets the
 * program folder, which the guide tests point at the temporary one. Printing writes a PDF that
 * pdftotext reads back.
 */
#include "documenthost.h"
#include "documents/commondialog.h"
#include "documents/filecommands.h"
#include "richtext/rtfreader.h"
#include "store/programfolder.h"
#include "support/smalldisk.h"

#include <QDesktopServices>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Its plain text reads "Hello bold world". Tests compare files byte for byte against it to show
// that a save left them alone.
const QByteArray sampleRtf
    = QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                        "Hello {\\b bold} world\\par}");

// The exact texts that the save question, the cancel message and the file dialogs' filter must
// carry.
const QString question = u"ドキュメントへの変更を保存しますか？"_qs;
const QString cancelled = u"キャンセルされました。編集を続行します。"_qs;
const QString filter = u"リッチテキストファイル (*.rtf)|*.rtf"_qs;

// The words of a PDF file without the page numbers, or nothing when it cannot be read.
QStringList pdfWords(const QString &path)
{
    // Runs pdftotext with UTF-8 output to standard output and waits at most 60 seconds. A timeout
    // or a non-zero exit gives an empty list.
    QProcess process;
    process.start(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList words = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
    // Every word that parses as an integer is dropped as a page number, so numbers in the text
    // itself go too.
    words.removeIf([](const QString &word) {
        bool number = false;
        word.toInt(&number);
        return number;
    });
    return words;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Counts into the caller's int, which must outlive the counter; destroying the counter removes
    // the filter.
    PaintCounter(QWidget *widget, int *count)
        : m_count(count)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        // Returning false lets the widget still receive and paint.
        return false;
    }

private:
    int *m_count;
};

// Takes the addresses the program hands to the web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // QDesktopServices::setUrlHandler calls this by name, so the slot must keep the name open and
    // the class needs Q_OBJECT.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// The document windows and their file commands, with the dialogs answered by the test.
class tst_FileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void untitledWindowsAreNumberedAndNumbersAreNotReused();
    void openConsumesANumberAndACancelledOpenNone();
    void aLongReadGoesOnHandlingEventsUnderABusyCursor();
    void filesThatCannotBeOpenedAreReportedAndLeaveNoWindow_data();
    void filesThatCannotBeOpenedAreReportedAndLeaveNoWindow();
    void sharedDialogKeepsTheLastFileName();
    void saveAsProposesTheCaptionWithRtf_data();
    void saveAsProposesTheCaptionWithRtf();
    void aFullDiskIsNamedAndTheEarlierFileStays();
    void saveOnAnUntitledWindowAsksEveryTime();
    void saveOnAWindowFromAFileWritesWithoutAsking();
    void saveOnAWindowWithoutAPathAsksForOne();
    void failedSavesAreReported();
    void aCaretMoveIsEnoughForTheQuestion();
    void answersToTheQuestion_data();
    void answersToTheQuestion();
    void cancelThenCloseAgainAsksAgain();
    void savingKeepsTheModifiedFlag();
    void closeEntryClosesTheActiveWindowAfterTheQuestion();
    void guideDocuments_data();
    void guideDocuments();
    void aMissingGuideIsReported();
    void layoutKeepsMargins();
    void controlClickOpensAnAddress();
    void printsTheSelectionOrTheWholeText();
    void cancelledPrintWritesNothing();
    void pageSetupUsesTheFlagsTheLastUseLeft();
    void commandsWithoutAWindowDoNothing();

private:
    // A path inside this test's temporary folder, which is removed in cleanup.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DocumentHost> m_host;
    std::unique_ptr<FileCommands> m_file;
};

void tst_FileCommands::init()
{
    // A fresh folder for each test, so files written by one test never satisfy another.
    m_dir = std::make_unique<QTemporaryDir>();
    m_host = std::make_unique<DocumentHost>();
    m_file = std::make_unique<FileCommands>(m_host->frame);
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window.get()));
}

void tst_FileCommands::cleanup()
{
    m_file.reset();
    m_host.reset();
    // The guide tests point the program folder into m_dir, so it is cleared before m_dir is
    // deleted.
    ProgramFolder::setPath({});
    m_dir.reset();
}

// Numbers count up from 1 and are not handed out again. Closing the second window and opening a
// new one leaves 1, 3 and 4. Closing an unmodified window asks no question.
void tst_FileCommands::untitledWindowsAreNumberedAndNumbersAreNotReused()
{
    m_file->newDocument();
    frmDocument *second = m_file->newDocument();
    frmDocument *third = m_file->newDocument();
    QCOMPARE(m_host->captions(),
             QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs, u"Kanelogica 3"_qs}));
    QCOMPARE(m_host->frame->activeDocument(), third);
    QCOMPARE(second->objectName(), u"frmDocument"_qs);
    QCOMPARE(m_host->subWindow(second)->windowTitle(), u"Kanelogica 2"_qs);

    QVERIFY(m_host->closeBox(second));
    m_file->newDocument();
    QCOMPARE(m_host->captions(),
             QStringList({u"Kanelogica 1"_qs, u"Kanelogica 3"_qs, u"Kanelogica 4"_qs}));
    QVERIFY(m_host->dialogs.questions.isEmpty());
}

void tst_FileCommands::openConsumesANumberAndACancelledOpenNone()
{
    const QString file = path(u"notes.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));

    // An empty file name stands for a cancelled dialog: no window opens and the counter stays at
    // 0.
    m_host->dialogs.fileNames = {QString()};
    m_file->open();
    QVERIFY(m_host->captions().isEmpty());
    QCOMPARE(m_host->frame->documentCounter(), 0);

    m_host->dialogs.fileNames = {file};
    m_file->open();
    QCOMPARE(m_host->captions(), QStringList({file}));
    frmDocument *opened = m_host->frame->activeDocument();
    QCOMPARE(opened->rtfText()->toPlainText(), u"Hello bold world"_qs);
    QVERIFY(!opened->isModified());

    // The opened file took number 1 even though its caption is the path, so the next untitled
    // window is 2.
    m_file->newDocument();
    QCOMPARE(m_host->captions(), QStringList({file, u"Kanelogica 2"_qs}));

    // Both opens showed the dialog. The second was shown with the open title, the RTF filter and
    // filter index 1.
    QCOMPARE(m_host->dialogs.openDialogs.size(), 2);
    const FileDialogSettings shown = m_host->dialogs.openDialogs.at(1);
    QCOMPARE(shown.title, u"開く"_qs);
    QCOMPARE(shown.filter, filter);
    QCOMPARE(shown.filterIndex, 1);
    QVERIFY(m_host->dialogs.messages.isEmpty());
}

void tst_FileCommands::aLongReadGoesOnHandlingEventsUnderABusyCursor()
{
    // Builds RTF at least RtfReader::ProgressStep plus 1000 bytes long and counts its paragraphs
    // for the final check.
    QByteArray rtf = "{\\rtf1\\ansi ";
    int lines = 0;
    while (rtf.size() < RtfReader::ProgressStep + 1000) {
        rtf += "A line of text with {\\b bold} words\\par\n";
        ++lines;
    }
    rtf += "}";
    const QString file = path(u"long.rtf"_qs);
    QVERIFY(writeFile(file, rtf));

    // A timer's event comes while the file is read: the cursor is busy, the window waits for
    // its text before it closes, and a repaint asked for now is done.
    bool handled = false;
    bool busy = false;
    // Starts true, so only a close refused inside the timer makes the check below pass.
    bool closed = true;
    int paintsBefore = -1;
    int paints = 0;
    PaintCounter counter(m_host->area->viewport(), &paints);
    // A zero-time timer fires only while events are handled, and here that can only happen inside
    // open. The lambda reads the cursor, tries to close the window being filled and asks for a
    // repaint.
    QTimer::singleShot(0, this, [&] {
        handled = true;
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busy = cursor && cursor->shape() == Qt::WaitCursor;
        closed = m_host->closeBox(m_host->frame->activeDocument());
        paintsBefore = paints;
        m_host->area->viewport()->update();
    });
    m_host->dialogs.fileNames = {file};
    m_file->open();

    // The timer ran, the cursor was busy at that moment, the close was refused, the repaint
    // happened before open returned, and the override cursor is gone afterwards.
    QVERIFY(handled);
    QVERIFY(busy);
    QVERIFY(!closed);
    QVERIFY(paints > paintsBefore);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(m_host->captions(), QStringList({file}));
    // One block per written line shows that the whole file was read.
    QCOMPARE(m_host->frame->activeDocument()->rtfText()->document()->blockCount(), lines);
    QVERIFY(m_host->dialogs.questions.isEmpty());
}

// Null content means no file is written, while an empty but non-null array writes a zero-byte
// file. why is the start of the message's second line.
void tst_FileCommands::filesThatCannotBeOpenedAreReportedAndLeaveNoWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("why");        // the cause the message names first
    QTest::newRow("a file that is not there")
        << u"missing.rtf"_qs << QByteArray() << u"ファイルまたはフォルダーが見つかりません"_qs;
    QTest::newRow("a file that is not RTF")
        << u"plain.rtf"_qs << QByteArray("just words\n") << u"リッチ テキスト形式として読めません"_qs;
    QTest::newRow("an empty file")
        << u"empty.rtf"_qs << QByteArray("") << u"リッチ テキスト形式として読めません"_qs;
}

void tst_FileCommands::filesThatCannotBeOpenedAreReportedAndLeaveNoWindow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const QString file = path(name);
    if (!content.isNull())
        QVERIFY(writeFile(file, content));
    // The untitled window already open checks that a failed open takes away only its own window.
    m_file->newDocument();

    m_host->dialogs.fileNames = {file};
    m_file->open();

    QCOMPARE(m_host->captions(), QStringList({u"Kanelogica 1"_qs}));
    QCOMPARE(m_host->dialogs.messages.size(), 1);
    // The message's first line names the file, and its second starts with the cause.
    QVERIFY2(m_host->dialogs.messages.at(0).contains(file),
             qPrintable(m_host->dialogs.messages.at(0)));
    // The message says why after the file's name, in Japanese first.
    QVERIFY2(m_host->dialogs.messages.at(0).section(u'\n', 1).startsWith(why),
             qPrintable(m_host->dialogs.messages.at(0)));
    QCOMPARE(m_host->dialogs.titles.at(0), u"Kanelogica"_qs);
    // The busy cursor is restored after a failure too.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// One common dialog serves both open and save, so the save dialog comes up preset with the name
// the open left. The queue held only the name the open used, so the save gets the empty answer of
// a cancel.
void tst_FileCommands::sharedDialogKeepsTheLastFileName()
{
    const QString file = path(u"kept.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));
    m_host->dialogs.fileNames = {file};
    m_file->open();
    m_file->newDocument();

    m_file->save(); // untitled: asks, and the queue cancels it
    QCOMPARE(m_host->dialogs.saveDialogs.size(), 1);
    QCOMPARE(m_host->dialogs.saveDialogs.at(0).fileName, file);
    QCOMPARE(m_host->dialogs.saveDialogs.at(0).title, u"上書き保存"_qs);
    QCOMPARE(m_host->dialogs.saveDialogs.at(0).filter, filter);
    // The cancelled dialog left an empty file name behind.
    QCOMPARE(m_host->frame->dlgCommonDialog()->fileName, QString());
}

// The proposed name is the caption plus .rtf. An untitled window proposes its numbered caption; an
// opened one proposes its full path, so report.rtf becomes report.rtf.rtf.
void tst_FileCommands::saveAsProposesTheCaptionWithRtf_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("an untitled window proposes its caption with .rtf") << false;
    QTest::newRow("a window from a file proposes its path with a second .rtf") << true;
}

void tst_FileCommands::saveAsProposesTheCaptionWithRtf()
{
    QFETCH(bool, fromFile);
    const QString original = path(u"report.rtf"_qs);
    if (fromFile) {
        QVERIFY(writeFile(original, sampleRtf));
        m_host->dialogs.fileNames = {original};
        m_file->open();
    } else {
        m_file->newDocument();
    }
    frmDocument *document = m_host->frame->activeDocument();
    QTest::keyClicks(document->rtfText(), u"typed"_qs);

    // The chosen name is used exactly as given and becomes the caption.
    const QString target = path(u"saved as"_qs); // no extension is added
    m_host->dialogs.fileNames = {target};
    m_file->saveAs();

    const FileDialogSettings shown = m_host->dialogs.saveDialogs.at(0);
    QCOMPARE(shown.fileName, fromFile ? original + u".rtf"_qs : u"Kanelogica 1.rtf"_qs);
    QCOMPARE(shown.title, u"名前を付けて保存"_qs);
    QCOMPARE(shown.filter, filter);
    QCOMPARE(document->caption(), target);
    QCOMPARE(rtfFileText(target), document->rtfText()->toPlainText());
    // Saving does not clear the modified flag.
    QVERIFY(document->isModified());
}

// An untitled window asks on every save and keeps its numbered caption. Each file holds the text
// as it was at that save.
void tst_FileCommands::saveOnAnUntitledWindowAsksEveryTime()
{
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"first"_qs);
    const QString first = path(u"first.rtf"_qs);
    const QString second = path(u"second.rtf"_qs);
    m_host->dialogs.fileNames = {first, second};

    m_file->save();
    QTest::keyClicks(document->rtfText(), u" more"_qs);
    m_file->save();

    QCOMPARE(m_host->dialogs.saveDialogs.size(), 2);
    QCOMPARE(document->caption(), u"Kanelogica 1"_qs);
    QCOMPARE(rtfFileText(first), u"first"_qs);
    QCOMPARE(rtfFileText(second), u"first more"_qs);
}

void tst_FileCommands::saveOnAWindowFromAFileWritesWithoutAsking()
{
    const QString file = path(u"notes.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));
    m_host->dialogs.fileNames = {file};
    m_file->open();
    frmDocument *document = m_host->frame->activeDocument();
    // Ctrl+End moves to the end, so "!" is appended after "world".
    QTest::keyClick(document->rtfText(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(document->rtfText(), u"!"_qs);

    m_file->save();

    // A window opened from a file is written to its path with no dialog and no message.
    QVERIFY(m_host->dialogs.saveDialogs.isEmpty());
    QCOMPARE(rtfFileText(file), u"Hello bold world!"_qs);
    QVERIFY(m_host->dialogs.messages.isEmpty());
}

// A guide document's or a font window's caption is no path; the text is not written to a file
// of that name in whatever folder is current.
void tst_FileCommands::saveOnAWindowWithoutAPathAsksForOne()
{
    // Unlike a save as, this save keeps the window's caption.
    frmDocument *document = m_host->frame->addDocument(u"金融関連サイト"_qs);
    QTest::keyClicks(document->rtfText(), u"memo"_qs);
    const QString file = path(u"guide copy.rtf"_qs);
    m_host->dialogs.fileNames = {file};
    m_file->save();
    QCOMPARE(m_host->dialogs.saveDialogs.size(), 1);
    QCOMPARE(rtfFileText(file), u"memo"_qs);
    QCOMPARE(document->caption(), u"金融関連サイト"_qs);
}

void tst_FileCommands::failedSavesAreReported()
{
    const QString file = path(u"kept.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));
    m_host->dialogs.fileNames = {file};
    m_file->open();
    frmDocument *document = m_host->frame->activeDocument();
    // The folder does not exist, so writing here fails.
    const QString unwritable = path(u"no such folder/new.rtf"_qs);

    // Save as names the window after the file only when the file was written.
    m_host->dialogs.fileNames = {unwritable};
    m_file->saveAs();
    // After the failed save as, the caption is still the opened file's path.
    QCOMPARE(document->caption(), file);
    QCOMPARE(m_host->dialogs.messages.size(), 1);
    QVERIFY(m_host->dialogs.messages.at(0).contains(u"new.rtf"_qs));

    // An untitled window's save.
    frmDocument *untitled = m_file->newDocument();
    QTest::keyClicks(untitled->rtfText(), u"x"_qs);
    m_host->dialogs.fileNames = {unwritable};
    m_file->save();
    QCOMPARE(m_host->dialogs.messages.size(), 2);
    // Neither failure touched the opened file.
    QCOMPARE(readFile(file), sampleRtf);
}

// Opening leaves the window unmodified, and one arrow key marks it modified. Closing then asks,
// with Yes as the default button, and No closes without writing.
void tst_FileCommands::aCaretMoveIsEnoughForTheQuestion()
{
    const QString file = path(u"notes.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));
    m_host->dialogs.fileNames = {file};
    m_file->open();
    frmDocument *document = m_host->frame->activeDocument();
    QVERIFY(!document->isModified());

    QTest::keyClick(document->rtfText(), Qt::Key_Right);
    QVERIFY(document->isModified());

    m_host->dialogs.queueAnswer(QMessageBox::No);
    QVERIFY(m_host->closeBox(document));
    QCOMPARE(m_host->dialogs.questions, QStringList({question}));
    QCOMPARE(m_host->dialogs.defaultButtons.at(0), QMessageBox::Yes);
    QCOMPARE(readFile(file), sampleRtf);
}

// Each row gives the answer to the save question and the name the save dialog returns (empty
// meaning cancel). It also gives whether the window closes, whether the file is saved, and which
// messages appear.
void tst_FileCommands::answersToTheQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("saveAs"); // the file name given to the save dialog
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no closes without saving")
        << QMessageBox::No << QString() << true << false << QStringList();
    QTest::newRow("yes saves under the name given and closes")
        << QMessageBox::Yes << u"answer.rtf"_qs << true << true << QStringList();
    QTest::newRow("yes and then no name keeps the window")
        << QMessageBox::Yes << QString() << false << false << QStringList();
    QTest::newRow("cancel keeps the window with a message")
        << QMessageBox::Cancel << QString() << false << false << QStringList({cancelled});
}

void tst_FileCommands::answersToTheQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QFETCH(QStringList, messages);

    // The window came from a file, yet Yes asks for a name.
    const QString file = path(u"notes.rtf"_qs);
    QVERIFY(writeFile(file, sampleRtf));
    m_host->dialogs.fileNames = {file};
    m_file->open();
    // QPointer turns null once the window is deleted, which the rows that close wait for.
    QPointer<frmDocument> document = m_host->frame->activeDocument();
    QTest::keyClicks(document->rtfText(), u"New "_qs);

    m_host->dialogs.queueAnswer(answer);
    // An empty row name is queued as a null string, so the save dialog counts as cancelled.
    m_host->dialogs.fileNames = {saveAs.isEmpty() ? QString() : path(saveAs)};
    QCOMPARE(m_host->closeBox(document), closes);

    QCOMPARE(m_host->dialogs.messages, messages);
    // The window may be deleted only after the close returns, so QTRY_COMPARE keeps processing
    // events until the pointer's state matches.
    QTRY_COMPARE(bool(document), !closes);
    QCOMPARE(m_host->dialogs.saveDialogs.size(), answer == QMessageBox::Yes ? 1 : 0);
    if (answer == QMessageBox::Yes) {
        const FileDialogSettings shown = m_host->dialogs.saveDialogs.at(0);
        QCOMPARE(shown.title, u"名前を付けて保存"_qs);
        QCOMPARE(shown.filter, filter);
        // The save dialog starts with no name rather than the caption.
        QCOMPARE(shown.fileName, QString()); // not preset from the caption
    }
    if (saved)
        QCOMPARE(rtfFileText(path(saveAs)), u"New Hello bold world"_qs);
    // No row ever writes the opened file itself.
    QCOMPARE(readFile(file), sampleRtf);

    // Yes without a name saved nothing, so the next close asks again.
    if (answer == QMessageBox::Yes && !closes) {
        QVERIFY(document->isModified());
        m_host->dialogs.queueAnswer(QMessageBox::No);
        QVERIFY(m_host->closeBox(document));
        QCOMPARE(m_host->dialogs.questions.size(), 2);
    }
}

// Each cancel shows the cancelled message and keeps the window, its text and its modified flag.
// Each close asks again, three questions in all.
void tst_FileCommands::cancelThenCloseAgainAsksAgain()
{
    QPointer<frmDocument> document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"unsaved"_qs);
    m_host->dialogs.queueAnswer(QMessageBox::Cancel);
    QVERIFY(!m_host->closeBox(document));
    QVERIFY(document->isModified());
    QCOMPARE(document->rtfText()->toPlainText(), u"unsaved"_qs);

    // The second close asks again; a second cancel keeps the text once more.
    m_host->dialogs.queueAnswer(QMessageBox::Cancel);
    QVERIFY(!m_host->closeBox(document));
    QCOMPARE(m_host->dialogs.questions.size(), 2);
    QCOMPARE(m_host->dialogs.messages, QStringList({cancelled, cancelled}));

    m_host->dialogs.queueAnswer(QMessageBox::No);
    QVERIFY(m_host->closeBox(document));
    QCOMPARE(m_host->dialogs.questions.size(), 3);
    // After No, the window is deleted once events run.
    QTRY_VERIFY(!document);
}

// A save as keeps the modified flag, so closing afterwards still asks once.
void tst_FileCommands::savingKeepsTheModifiedFlag()
{
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"text"_qs);
    const QString file = path(u"saved.rtf"_qs);
    m_host->dialogs.fileNames = {file};
    m_file->saveAs();
    QVERIFY(document->isModified());
    m_host->dialogs.queueAnswer(QMessageBox::No);
    QVERIFY(m_host->closeBox(document));
    QCOMPARE(m_host->dialogs.questions.size(), 1);
}

void tst_FileCommands::closeEntryClosesTheActiveWindowAfterTheQuestion()
{
    // With no window open, close shows nothing.
    m_file->close(); // no window: nothing happens
    QVERIFY(m_host->dialogs.messages.isEmpty());

    frmDocument *first = m_file->newDocument();
    frmDocument *second = m_file->newDocument();
    QTest::keyClicks(second->rtfText(), u"x"_qs);
    m_host->dialogs.queueAnswer(QMessageBox::Cancel);
    // Cancel on the modified active window keeps both windows.
    m_file->close();
    QCOMPARE(m_host->captions(), QStringList({u"Kanelogica 1"_qs, u"Kanelogica 2"_qs}));

    // The unmodified first window closes without a question, so the count of questions stays at 1.
    m_host->area->setActiveSubWindow(m_host->subWindow(first));
    m_file->close();
    QCOMPARE(m_host->captions(), QStringList({u"Kanelogica 2"_qs}));
    QCOMPARE(m_host->dialogs.questions.size(), 1);
}

// Guide values are stored as int in the data table and cast back to FileCommands::Guide in the
// test.
void tst_FileCommands::guideDocuments_data()
{
    QTest::addColumn<int>("guide");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::newRow("financial sites")
        << int(FileCommands::LinkSite) << u"金融関連サイト"_qs << u"linksite.rtf"_qs;
    QTest::newRow("buying US stocks")
        << int(FileCommands::UsStock) << u"米国株購入方法"_qs << u"usstock.rtf"_qs;
    QTest::newRow("trading online")
        << int(FileCommands::JapanStock) << u"ネットでの株式取引方法"_qs << u"japanstock.rtf"_qs;
}

void tst_FileCommands::guideDocuments()
{
    QFETCH(int, guide);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    // Guides are read from the program folder, here the temporary one that holds the guide file.
    ProgramFolder::setPath(m_dir->path());
    QVERIFY(writeFile(path(file), sampleRtf));
    frmDocument *untitled = m_file->newDocument();
    QTest::keyClicks(untitled->rtfText(), u"mine"_qs);

    // Returns the new window, or null when the guide file is missing.
    frmDocument *document = m_file->openGuide(FileCommands::Guide(guide));

    QVERIFY(document);
    QCOMPARE(m_host->captions(), QStringList({u"Kanelogica 1"_qs, caption}));
    QCOMPARE(m_host->frame->activeDocument(), document);
    QCOMPARE(document->rtfText()->toPlainText(), u"Hello bold world"_qs);
    // A guide takes no untitled number and leaves the untitled window's own text alone.
    QCOMPARE(m_host->frame->documentCounter(), 1);
    QCOMPARE(untitled->rtfText()->toPlainText(), u"mine"_qs);
    // A guide opens unmodified, so closing it asks nothing.
    QVERIFY(!document->isModified());
    QVERIFY(m_host->closeBox(document));
    QVERIFY(m_host->dialogs.questions.isEmpty());
}

void tst_FileCommands::aMissingGuideIsReported()
{
    ProgramFolder::setPath(m_dir->path());
    // With the folder empty, openGuide returns null, opens no window and shows one message naming
    // the file.
    QVERIFY(!m_file->openGuide(FileCommands::UsStock));
    QVERIFY(m_host->captions().isEmpty());
    QCOMPARE(m_host->dialogs.messages.size(), 1);
    QVERIFY(m_host->dialogs.messages.at(0).contains(u"usstock.rtf"_qs));
}

void tst_FileCommands::layoutKeepsMargins()
{
    frmDocument *document = m_file->newDocument();
    m_host->subWindow(document)->resize(500, 400);
    // Margins are given in twips, 1440 to the inch. At 96 dots per inch, 100 twips is qRound(6.67)
    // = 7 pixels. The box sits 100 twips from the top and left and leaves the same on the right.
    const int margin = qRound(100 * document->logicalDpiX() / 1440.0);
    const QRect box = document->rtfText()->geometry();
    QCOMPARE(box.topLeft(), QPoint(margin, qRound(100 * document->logicalDpiY() / 1440.0)));
    QCOMPARE(box.right() + 1 + margin, document->width());
    // The text's right margin is the box width less 400 twips, which is 27 pixels at 96 dots per
    // inch.
    QCOMPARE(document->rtfText()->rightMargin(),
             box.width() - qRound(400 * document->logicalDpiX() / 1440.0));
}

void tst_FileCommands::controlClickOpensAnAddress()
{
    UrlCatcher browser;
    // Addresses with the https scheme go to the catcher instead of a browser until the handler is
    // unset at the end.
    QDesktopServices::setUrlHandler(u"https"_qs, &browser, "open");
    frmDocument *document = m_file->newDocument();
    RichTextBox *box = document->rtfText();
    box->setTextRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 See "
                    "{\\ul https://www.fsa.go.jp/sesc/} for more.\\par}");
    // The caret rectangle at a position, moved 2 pixels right, lands inside the character after
    // it. Position 10 falls in the underlined address, which starts at 4 after "See ", and
    // position 1 falls in "See".
    const auto pointAt = [box](int position) {
        QTextCursor cursor(box->document());
        cursor.setPosition(position);
        return box->cursorRect(cursor).center() + QPoint(2, 0);
    };
    const QPoint onAddress = pointAt(10);
    const QPoint onWord = pointAt(1);

    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, onAddress);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, onWord);
    // Neither a plain click on the address nor a control click on an ordinary word opens anything.
    QVERIFY(browser.urls.isEmpty());

    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier, onAddress);
    QCOMPARE(browser.urls, QList<QUrl>({QUrl(u"https://www.fsa.go.jp/sesc/"_qs)}));
    QDesktopServices::unsetUrlHandler(u"https"_qs);
}

void tst_FileCommands::printsTheSelectionOrTheWholeText()
{
    // Skipped when pdftotext is missing, since the printed text could not be read back.
    if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed text back");
    frmDocument *document = m_file->newDocument();
    document->rtfText()->setTextRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0 Alpha Bravo\\par Charlie Delta\\par}");

    // Two accepted print dialogs, each writing to the PDF file set just before it.
    m_host->dialogs.printAnswers = {true, true};
    m_host->dialogs.pdfFile = path(u"all.pdf"_qs);
    m_file->print();
    QTextCursor cursor = document->rtfText()->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(19, QTextCursor::KeepAnchor); // "Bravo\nCharlie"
    document->rtfText()->setTextCursor(cursor);
    m_host->dialogs.pdfFile = path(u"selection.pdf"_qs);
    m_file->print();

    QCOMPARE(m_host->dialogs.printDialogs.size(), 2);
    QCOMPARE(m_host->dialogs.printDialogs.at(0).title, u"印刷"_qs);
    // The whole-text print is shown with flags 264 and the selection print with 265.
    QCOMPARE(m_host->dialogs.printDialogs.at(0).flags, 264);
    QCOMPARE(m_host->dialogs.printDialogs.at(1).flags, 265);
    // pdfWords drops the page numbers, so only the text's words remain.
    QCOMPARE(pdfWords(path(u"all.pdf"_qs)),
             QStringList({u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs}));
    QCOMPARE(pdfWords(path(u"selection.pdf"_qs)), QStringList({u"Bravo"_qs, u"Charlie"_qs}));
}

void tst_FileCommands::cancelledPrintWritesNothing()
{
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"text"_qs);
    // A refused print dialog prints nothing, so no PDF appears.
    m_host->dialogs.printAnswers = {false};
    m_host->dialogs.pdfFile = path(u"never.pdf"_qs);
    m_file->print();
    QCOMPARE(m_host->dialogs.printDialogs.size(), 1);
    QVERIFY(!QFile::exists(path(u"never.pdf"_qs)));
}

void tst_FileCommands::pageSetupUsesTheFlagsTheLastUseLeft()
{
    // With no window open, this first page setup is shown with flags 0. Shift+Left then selects
    // one character before the cancelled print, and the later page setup is shown with the 265
    // that print left.
    m_file->pageSetup();
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"abc"_qs);
    QTest::keyClick(document->rtfText(), Qt::Key_Left, Qt::ShiftModifier);
    m_file->print(); // cancelled
    m_file->pageSetup();
    QCOMPARE(m_host->dialogs.printDialogs.size(), 3);
    QCOMPARE(m_host->dialogs.printDialogs.at(0).title, u"ﾍﾟｰｼﾞ設定"_qs);
    QCOMPARE(m_host->dialogs.printDialogs.at(0).flags, 0);
    QCOMPARE(m_host->dialogs.printDialogs.at(2).title, u"ﾍﾟｰｼﾞ設定"_qs);
    QCOMPARE(m_host->dialogs.printDialogs.at(2).flags, 265);
    QVERIFY(m_host->dialogs.messages.isEmpty());
}

void tst_FileCommands::commandsWithoutAWindowDoNothing()
{
    // Names and an accepted print are queued, so any dialog that did come up would be recorded.
    m_host->dialogs.fileNames = {path(u"x.rtf"_qs), path(u"y.rtf"_qs)};
    m_host->dialogs.printAnswers = {true};
    m_file->save();
    m_file->saveAs();
    m_file->print();
    QVERIFY(m_host->dialogs.saveDialogs.isEmpty());
    QVERIFY(m_host->dialogs.printDialogs.isEmpty());
    QVERIFY(m_host->dialogs.messages.isEmpty());
}

void tst_FileCommands::aFullDiskIsNamedAndTheEarlierFileStays()
{
    // The test is skipped, with SmallDisk's reason, when its file system cannot be mounted.
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    const QString target = disk.filePath(u"report.rtf"_qs);
    QVERIFY(writeFile(target, sampleRtf));
    // The earlier file is written before the disk is filled, so the save as over it must fail for
    // lack of space.
    disk.fill();
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"typed"_qs);
    m_host->dialogs.fileNames = {target};
    m_file->saveAs();
    QCOMPARE(m_host->dialogs.messages.size(), 1);
    // The message starts with the path in native separators, and the cause follows on the next
    // line.
    QVERIFY2(m_host->dialogs.messages[0].startsWith(
                 u"%1 に保存できませんでした。\nディスクの空き容量が足りません"_qs.arg(
                     QDir::toNativeSeparators(target))),
             qPrintable(m_host->dialogs.messages[0]));
    // The failed save left the earlier file's bytes in place.
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), sampleRtf);
}

QTEST_MAIN(tst_FileCommands)
#include "tst_filecommands.moc"
