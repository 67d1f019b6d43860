/*
 * Exercises RichTextBox's selection-based interface. The sel* getters answer for the selection or
 * insertion point and return an empty optional when the selection mixes values. The setSel*
 * setters format the selection, or the text typed next when nothing is selected. Separate tests
 * cover selRtf and setSelRtf, the clipboard, loading and saving files, selChange, the right margin
 * and printing. Most tests fill a box with a known two-paragraph document, pick a range with
 * select, and compare the getters' results as text from valueText, so one data table can cover
 * every type.
 */
#include "richtext/richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <sys/resource.h>

#include <csignal>

namespace {

// The anchor goes to from and the cursor moves to to, so from greater than to makes a backward
// selection.
void select(RichTextBox &box, int from, int to)
{
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// "plain " / "bold" in Arial 12 / " big" in Arial 20 red / paragraph two (centred).
void fill(RichTextBox &box)
{
    box.clear();
    // Unformatted text reports this default, so "plain " and "two" read back at 9 points in this
    // family.
    box.document()->setDefaultFont(QFont(u"Times New Roman"_qs, 9));
    QTextCursor cursor(box.document());
    cursor.insertText(u"plain "_qs);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({u"Arial"_qs});
    bold.setFontPointSize(12);
    cursor.insertText(u"bold"_qs, bold);
    QTextCharFormat big = bold;
    big.setFontWeight(QFont::Normal);
    big.setFontPointSize(20);
    big.setFontItalic(true);
    big.setFontUnderline(true);
    big.setForeground(QColor(Qt::red));
    cursor.insertText(u" big"_qs, big);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The new block gets an empty char format, so "two" falls back to the default font instead of
    // continuing the red underlined run.
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText(u"two"_qs);
}

// Each overload prints its value, or "mixed" for an empty optional, so the data tables can hold
// expected values as plain strings.
QString valueText(const std::optional<bool> &v)
{
    return v ? (*v ? u"yes"_qs : u"no"_qs) : u"mixed"_qs;
}

QString valueText(const std::optional<int> &v)
{
    return v ? QString::number(*v) : u"mixed"_qs;
}

QString valueText(const std::optional<double> &v)
{
    return v ? QString::number(*v) : u"mixed"_qs;
}

QString valueText(const std::optional<QString> &v)
{
    return v ? *v : u"mixed"_qs;
}

// An invalid colour is the automatic colour and prints as "auto"; any other colour prints as
// #rrggbb.
QString valueText(const std::optional<QColor> &v)
{
    return v ? (v->isValid() ? v->name() : u"auto"_qs) : u"mixed"_qs;
}

// Matches "/Type /Page" followed by newline, space, slash or '>', which leaves out "/Type /Pages";
// returns -1 when the file cannot be read.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    return int(data.count("/Type /Page\n") + data.count("/Type /Page ") + data.count("/Type /Page/")
               + data.count("/Type /Page>"));
}

} // namespace

class tst_RichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void selectionAttributes_data();
    void selectionAttributes();
    void settersApplyToTheSelection();
    void settersAtTheInsertionPointApplyToTheTextTypedNext();
    void alignmentCodes_data();
    void alignmentCodes();
    void selectionText();
    void selectionAsRtfRoundTrips();
    void setSelRtfRefusesWhatIsNotRtf();
    void clipboardCarriesRichTextOnly();
    void pastingPlainTextInsertsNothing();
    void saveAndLoad();
    void failedLoadAndSaveAreReported();
    void saveReplacesTheWholeFileAndLeavesNoTemporaryFile();
    void failedSaveLeavesTheOldFile();
    void loadingResetsModifiedAndUndo();
    void selChangeOnEveryMoveOnce();
    void rightMargin();
    void printsTheSelectionOrEverything();
};

void tst_RichTextBox::selectionAttributes_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("bold");
    QTest::addColumn<QString>("italic");
    QTest::addColumn<QString>("underline");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("alignment");

    // Positions: "plain " 0-5, "bold" 6-9, " big" 10-13, mark 14, "two" 15-17.
    QTest::newRow("inside plain text: the document's default font")
        << 1 << 3 << u"no"_qs << u"no"_qs << u"no"_qs << u"Times New Roman"_qs << u"9"_qs
        << u"auto"_qs << u"0"_qs;
    QTest::newRow("inside the bold word") << 7 << 9 << u"yes"_qs << u"no"_qs << u"no"_qs
                                          << u"Arial"_qs << u"12"_qs << u"auto"_qs << u"0"_qs;
    // A collapsed selection at 8 lies inside "bold" and reads the format of character 7 before it.
    QTest::newRow("the insertion point takes the format before it")
        << 8 << 8 << u"yes"_qs << u"no"_qs << u"no"_qs << u"Arial"_qs << u"12"_qs << u"auto"_qs
        << u"0"_qs;
    // 7-12 holds "old" and " b": bold, italic, underline, size and colour all differ, but both
    // runs share one family.
    QTest::newRow("partly bold is mixed, one font name, mixed sizes")
        << 7 << 12 << u"mixed"_qs << u"mixed"_qs << u"mixed"_qs << u"Arial"_qs << u"mixed"_qs
        << u"mixed"_qs << u"0"_qs;
    // 4-8 holds "n " in the default font and "bo" in the bold run, so family and size are mixed;
    // neither part is italic or underlined.
    QTest::newRow("mixed font names") << 4 << 8 << u"mixed"_qs << u"no"_qs << u"no"_qs
                                      << u"mixed"_qs << u"mixed"_qs << u"auto"_qs << u"0"_qs;
    // 10-14 holds exactly " big"; ending at the paragraph mark takes no character from the second
    // paragraph.
    QTest::newRow("the red italic words") << 10 << 14 << u"no"_qs << u"yes"_qs << u"yes"_qs
                                          << u"Arial"_qs << u"20"_qs << u"#ff0000"_qs << u"0"_qs;
    // 12-16 holds "ig", the mark and "t": only "not bold" is shared, and the alignments, left (0)
    // and centre (2), are mixed.
    QTest::newRow("two paragraphs of different alignment")
        << 12 << 16 << u"no"_qs << u"mixed"_qs << u"mixed"_qs << u"mixed"_qs << u"mixed"_qs
        << u"mixed"_qs << u"mixed"_qs;
    QTest::newRow("inside the centred paragraph")
        << 16 << 16 << u"no"_qs << u"no"_qs << u"no"_qs << u"Times New Roman"_qs << u"9"_qs
        << u"auto"_qs << u"2"_qs;
}

void tst_RichTextBox::selectionAttributes()
{
    QFETCH(int, from);
    QFETCH(int, to);
    RichTextBox box;
    fill(box);
    select(box, from, to);
    QTEST(valueText(box.selBold()), "bold");
    QTEST(valueText(box.selItalic()), "italic");
    QTEST(valueText(box.selUnderline()), "underline");
    QTEST(valueText(box.selFontName()), "name");
    QTEST(valueText(box.selFontSize()), "size");
    QTEST(valueText(box.selColor()), "colour");
    QTEST(valueText(box.selAlignment()), "alignment");
}

void tst_RichTextBox::settersApplyToTheSelection()
{
    RichTextBox box;
    fill(box);
    // The selection ends at 12, inside " big", so characters 12 and 13 keep their 20-point size,
    // as checked below.
    select(box, 2, 12);
    box.setSelBold(true);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    box.setSelItalic(true);
    box.setSelUnderline(false);
    box.setSelStrikeOut(true);
    box.setSelFontName(u"ＭＳ 明朝"_qs);
    box.setSelFontSize(10.5);
    box.setSelColor(QColor(Qt::blue));
    QCOMPARE(box.selItalic(), std::optional<bool>(true));
    QCOMPARE(box.selUnderline(), std::optional<bool>(false));
    QCOMPARE(box.selStrikeOut(), std::optional<bool>(true));
    QCOMPARE(box.selFontName(), std::optional<QString>(u"ＭＳ 明朝"_qs));
    QCOMPARE(box.selFontSize(), std::optional<double>(10.5));
    QCOMPARE(box.selColor(), std::optional<QColor>(QColor(Qt::blue)));
    // An invalid QColor takes the text back to the automatic colour rather than setting any
    // colour.
    box.setSelColor(QColor());
    QCOMPARE(valueText(box.selColor()), u"auto"_qs);

    // Text outside the selection keeps its format.
    select(box, 0, 2);
    QCOMPARE(box.selBold(), std::optional<bool>(false));
    select(box, 12, 14);
    QCOMPARE(box.selFontSize(), std::optional<double>(20));
}

void tst_RichTextBox::settersAtTheInsertionPointApplyToTheTextTypedNext()
{
    RichTextBox box;
    fill(box);
    // With nothing selected, the setters change only the format for typing: "XY" comes out bold at
    // 14 points while the "in" after it stays unbold.
    select(box, 3, 3);
    box.setSelBold(true);
    box.setSelFontSize(14);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    QTest::keyClicks(&box, u"XY"_qs);
    QCOMPARE(box.document()->begin().text(), u"plaXYin bold big"_qs);
    select(box, 3, 5);
    QCOMPARE(box.selBold(), std::optional<bool>(true));
    QCOMPARE(box.selFontSize(), std::optional<double>(14));
    select(box, 5, 7);
    QCOMPARE(box.selBold(), std::optional<bool>(false));
}

void tst_RichTextBox::alignmentCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("qt");

    QTest::newRow("0 is left") << 0 << int(Qt::AlignLeft);
    // Code 1 is right and 2 is centre, not the other way round; these two rows catch a swap.
    QTest::newRow("1 is right, not centre") << 1 << int(Qt::AlignRight);
    QTest::newRow("2 is centre, not right") << 2 << int(Qt::AlignHCenter);
}

void tst_RichTextBox::alignmentCodes()
{
    QFETCH(int, code);
    QFETCH(int, qt);
    RichTextBox box;
    fill(box);
    select(box, 2, 16); // both paragraphs
    box.setSelAlignment(code);
    QCOMPARE(box.selAlignment(), std::optional<int>(code));
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(
            int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute),
            qt);

    // An unknown code changes nothing.
    box.setSelAlignment(7);
    QCOMPARE(box.selAlignment(), std::optional<int>(code));
}

void tst_RichTextBox::selectionText()
{
    RichTextBox box;
    fill(box);
    select(box, 11, 17);
    // 11-17 holds "big", the paragraph mark and "tw": the mark reads as '\n' and counts as one of
    // the 6 characters, and a backward selection gives the same text.
    QCOMPARE(box.selText(), u"big\ntw"_qs);
    QCOMPARE(box.selLength(), 6);
    select(box, 17, 11);
    QCOMPARE(box.selText(), u"big\ntw"_qs);
}

void tst_RichTextBox::selectionAsRtfRoundTrips()
{
    RichTextBox box;
    fill(box);
    select(box, 7, 12);
    const QByteArray rtf = box.selRtf();
    QVERIFY(rtf.startsWith("{\\rtf1"));

    RichTextBox other;
    other.setPlainText(u"[]"_qs);
    select(other, 1, 1);
    QVERIFY(other.setSelRtf(rtf));
    // The RTF for "old b" goes between the brackets, with no paragraph added around it.
    QCOMPARE(other.toPlainText(), u"[old b]"_qs);
    select(other, 1, 4);
    QCOMPARE(other.selBold(), std::optional<bool>(true));
    QCOMPARE(other.selFontName(), std::optional<QString>(u"Arial"_qs));
    // In "[old b]" positions 5-6 hold the "b" that came from the red 20-point run.
    select(other, 5, 6);
    QCOMPARE(other.selColor(), std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(other.selFontSize(), std::optional<double>(20));
}

void tst_RichTextBox::setSelRtfRefusesWhatIsNotRtf()
{
    RichTextBox box;
    box.setPlainText(u"keep"_qs);
    select(box, 0, 4);
    // Text without an RTF header is refused with an error, and the selected text is not replaced.
    QVERIFY(!box.setSelRtf("just text"));
    QVERIFY(!box.errorString().isEmpty());
    QCOMPARE(box.toPlainText(), u"keep"_qs);
}

void tst_RichTextBox::clipboardCarriesRichTextOnly()
{
    RichTextBox box;
    fill(box);
    select(box, 6, 10);
    box.copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Copy offers text/rtf alone, with no plain-text or HTML format, and its data starts with an
    // RTF header.
    QCOMPARE(data->formats(), QStringList{u"text/rtf"_qs});
    QVERIFY(data->data(u"text/rtf"_qs).startsWith("{\\rtf1"));

    RichTextBox target;
    target.setPlainText(u"ab"_qs);
    select(target, 1, 1);
    target.paste();
    // "bold" pasted between a and b gives "aboldb", and the pasted characters 1-5 are still bold.
    QCOMPARE(target.toPlainText(), u"aboldb"_qs);
    select(target, 1, 5);
    QCOMPARE(target.selBold(), std::optional<bool>(true));

    // Cut puts the selection on the clipboard and removes it.
    select(box, 0, 6);
    box.cut();
    QCOMPARE(box.document()->begin().text(), u"bold big"_qs);
    QCOMPARE(QApplication::clipboard()->mimeData()->formats(), QStringList{u"text/rtf"_qs});
}

void tst_RichTextBox::pastingPlainTextInsertsNothing()
{
    // A clipboard holding only plain text gives nothing to paste: canPaste is false and paste
    // leaves the text alone.
    QApplication::clipboard()->setText(u"plain words"_qs);
    RichTextBox box;
    box.setPlainText(u"ab"_qs);
    select(box, 1, 1);
    QVERIFY(!box.canPaste());
    box.paste();
    QCOMPARE(box.toPlainText(), u"ab"_qs);
}

void tst_RichTextBox::saveAndLoad()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"メモ.rtf"_qs);
    RichTextBox box;
    fill(box);
    QVERIFY2(box.saveFile(path), qPrintable(box.errorString()));

    RichTextBox loaded;
    QVERIFY2(loaded.loadFile(path), qPrintable(loaded.errorString()));
    QCOMPARE(loaded.toPlainText(), box.toPlainText());
    // After saving and loading, positions 7-9 still lie in the bold family run and 16 in the
    // centred paragraph.
    select(loaded, 7, 9);
    QCOMPARE(loaded.selBold(), std::optional<bool>(true));
    QCOMPARE(loaded.selFontName(), std::optional<QString>(u"Arial"_qs));
    select(loaded, 16, 16);
    QCOMPARE(loaded.selAlignment(), std::optional<int>(2));
}

void tst_RichTextBox::failedLoadAndSaveAreReported()
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setPlainText(u"unchanged"_qs);
    QVERIFY(!box.loadFile(dir.filePath(u"missing.rtf"_qs)));
    QVERIFY(!box.errorString().isEmpty());
    QCOMPARE(box.toPlainText(), u"unchanged"_qs);

    QFile notRtf(dir.filePath(u"notes.txt"_qs));
    QVERIFY(notRtf.open(QIODevice::WriteOnly));
    notRtf.write("plain text");
    notRtf.close();
    // A readable file that is not RTF is refused like a missing one and leaves the text unchanged.
    QVERIFY(!box.loadFile(notRtf.fileName()));
    QCOMPARE(box.toPlainText(), u"unchanged"_qs);

    QVERIFY(!box.saveFile(dir.filePath(u"no-such-folder/out.rtf"_qs)));
    QVERIFY(!box.errorString().isEmpty());
    QVERIFY(!box.saveFile(dir.path())); // a folder is no file
}

void tst_RichTextBox::saveReplacesTheWholeFileAndLeavesNoTemporaryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.rtf"_qs);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is far longer than the new content, so a size under 1000 bytes shows none of
    // its tail remains; QDir::Hidden makes the listing include dot-files too.
    old.write(QByteArray(100000, 'x'));
    old.close();

    RichTextBox box;
    box.setPlainText(u"short"_qs);
    QVERIFY(box.saveFile(path));
    QVERIFY(QFileInfo(path).size() < 1000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"a.rtf"_qs});
}

void tst_RichTextBox::failedSaveLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"keep.rtf"_qs);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("{\\rtf1 old}");
    old.close();

    RichTextBox box;
    // 20000 non-ASCII characters give an RTF far larger than the 4096-byte limit set below.
    box.setPlainText(QString(20000, u'新'));

    // A full disk, played by a limit on the size of the files this process writes.
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = box.saveFile(path);
    // The limit and the handler are restored before any check runs, so a failing check cannot
    // leave the process limited.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved);
    QVERIFY(!box.errorString().isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("{\\rtf1 old}"));
    // The old content is intact and no other file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"keep.rtf"_qs});
}

void tst_RichTextBox::loadingResetsModifiedAndUndo()
{
    RichTextBox box;
    box.setPlainText(u"typed"_qs);
    box.document()->setModified(true);
    // setTextRtf acts as a load: the document is unmodified, there is no undo history, and the
    // cursor is at the start.
    QVERIFY(box.setTextRtf("{\\rtf1 loaded}"));
    QCOMPARE(box.toPlainText(), u"loaded"_qs);
    QVERIFY(!box.document()->isModified());
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.textCursor().position(), 0);
}

void tst_RichTextBox::selChangeOnEveryMoveOnce()
{
    RichTextBox box;
    box.setPlainText(u"abc def"_qs);
    select(box, 0, 0);
    QSignalSpy spy(&box, &RichTextBox::selChange);
    // select sets the cursor once per call, so each distinct new selection should add exactly one
    // signal.
    select(box, 2, 2); // a mere move of the insertion point
    QCOMPARE(spy.count(), 1);
    select(box, 2, 5); // extending the selection
    QCOMPARE(spy.count(), 2);
    select(box, 2, 5); // the same again is no change
    QCOMPARE(spy.count(), 2);
    box.setSelBold(true); // a format change is no selection change
    QCOMPARE(spy.count(), 2);
    QTest::keyClick(&box, Qt::Key_Right);
    QCOMPARE(spy.count(), 3);

    // Loading a text is no selection change, wherever the insertion point was.
    QVERIFY(box.setTextRtf("{\\rtf1 loaded text}"));
    QCOMPARE(spy.count(), 3);
    select(box, 3, 3);
    // The next move after the load emits as usual.
    QCOMPARE(spy.count(), 4);
}

void tst_RichTextBox::rightMargin()
{
    RichTextBox box;
    // A positive margin wraps at that fixed width in pixels; 0 goes back to wrapping at the
    // widget's width.
    box.setRightMargin(300);
    QCOMPARE(box.rightMargin(), 300);
    QCOMPARE(box.lineWrapMode(), QTextEdit::FixedPixelWidth);
    QCOMPARE(box.lineWrapColumnOrWidth(), 300);
    box.setRightMargin(0);
    QCOMPARE(box.lineWrapMode(), QTextEdit::WidgetWidth);
}

void tst_RichTextBox::printsTheSelectionOrEverything()
{
    QTemporaryDir dir;
    RichTextBox box;
    QStringList lines;
    // 300 lines need more than one page, while a five-character selection fits on one.
    for (int i = 0; i < 300; ++i)
        lines.append(u"行 %1 の文章"_qs.arg(i));
    box.setPlainText(lines.join(QLatin1Char('\n')));

    const QString all = dir.filePath(u"all.pdf"_qs);
    {
        // Each writer lives in its own block, so it is destroyed and its file is closed before
        // pdfPages reads it.
        QPdfWriter pdf(all);
        box.printText(&pdf);
    }
    select(box, 0, 5);
    const QString part = dir.filePath(u"part.pdf"_qs);
    {
        QPdfWriter pdf(part);
        box.printText(&pdf);
    }
    QCOMPARE(pdfPages(part), 1);
    // The page count is printed when this check fails.
    QVERIFY2(pdfPages(all) > 1, qPrintable(QString::number(pdfPages(all))));
}

QTEST_MAIN(tst_RichTextBox)
#include "tst_richtextbox.moc"
