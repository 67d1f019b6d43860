/*
 * Drives EditCommands against a live DocumentHost window. Each test builds a fresh host, a
 * FileCommands that opens the windows, and an EditCommands bound to both. It then checks the
 * rich-text boxes, the clipboard and the faked dialogs. The frame's toolbarButtonShown,
 * fontNameShown and fontSizeShown signals are recorded into m_buttons, m_names and m_sizes, so a
 * test can tell which toolbar states a command or selection change reported and which it left
 * alone. Most tests start from mixedRtf, and the selections below depend on its character
 * positions.
 */
#include "documenthost.h"
#include "documents/commondialog.h"
#include "documents/editcommands.h"
#include "documents/filecommands.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>

#include <memory>

namespace {

// The clipboard counts as empty when it holds no mime data at all or data with no formats, so
// either way of clearing it passes.
bool clipboardEmpty()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return !data || data->formats().isEmpty();
}

// Anchors at from and moves to to, so equal positions leave a bare insertion point. Setting the
// cursor through the box fires its selection change, which the toolbar checks below depend on.
void select(RichTextBox *box, int from, int to)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// "plain " / "bold" in Arial 12 / " big" in Arial 20 italic; a second paragraph, centred.
const QByteArray mixedRtf
    = QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                        "\\f0\\fs18 plain {\\f1\\fs24\\b bold}{\\f1\\fs40\\i  big}\\par"
                        "\\pard\\qc two\\par}");

// Compared whole against the dialog's text, so any change to the program's message must be made
// here too.
const QString spellMessage
    = u"このバージョンではご利用できませんので、Microsoft Wordなどのスペルチェック機能をご利用ください。"_qs;

} // namespace

// Cut, copy and paste, the font dialog, the font boxes' choices, the toolbar buttons and the
// selection-change step that keeps the toolbars in line with the selection.
class tst_EditCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyLeavesOnlyRichTextOnTheClipboard();
    void cutTakesTheSelectionAway();
    void pasteReadsOnlyRichText_data();
    void pasteReadsOnlyRichText();
    void withoutAWindowCutAndCopyOnlyEmptyTheClipboard();
    void fontDialogOpensAFurtherWindow_data();
    void fontDialogOpensAFurtherWindow();
    void fontBoxChoicesApplyToTheSelection();
    void boldItalicUnderlineFlip_data();
    void boldItalicUnderlineFlip();
    void alignmentButtons_data();
    void alignmentButtons();
    void selectionChangeShowsTheSelection_data();
    void selectionChangeShowsTheSelection();
    void activatingAnotherWindowAloneChangesNoButton();
    void spellCheckShowsItsMessage();

private:
    frmDocument *mixedDocument();

    // Reset last in cleanup, since both command objects were built on its frame.
    std::unique_ptr<DocumentHost> m_host;
    std::unique_ptr<FileCommands> m_file;
    // Holds m_file's pointer, so it must be destroyed before m_file.
    std::unique_ptr<EditCommands> m_edit;
    // The last value reported for each toolbar key: 1 when the button is shown pressed, 0 when
    // raised.
    QMap<QString, int> m_buttons;
    // Every font name and size the frame showed, in order; an empty list means that box was never
    // set.
    QStringList m_names;
    QStringList m_sizes;
};

void tst_EditCommands::init()
{
    // A new host per test, so windows, the untitled counter and the shared common dialog start
    // fresh.
    m_host = std::make_unique<DocumentHost>();
    m_file = std::make_unique<FileCommands>(m_host->frame);
    m_edit = std::make_unique<EditCommands>(m_host->frame, m_file.get());
    m_buttons.clear();
    m_names.clear();
    m_sizes.clear();
    // Connected before any window is opened, so no report made during the test is missed.
    connect(m_host->frame, &DocumentFrame::toolbarButtonShown, this,
            [this](const QString &key, int value) { m_buttons[key] = value; });
    connect(m_host->frame, &DocumentFrame::fontNameShown, this,
            [this](const QString &name) { m_names.append(name); });
    connect(m_host->frame, &DocumentFrame::fontSizeShown, this,
            [this](const QString &size) { m_sizes.append(size); });
    // Focus, key clicks and mouse clicks need the main window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_host->window.get()));
    // Clears anything an earlier test or the desktop left on the clipboard.
    QApplication::clipboard()->clear();
}

void tst_EditCommands::cleanup()
{
    // Reverse order of construction: EditCommands holds m_file, and both hold the host's frame.
    m_edit.reset();
    m_file.reset();
    m_host.reset();
}

// Opens a numbered window holding mixedRtf, whose plain text is "plain bold big\ntwo". Positions 0
// to 5 are "plain " in Times New Roman 9 (\fs18 counts half points). Positions 6 to 9 are "bold"
// in Arial 12 bold, 10 to 13 are " big" in Arial 20 italic, 14 is the paragraph break, and 15 to
// 17 are the centred "two".
frmDocument *tst_EditCommands::mixedDocument()
{
    frmDocument *document = m_file->newDocument();
    document->rtfText()->setTextRtf(mixedRtf);
    return document;
}

void tst_EditCommands::copyLeavesOnlyRichTextOnTheClipboard()
{
    frmDocument *source = mixedDocument();
    select(source->rtfText(), 6, 14); // "bold big"
    // A second window takes the focus, then the source is activated again. The copy must act on
    // the active window and hand its box the focus back.
    m_host->frame->addDocument(u"elsewhere"_qs)->setFocus();
    m_host->area->setActiveSubWindow(m_host->subWindow(source));
    // Plain text placed beforehand must not survive the copy.
    QApplication::clipboard()->setText(u"old"_qs);

    m_edit->copy();

    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Only RTF is offered, so reading the clipboard as plain text gives nothing.
    QCOMPARE(data->formats(), QStringList({u"text/rtf"_qs}));
    QVERIFY(QApplication::clipboard()->text().isEmpty());
    QVERIFY(source->rtfText()->hasFocus());

    // The new window is the active one, so the paste lands there. Positions 0 to 4 and 5 to 8 of
    // "bold big" must still carry Arial bold and Arial 20 italic.
    frmDocument *target = m_file->newDocument();
    m_edit->paste();
    RichTextBox *box = target->rtfText();
    QCOMPARE(box->toPlainText(), u"bold big"_qs);
    select(box, 0, 4);
    QCOMPARE(box->selBold(), std::optional<bool>(true));
    QCOMPARE(box->selFontName(), std::optional<QString>(u"Arial"_qs));
    select(box, 5, 8);
    QCOMPARE(box->selFontSize(), std::optional<double>(20));
    QCOMPARE(box->selItalic(), std::optional<bool>(true));
}

void tst_EditCommands::cutTakesTheSelectionAway()
{
    frmDocument *document = mixedDocument();
    select(document->rtfText(), 0, 6);
    // Cutting 0 to 6 removes "plain " and marks the window modified. The caret is then at 0, so
    // the paste puts the text back where it was.
    m_edit->cut();
    QCOMPARE(document->rtfText()->toPlainText(), u"bold big\ntwo"_qs);
    QCOMPARE(QApplication::clipboard()->mimeData()->formats(), QStringList({u"text/rtf"_qs}));
    QVERIFY(document->isModified());
    m_edit->paste();
    QCOMPARE(document->rtfText()->toPlainText(), u"plain bold big\ntwo"_qs);
}

// Each row puts data of one mime type on the clipboard over a selection of "Hello". The three RTF
// types replace it with "Pasted"; the other types leave both the text and the selection alone.
void tst_EditCommands::pasteReadsOnlyRichText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    const QByteArray rtf = "{\\rtf1\\ansi {\\b Pasted}}";
    QTest::newRow("text/rtf is read") << u"text/rtf"_qs << rtf << u"Pasted world"_qs;
    QTest::newRow("text/richtext is read") << u"text/richtext"_qs << rtf << u"Pasted world"_qs;
    QTest::newRow("application/rtf is read") << u"application/rtf"_qs << rtf << u"Pasted world"_qs;
    QTest::newRow("plain text inserts nothing and keeps the selection")
        << u"text/plain"_qs << QByteArray("Pasted") << u"Hello world"_qs;
    QTest::newRow("HTML inserts nothing")
        << u"text/html"_qs << QByteArray("<b>Pasted</b>") << u"Hello world"_qs;
}

void tst_EditCommands::pasteReadsOnlyRichText()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    frmDocument *document = m_file->newDocument();
    QTest::keyClicks(document->rtfText(), u"Hello world"_qs);
    select(document->rtfText(), 0, 5);
    // setMimeData takes ownership of the object, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setData(type, data);
    QApplication::clipboard()->setMimeData(mime);

    m_edit->paste();
    QCOMPARE(document->rtfText()->toPlainText(), text);
}

// With no window open, cut and copy still clear the clipboard, and paste opens no window.
void tst_EditCommands::withoutAWindowCutAndCopyOnlyEmptyTheClipboard()
{
    QApplication::clipboard()->setText(u"kept?"_qs);
    m_edit->cut();
    QVERIFY(clipboardEmpty());
    QApplication::clipboard()->setText(u"kept?"_qs);
    m_edit->copy();
    QVERIFY(clipboardEmpty());
    m_edit->paste();
    QVERIFY(m_host->frame->documents().isEmpty());
}

// The fake dialog either cancels or returns Arial 14 italic in red. Each row gives the font the
// typed text must end up with.
void tst_EditCommands::fontDialogOpensAFurtherWindow_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a cancel applies Times New Roman 9 and the last bold and colour")
        << false << u"Times New Roman"_qs << 9.0 << true << QColor(Qt::blue);
    QTest::newRow("a choice applies its bold, name, size and colour, not its italic")
        << true << u"Arial"_qs << 14.0 << false << QColor(Qt::red);
}

void tst_EditCommands::fontDialogOpensAFurtherWindow()
{
    QFETCH(bool, answered);
    QFETCH(QString, name);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    // The window already open must not receive the font; the dialog opens another window.
    frmDocument *existing = m_file->newDocument();
    // What the last font dialog left: bold and blue.
    CommonDialog *dialog = m_host->frame->dlgCommonDialog();
    dialog->fontBold = true;
    dialog->colour = QColor(Qt::blue);
    // Whatever flags the last use left, the dialog is expected to be shown with 259.
    dialog->flags = 264;
    m_host->dialogs.fontAnswers = {answered};
    m_host->dialogs.chosenFont = QFont(u"Arial"_qs, 14);
    m_host->dialogs.chosenFont.setItalic(true);
    m_host->dialogs.chosenColour = QColor(Qt::red);

    m_edit->fontDialog();

    // The new window is captioned with its object name rather than a number, and the untitled
    // counter stays at 1.
    QCOMPARE(m_host->captions(), QStringList({u"Kanelogica 1"_qs, u"frmDocument"_qs}));
    QCOMPARE(m_host->frame->documentCounter(), 1);
    frmDocument *document = m_host->frame->activeDocument();
    QVERIFY(document != existing);
    QVERIFY(!document->isModified());
    // The dialog opens on Times New Roman 9 but keeps the bold and colour that the last use left.
    const FontDialogSettings shown = m_host->dialogs.fontDialogs.at(0);
    QCOMPARE(shown.flags, 259);
    QCOMPARE(shown.font.families().value(0), u"Times New Roman"_qs);
    QCOMPARE(shown.font.pointSizeF(), 9.0);
    QCOMPARE(shown.font.bold(), true);
    QCOMPARE(shown.colour, QColor(Qt::blue));

    // The chosen font is the one of the text typed next, also after a click into the window.
    QTest::mouseClick(document->rtfText()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    // The earlier click checks that placing the caret does not drop the chosen font. Italic stays
    // off even though the dialog returned italic.
    QTest::keyClicks(document->rtfText(), u"typed"_qs);
    RichTextBox *box = document->rtfText();
    select(box, 0, 5);
    QCOMPARE(box->selFontName(), std::optional<QString>(name));
    QCOMPARE(box->selFontSize(), std::optional<double>(size));
    QCOMPARE(box->selBold(), std::optional<bool>(bold));
    QCOMPARE(box->selColor(), std::optional<QColor>(colour));
    QCOMPARE(box->selItalic(), std::optional<bool>(false));
}

void tst_EditCommands::fontBoxChoicesApplyToTheSelection()
{
    // With no window open this must do nothing; the rest works on a selection of the whole first
    // paragraph.
    m_edit->chooseFontSize(u"12"_qs); // no window: nothing happens
    frmDocument *document = mixedDocument();
    RichTextBox *box = document->rtfText();
    select(box, 0, 14);
    // A fractional size string is applied as 10.5 points, not rounded.
    m_edit->chooseFontSize(u"10.5"_qs);
    QCOMPARE(box->selFontSize(), std::optional<double>(10.5));
    m_edit->chooseFontName(u"Liberation Serif"_qs);
    QCOMPARE(box->selFontName(), std::optional<QString>(u"Liberation Serif"_qs));
    // Focus returns to the box, and the text itself is unchanged.
    QVERIFY(box->hasFocus());
    QCOMPARE(box->toPlainText(), u"plain bold big\ntwo"_qs);
}

// Each row names a toolbar key, a selection in mixedDocument, how that property reads afterwards
// and the button value that must be reported. 0 to 5 is plain, 6 to 10 bold, 0 to 10 partly bold,
// 11 to 14 italic, and 2 to 2 a bare insertion point.
void tst_EditCommands::boldItalicUnderlineFlip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("after"); // "yes", "no" or "mixed"
    QTest::addColumn<int>("button");
    QTest::newRow("bold on plain text makes it bold") << u"太字"_qs << 0 << 5 << u"yes"_qs << 1;
    QTest::newRow("bold on bold text makes it plain") << u"太字"_qs << 6 << 10 << u"no"_qs << 0;
    QTest::newRow("bold on partly bold text changes nothing")
        << u"太字"_qs << 0 << 10 << u"mixed"_qs << 0;
    QTest::newRow("italic on plain text") << u"斜体"_qs << 0 << 5 << u"yes"_qs << 1;
    QTest::newRow("italic on italic text") << u"斜体"_qs << 11 << 14 << u"no"_qs << 0;
    QTest::newRow("underline at the insertion point") << u"下線"_qs << 2 << 2 << u"yes"_qs << 1;
}

void tst_EditCommands::boldItalicUnderlineFlip()
{
    QFETCH(QString, key);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, after);
    QFETCH(int, button);
    frmDocument *document = mixedDocument();
    RichTextBox *box = document->rtfText();
    select(box, from, to);
    // Removing the key first makes the -1 default show up when the click reported no button state
    // at all.
    m_buttons.remove(key);

    m_edit->toolbarClick(key);

    // A nullopt reading means the selection is mixed in that property.
    std::optional<bool> value = key == u"太字"   ? box->selBold()
                                : key == u"斜体" ? box->selItalic()
                                                 : box->selUnderline();
    QCOMPARE(value ? (*value ? u"yes"_qs : u"no"_qs) : u"mixed"_qs, after);
    QCOMPARE(m_buttons.value(key, -1), button);
}

// The codes are the values selAlignment returns: left 0, right 1, centre 2. Right and centre are
// therefore not in button order.
void tst_EditCommands::alignmentButtons_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("left is code 0") << u"左揃え"_qs << 0;
    QTest::newRow("centre is code 2") << u"中央揃え"_qs << 2;
    QTest::newRow("right is code 1") << u"右揃え"_qs << 1;
}

void tst_EditCommands::alignmentButtons()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    frmDocument *document = mixedDocument();
    // 3 to 17 reaches into both paragraphs, the first left-aligned and the second centred, and
    // both must end up with the same alignment.
    select(document->rtfText(), 3, 17); // both paragraphs
    m_edit->toolbarClick(key);
    QCOMPARE(document->rtfText()->selAlignment(), std::optional<int>(code));
    // Only the horizontal part of each alignment is compared.
    QCOMPARE(document->rtfText()->document()->lastBlock().previous().blockFormat().alignment()
                 & Qt::AlignHorizontal_Mask,
             document->rtfText()->document()->firstBlock().blockFormat().alignment()
                 & Qt::AlignHorizontal_Mask);
    // The clicked button is reported pressed and the other two raised, so the three values sum to
    // 1.
    QCOMPARE(m_buttons.value(key), 1);
    QCOMPARE(m_buttons.value(u"左揃え"_qs) + m_buttons.value(u"中央揃え"_qs)
                 + m_buttons.value(u"右揃え"_qs),
             1);
}

// 7 to 9 lies in bold Arial 12; 6 to 14 is all Arial but mixes 12 and 20 points; 0 to 10 mixes
// Times New Roman and Arial. 16 is an insertion point in the centred "two", and 13 to 15 crosses
// from the left paragraph into the centred one. An empty names or sizes list means that box was
// not set.
void tst_EditCommands::selectionChangeShowsTheSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("pressed"); // the buttons pressed, in toolbar order
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sizes");
    QTest::newRow("bold text shows bold, its font and size")
        << 7 << 9 << u"太字 左揃え"_qs << QStringList({u"Arial"_qs}) << QStringList({u"12"_qs});
    QTest::newRow("italic text in one name but two sizes leaves the size box")
        << 6 << 14 << u"左揃え"_qs << QStringList({u"Arial"_qs}) << QStringList();
    QTest::newRow("mixed names leave both boxes")
        << 0 << 10 << u"左揃え"_qs << QStringList() << QStringList();
    QTest::newRow("a centred paragraph presses centre")
        << 16 << 16 << u"中央揃え"_qs << QStringList({u"Times New Roman"_qs})
        << QStringList({u"9"_qs});
    QTest::newRow("mixed alignment presses no alignment button")
        << 13 << 15 << u"斜体"_qs << QStringList({u"Arial"_qs}) << QStringList({u"20"_qs});
}

void tst_EditCommands::selectionChangeShowsTheSelection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, pressed);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sizes);
    frmDocument *document = mixedDocument();
    QVERIFY(!document->isModified());

    select(document->rtfText(), from, to);

    QStringList down;
    // Every key must have been reported, pressed or not. The pressed ones are joined in toolbar
    // order to match the row.
    for (const QString &key :
         {u"太字"_qs, u"斜体"_qs, u"下線"_qs, u"左揃え"_qs, u"中央揃え"_qs, u"右揃え"_qs}) {
        QVERIFY2(m_buttons.contains(key), qPrintable(key));
        if (m_buttons.value(key) == 1)
            down.append(key);
    }
    QCOMPARE(down.join(u' '), pressed);
    QCOMPARE(m_names, names);
    QCOMPARE(m_sizes, sizes);
    // A selection change alone marks the window modified.
    QVERIFY(document->isModified());
}

void tst_EditCommands::activatingAnotherWindowAloneChangesNoButton()
{
    // The bold selection reports the bold button pressed. After the records are cleared, opening a
    // window and reactivating the first must report no button and no font name.
    frmDocument *first = mixedDocument();
    select(first->rtfText(), 7, 9);
    QCOMPARE(m_buttons.value(u"太字"_qs), 1);
    m_buttons.clear();
    m_names.clear();
    m_file->newDocument();
    m_host->area->setActiveSubWindow(m_host->subWindow(first));
    QVERIFY(m_buttons.isEmpty());
    QVERIFY(m_names.isEmpty());
}

void tst_EditCommands::spellCheckShowsItsMessage()
{
    // Only the spell check key shows the message; this other key shows none.
    m_edit->spellCheckClick(u"Key Word"_qs);
    QVERIFY(m_host->dialogs.messages.isEmpty());
    m_edit->spellCheckClick(u"Spell Check"_qs);
    QCOMPARE(m_host->dialogs.messages, QStringList({spellMessage}));
    QCOMPARE(m_host->dialogs.titles, QStringList({u"Kanelogica"_qs}));
}

QTEST_MAIN(tst_EditCommands)
#include "tst_editcommands.moc"
