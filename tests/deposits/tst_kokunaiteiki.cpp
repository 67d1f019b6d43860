/*
 * Drives the yen fixed-term deposit window end to end through its widgets, the way a user would.
 * Each test starts from a window opened by showFromMenu on a fresh temporary program folder, with
 * FakeDialogs recording every message box and its title. Tests find controls by object name
 * through box, click the computation button Command8, and step through records with the named
 * buttons inside the navigator Data4. They check the layout, the interest and after-withholding
 * results, the validation messages, what a record stores after moving away and back, the keyboard
 * handling, and recovery from a corrupt database file. Cleanup destroys the window before the fake
 * dialogs and the folder go away.
 */
#include "deposits/kokunaiteiki.h"
#include "numbers/boxtext.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "support/fakedialogs.h"
#include "support/typing.h"
#include "widgets/colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The yen fixed-term deposit window as the user meets it: opened from the menu on a fresh
// database in a temporary program folder, whose first record of `teikij` holds a million yen
// at 0.5 % for 12 months, simple interest.
class tst_kokunaiteiki : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuShowsFirstRecordWithPrincipalAsCurrency();
    void menuAgainBringsTheSameWindowAndReformats();
    void closingUnloadsAndReopensOnTheFirstRecord();
    void controlsStandAsDesigned();
    void computesThroughTheWindow_data();
    void computesThroughTheWindow();
    void badInputShowsMessageAndWritesNothing_data();
    void badInputShowsMessageAndWritesNothing();
    void typedPeriodIsUsedAndStoredAsTyped_data();
    void typedPeriodIsUsedAndStoredAsTyped();
    void fullWidthDigitsAreReadAndKeptAsTyped();
    void tabRunsThroughInputsThenButtons();
    void recordResetClearsResultsAndReformatsThePrincipal();
    void enterComputesAndControlPageKeysMoveThroughRecords();
    void aBrokenDatabaseLeavesTheWindowUsable();

private:
    // Aborts the whole run with the missing name rather than returning null, so a renamed control
    // fails here and not later as a crash on a null pointer.
    template<typename T = QWidget>
    T *box(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no box %s", name);
        return found;
    }
    QLineEdit *line(const char *name) const { return box<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return box<QComboBox>(name); }
    // Navigator buttons are found by object name inside Data4, for example Next, Previous or
    // First, and clicked directly without focus or mouse events.
    void press(const char *navigatorButton) const
    {
        box<RecordNavigator>("Data4")
            ->findChild<QAbstractButton *>(QLatin1String(navigatorButton))
            ->click();
    }
    void calculate() const { box<QAbstractButton>("Command8")->click(); }
    void closeWindow();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeDialogs> m_dialogs;
    QPointer<kokunaiteiki> m_window;
};

namespace {
// Prefixes U+00A5, the yen sign that every currency-formatted text in these tests begins with.
QString yen(const QString &digits)
{
    return QChar(0x00A5) + digits;
}
} // namespace

void tst_kokunaiteiki::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Set before the window opens, so its database is created inside the temporary folder and each
    // test starts from the same first record.
    ProgramFolder::setPath(m_folder->path());
    // Created before the window so that a message raised while opening, as in
    // aBrokenDatabaseLeavesTheWindowUsable, is captured.
    m_dialogs = std::make_unique<FakeDialogs>();
    m_window = kokunaiteiki::showFromMenu();
    QVERIFY(m_window);
}

void tst_kokunaiteiki::cleanup()
{
    // The window goes first, while the fake dialogs and the folder it uses still exist, and the
    // path is cleared before the folder is deleted.
    closeWindow();
    m_dialogs.reset();
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

// Already null when a test closed the window itself, so the close in cleanup does nothing a second
// time.
void tst_kokunaiteiki::closeWindow()
{
    if (!m_window)
        return;
    m_window->close();
    // Deletion after close is deferred, so deferred deletes are flushed here; the QPointer turning
    // null then proves that closing destroyed the window and did not merely hide it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
}

void tst_kokunaiteiki::menuShowsFirstRecordWithPrincipalAsCurrency()
{
    QCOMPARE(m_window->objectName(), u"kokunaiteiki"_qs);
    QCOMPARE(m_window->windowTitle(), u"国内定期預金"_qs);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isWindow());
    // The stored principal is shown as currency when the window opens, not as raw digits.
    QCOMPARE(line("gankin")->text(), yen(u"1,000,000"_qs));
    QCOMPARE(line("riritsu")->text(), u"0.5"_qs);
    QCOMPARE(combo("yonyukikan")->currentText(), u"12"_qs);
    QCOMPARE(combo("fukurikikan")->currentText(), u"0"_qs);
    // The record reset does not run on opening: the results are empty, not the marker.
    for (const char *result : {"risokugaku", "gensenrisokugaku"}) {
        QCOMPARE(line(result)->text(), QString());
        QCOMPARE(Colours::background(line(result)), Colours::resultGrey);
    }
    // A tolerance of 4 pixels on the Manhattan distance allows for rounding when the frame and the
    // screen have odd sizes.
    const QPoint screenCentre = m_window->screen()->availableGeometry().center();
    QVERIFY2((m_window->frameGeometry().center() - screenCentre).manhattanLength() <= 4,
             "the window opens in the middle of the screen");
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_kokunaiteiki::menuAgainBringsTheSameWindowAndReformats()
{
    // setText bypasses any formatting, so the raw digits stay until something reformats them.
    line("gankin")->setText(u"2500000"_qs);
    m_window->move(10, 10);
    // A second menu call returns the open instance and reformats the principal, with no second
    // window.
    QCOMPARE(kokunaiteiki::showFromMenu(), m_window.data());
    QCOMPARE(line("gankin")->text(), yen(u"2,500,000"_qs));
    QCOMPARE(m_window->pos(), QPoint(10, 10)); // centred only when first shown
    // A text that cannot be read as a number checks that reformatting leaves it untouched instead
    // of clearing it.
    line("gankin")->setText(u"元金"_qs);
    kokunaiteiki::showFromMenu();
    QCOMPARE(line("gankin")->text(), u"元金"_qs); // a text that is no number stays as it is
}

void tst_kokunaiteiki::closingUnloadsAndReopensOnTheFirstRecord()
{
    // 1,000,000 × 0.5 % × 12/12 gives 5,000 on the first record.
    calculate();
    QCOMPARE(line("risokugaku")->text(), yen(u"5,000"_qs));
    line("meisyo")->setText(u"ボーナス定期"_qs);
    // Closing keeps the typed name in the record but not the computed results, as the checks after
    // reopening show.
    closeWindow();

    m_window = kokunaiteiki::showFromMenu();
    QCOMPARE(line("meisyo")->text(), u"ボーナス定期"_qs);
    QCOMPARE(line("risokugaku")->text(), QString());
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultGrey);

    // The second record has no name, which shows that reopening landed on the first record.
    press("Next");
    QCOMPARE(line("meisyo")->text(), QString());
    // Closing while on the second record still reopens on the first.
    closeWindow();
    m_window = kokunaiteiki::showFromMenu();
    QCOMPARE(line("meisyo")->text(), u"ボーナス定期"_qs);
}

void tst_kokunaiteiki::controlsStandAsDesigned()
{
    auto *inputs = box<QGroupBox>("Frame5");
    auto *results = box<QGroupBox>("Frame6");
    QCOMPARE(inputs->title(), u"入力項目"_qs);
    QCOMPARE(results->title(), u"運用益シミュレーション"_qs);
    // The two group boxes stand side by side, inputs on the left.
    QVERIFY(inputs->geometry().right() < results->geometry().left());

    // Each input under the one before it, with its label beside it.
    const QList<std::pair<const char *, QString>> rows{{"meisyo", u"名称"_qs},
                                                       {"yonyubi", u"預入日"_qs},
                                                       {"gankin", u"元金"_qs},
                                                       {"riritsu", u"年利率（％）"_qs},
                                                       {"yonyukikan", u"預入期間(月)"_qs},
                                                       {"fukurikikan", u"複利期間(月)"_qs},
                                                       {"risokugaku", u"利息額"_qs},
                                                       {"gensenrisokugaku", u"源泉後利息額"_qs}};
    // y is relative to the parent, so the running top restarts when a row belongs to another group
    // box, as the result rows in Frame6 do.
    int lastTop = -1;
    QWidget *lastParent = nullptr;
    for (const auto &[name, caption] : rows) {
        QWidget *control = box(name);
        if (control->parentWidget() != lastParent)
            lastTop = -1;
        lastParent = control->parentWidget();
        QVERIFY2(control->y() > lastTop, name);
        lastTop = control->y();
        // Each label is matched by its buddy, not by its name, so the check also proves that each
        // label is linked to its control.
        const auto labels = m_window->findChildren<QLabel *>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel *l) { return l->buddy() == control; });
        QVERIFY2(label != labels.end(), name);
        QCOMPARE((*label)->text(), caption);
        QVERIFY((*label)->x() < control->x());
    }
    QVERIFY(box("meisyo")->parentWidget() == inputs);
    QVERIFY(box("risokugaku")->parentWidget() == results);

    QCOMPARE(line("meisyo")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    for (const char *name : {"gankin", "riritsu", "risokugaku", "gensenrisokugaku"})
        QCOMPARE(line(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The results have no frame but stay editable rather than read-only, which keeps them
    // selectable by mouse.
    for (const char *name : {"risokugaku", "gensenrisokugaku"}) {
        QVERIFY(!line(name)->hasFrame());
        QVERIFY(!line(name)->isReadOnly());
    }
    const QStringList periods{u"1"_qs, u"3"_qs, u"6"_qs, u"12"_qs, u"24"_qs, u"36"_qs};
    for (const char *name : {"yonyukikan", "fukurikikan"}) {
        QVERIFY(combo(name)->isEditable());
        QStringList list;
        for (int i = 0; i < combo(name)->count(); ++i)
            list.append(combo(name)->itemText(i));
        QCOMPARE(list, periods);
    }
    auto *note = box<QLabel>("Label1");
    QCOMPARE(note->text(), u"（ゼロなら単利計算となります）"_qs);
    QVERIFY(note->y() > box("fukurikikan")->y());

    auto *button = box<QAbstractButton>("Command8");
    QCOMPARE(button->text(), u"計算"_qs);
    // The button's position is mapped into window coordinates because its parent need not be the
    // window, so it can be compared with the results box's geometry.
    QVERIFY(button->parentWidget()->mapTo(m_window, button->pos()).y()
            > results->geometry().bottom());
    auto *navigator = box("Data4");
    QVERIFY(navigator->geometry().top() > button->geometry().bottom());
    QVERIFY(navigator->geometry().left() > inputs->geometry().right());
    // A maximum width above the current width shows the window is not fixed-size.
    QVERIFY(m_window->maximumSize().width() > m_window->width()); // resizable
}

void tst_kokunaiteiki::computesThroughTheWindow_data()
{
    QTest::addColumn<QString>("gankin");
    QTest::addColumn<QString>("riritsu");
    QTest::addColumn<QString>("yonyukikan");
    QTest::addColumn<QString>("fukurikikan");
    QTest::addColumn<QString>("risokugaku");
    QTest::addColumn<QString>("gensenrisokugaku");

    // 1,000,000 × 0.5 % × 12/12 = 5,000.
    QTest::newRow("the first record as opened: simple interest")
        << yen(u"1,000,000"_qs) << u"0.5"_qs << u"12"_qs << u"0"_qs << yen(u"5,000"_qs)
        << yen(u"4,000"_qs);
    // 0.6 % per six months over six periods: 1.006^6 ≈ 1.036544, giving 36,544.
    QTest::newRow("compounded every six months at 1.2 % over 36 months")
        << u"1000000"_qs << u"1.2"_qs << u"36"_qs << u"6"_qs << yen(u"36,544"_qs)
        << yen(u"29,235"_qs);
    // The expected figure matches 1.012^(6/12) ≈ 1.005982, giving 5,982: the whole term is treated
    // as half a compounding period.
    QTest::newRow("a compounding period longer than the term")
        << u"1000000"_qs << u"1.2"_qs << u"6"_qs << u"12"_qs << yen(u"5,982"_qs)
        << yen(u"4,786"_qs);
    // 0.2 % per two months over 18 periods: 1.002^18 ≈ 1.036619, giving 36,619.
    QTest::newRow("a compounding period typed outside the list")
        << u"1000000"_qs << u"1.2"_qs << u"36"_qs << u"2"_qs << yen(u"36,619"_qs)
        << yen(u"29,295"_qs);
}

void tst_kokunaiteiki::computesThroughTheWindow()
{
    QFETCH(QString, gankin);
    QFETCH(QString, riritsu);
    QFETCH(QString, yonyukikan);
    QFETCH(QString, fukurikikan);
    QFETCH(QString, risokugaku);
    QFETCH(QString, gensenrisokugaku);

    line("gankin")->setText(gankin);
    line("riritsu")->setText(riritsu);
    combo("yonyukikan")->setEditText(yonyukikan);
    // The compounding period is typed key by key into the combo's editor rather than set with
    // setEditText, so the value reaches the window the way a user's typing does.
    combo("fukurikikan")->lineEdit()->clear();
    QTest::keyClicks(combo("fukurikikan")->lineEdit(), fukurikikan);
    calculate();

    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(line("risokugaku")->text(), risokugaku);
    QCOMPARE(line("gensenrisokugaku")->text(), gensenrisokugaku);
    // Yellow marks computed results, against the grey that empty results show on opening.
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultYellow);
    QCOMPARE(Colours::background(line("gensenrisokugaku")), Colours::resultYellow);
    // The principal comes back exactly as typed in every row, so computing does not reformat it.
    QCOMPARE(line("gankin")->text(), gankin); // the computation changes no input
}

void tst_kokunaiteiki::badInputShowsMessageAndWritesNothing_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // One shared message covers an empty principal, rate or deposit period.
    const QString required = u"元金、年利率、預入期間を入力してください。"_qs;
    QTest::newRow("an empty principal") << u"gankin"_qs << QString() << required;
    QTest::newRow("an empty rate") << u"riritsu"_qs << QString() << required;
    QTest::newRow("an empty deposit period") << u"yonyukikan"_qs << QString() << required;
    QTest::newRow("an empty compounding period")
        << u"fukurikikan"_qs << QString() << u"複利期間を入力してください。"_qs;
    // A zero written as 00 does not count as the simple-interest choice and gets the period
    // message instead.
    QTest::newRow("a zero compounding period written as 00")
        << u"fukurikikan"_qs << u"00"_qs
        << u"複利期間は単利なら0、複利なら0より大きい数値を入力してください。"_qs;
    QTest::newRow("a rate that is not a number")
        << u"riritsu"_qs << u"年0.5"_qs << u"年利率を数値で入力してください。"_qs;
    QTest::newRow("a principal of spaces")
        << u"gankin"_qs << u"  "_qs << u"元金を数値で入力してください。"_qs;
    QTest::newRow("a principal of abc")
        << u"gankin"_qs << u"abc"_qs << u"元金を数値で入力してください。"_qs;
    // 1e400 is outside the range of a double, so it is reported as not a number rather than as too
    // large.
    QTest::newRow("a principal of 1e400")
        << u"gankin"_qs << u"1e400"_qs << u"元金を数値で入力してください。"_qs;
    QTest::newRow("full-width digits followed by a letter")
        << u"gankin"_qs << u"１２a"_qs << u"元金を数値で入力してください。"_qs;
    // The full-width minus is read as a sign, so this gets the range message and not the
    // not-a-number one.
    QTest::newRow("a full-width minus")
        << u"riritsu"_qs << u"－５"_qs << u"年利率に0以上の数値を入力してください。"_qs;
    QTest::newRow("a deposit period below zero")
        << u"yonyukikan"_qs << u"-12"_qs << u"預入期間に0以上の数値を入力してください。"_qs;
    // Three hundred nines do parse, so the upper-bound message appears instead of the not-a-number
    // one.
    QTest::newRow("a principal of 300 nines")
        << u"gankin"_qs << QString(300, u'9')
        << u"元金に1,000兆より小さい数値を入力してください。"_qs;
}

void tst_kokunaiteiki::badInputShowsMessageAndWritesNothing()
{
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QString, message);

    // A valid computation comes first, so the rest can show that a rejected one leaves those
    // results and their colour as they were.
    calculate();
    QCOMPARE(line("risokugaku")->text(), yen(u"5,000"_qs));
    // typeOver works on line edits and combos alike, so one path covers every box named in the
    // data.
    Typing::typeOver(box(boxName.toLatin1().constData()), text);
    calculate();

    QCOMPARE(m_dialogs->messages, QStringList{message});
    // Exactly one message box is expected, with the application's name as its title.
    QCOMPARE(m_dialogs->titles, QStringList{u"Kanelogica"_qs});
    QCOMPARE(line("risokugaku")->text(), yen(u"5,000"_qs));
    QCOMPARE(line("gensenrisokugaku")->text(), yen(u"4,000"_qs));
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultYellow);

    // Nothing is written into the record but what was typed.
    press("Next");
    // Moving away and back reloads the record. The expected principal goes through the same
    // currency formatting that the record reset applies to every principal.
    press("Previous");
    QCOMPARE(Typing::editOf(box(boxName.toLatin1().constData()))->text(),
             boxName == u"gankin" ? BoxText::formatText(text, BoxText::Pattern::Currency) : text);
}

void tst_kokunaiteiki::typedPeriodIsUsedAndStoredAsTyped_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("leaveByTab"); // otherwise by clicking 計算 right away
    QTest::addColumn<QString>("risokugaku");
    QTest::addColumn<QString>("gensenrisokugaku");

    // 1,000,000 yen at 0.5 %: for 2 months simple, or 12 months compounded every 2 months.
    QTest::newRow("a deposit period of 2, left by Tab")
        << u"yonyukikan"_qs << true << yen(u"833"_qs) << yen(u"666"_qs);
    QTest::newRow("a deposit period of 2, then 計算")
        << u"yonyukikan"_qs << false << yen(u"833"_qs) << yen(u"666"_qs);
    QTest::newRow("a compounding period of 2, left by Tab")
        << u"fukurikikan"_qs << true << yen(u"5,010"_qs) << yen(u"4,008"_qs);
    QTest::newRow("a compounding period of 2, then 計算")
        << u"fukurikikan"_qs << false << yen(u"5,010"_qs) << yen(u"4,008"_qs);
}

void tst_kokunaiteiki::typedPeriodIsUsedAndStoredAsTyped()
{
    QFETCH(QString, boxName);
    QFETCH(bool, leaveByTab);
    QFETCH(QString, risokugaku);
    QFETCH(QString, gensenrisokugaku);

    // The window must be active for focus and Tab to behave as they do for a user.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QComboBox *period = combo(boxName.toLatin1().constData());
    Typing::typeOver(period, u"2"_qs);
    if (leaveByTab) {
        Typing::pressTab();
        // Checks that Tab really left the editor, so any handling on leaving the box ran before
        // the click.
        QVERIFY(!period->lineEdit()->hasFocus());
    }
    QCOMPARE(period->currentText(), u"2"_qs);
    // A real mouse click rather than click(), so the rows without Tab press the button while the
    // typed text is still being edited.
    QTest::mouseClick(box<QAbstractButton>("Command8"), Qt::LeftButton);
    // The typed 2 is not in the list, and it survives the computation without being replaced by a
    // list item.
    QCOMPARE(period->currentText(), u"2"_qs);
    QVERIFY(m_dialogs->messages.isEmpty());
    // Simple, 2 months: 1,000,000 × 0.5 % × 2/12 ≈ 833. Compounded every 2 months for 12:
    // 1.000833^6 ≈ 1.005010, giving 5,010.
    QCOMPARE(line("risokugaku")->text(), risokugaku);
    QCOMPARE(line("gensenrisokugaku")->text(), gensenrisokugaku);

    press("Next");
    press("Previous");
    QCOMPARE(period->currentText(), u"2"_qs);
    // After closing and reopening, the record has kept the typed period.
    closeWindow();
    m_window = kokunaiteiki::showFromMenu();
    QCOMPARE(combo(boxName.toLatin1().constData())->currentText(), u"2"_qs);
}

void tst_kokunaiteiki::fullWidthDigitsAreReadAndKeptAsTyped()
{
    // Full-width digits and separators, which the computation must read as if half-width.
    Typing::typeOver(box("gankin"), u"１，０００，０００"_qs);
    Typing::typeOver(box("riritsu"), u"１．２"_qs);
    Typing::typeOver(box("yonyukikan"), u"３６"_qs);
    Typing::typeOver(box("fukurikikan"), u"６"_qs);
    calculate();
    QVERIFY(m_dialogs->messages.isEmpty());
    // Same figures as the half-width row for 36 months compounded every six.
    QCOMPARE(line("risokugaku")->text(), yen(u"36,544"_qs));
    QCOMPARE(line("gensenrisokugaku")->text(), yen(u"29,235"_qs));

    // A full-width zero asks for simple interest, as "0" does.
    Typing::typeOver(box("fukurikikan"), u"０"_qs);
    calculate();
    QVERIFY(m_dialogs->messages.isEmpty());
    // Simple interest: 1,000,000 × 1.2 % × 36/12 = 36,000.
    QCOMPARE(line("risokugaku")->text(), yen(u"36,000"_qs));

    // The record keeps the texts as typed; the principal is shown as currency, half-width, by
    // the record reset as every principal is.
    press("Next");
    press("Previous");
    QCOMPARE(line("riritsu")->text(), u"１．２"_qs);
    QCOMPARE(combo("yonyukikan")->currentText(), u"３６"_qs);
    QCOMPARE(combo("fukurikikan")->currentText(), u"０"_qs);
    QCOMPARE(line("gankin")->text(), yen(u"1,000,000"_qs));
}

void tst_kokunaiteiki::tabRunsThroughInputsThenButtons()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    calculate();
    // TabFocusReason starts the Tab chain at the name box as if it had been reached by Tab.
    line("meisyo")->setFocus(Qt::TabFocusReason);
    for (const char *name :
         {"meisyo", "yonyubi", "gankin", "riritsu", "yonyukikan", "fukurikikan", "Command8"}) {
        QWidget *expected = box(name);
        QWidget *focus = QApplication::focusWidget();
        // isAncestorOf allows for a combo, whose inner line edit holds the focus rather than the
        // combo itself.
        QVERIFY2(focus == expected || expected->isAncestorOf(focus), name);
        Typing::pressTab();
    }

    // The results take no Tab focus but stay selectable by mouse, and show the start of their
    // text.
    for (const char *result : {"risokugaku", "gensenrisokugaku"}) {
        QCOMPARE(line(result)->focusPolicy(), Qt::ClickFocus);
        // Cursor at 0 makes a long result show its first characters.
        QCOMPARE(line(result)->cursorPosition(), 0);
    }
}

void tst_kokunaiteiki::enterComputesAndControlPageKeysMoveThroughRecords()
{
    // Key events only reach the window once it is the active one.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    line("riritsu")->setFocus();
    // Return typed in an input runs the computation with no button click.
    QTest::keyClick(line("riritsu"), Qt::Key_Return);
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(line("risokugaku")->text().trimmed().size() > 0);
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultYellow);

    auto *records = box<RecordNavigator>("Data4");
    QCOMPARE(records->currentIndex(), 0);
    // Ctrl+PageDown and Ctrl+PageUp move the navigator one record, even with the focus in an
    // input.
    QTest::keyClick(line("riritsu"), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(records->currentIndex(), 1);
    // Two spaces are what the record reset writes, unlike the empty text shown on opening.
    QCOMPARE(line("risokugaku")->text(), u"  "_qs);
    QTest::keyClick(line("riritsu"), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(records->currentIndex(), 0);

    // The keypad's Enter computes too.
    QTest::keyClick(line("gankin"), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultYellow);
}

void tst_kokunaiteiki::recordResetClearsResultsAndReformatsThePrincipal()
{
    calculate();
    press("Next");
    for (const char *result : {"risokugaku", "gensenrisokugaku"}) {
        // Every record change writes the two-space marker and turns the results grey.
        QCOMPARE(line(result)->text(), u"  "_qs);
        QCOMPARE(Colours::background(line(result)), Colours::resultGrey);
    }
    QCOMPARE(line("gankin")->text(), QString()); // an empty principal stays empty

    // A principal typed on the second record is stored as typed when the record is left;
    // coming back, the record reset shows it as currency, and that is stored in turn.
    line("gankin")->setText(u"2000000"_qs);
    press("Previous");
    QCOMPARE(line("gankin")->text(), yen(u"1,000,000"_qs));
    press("Next");
    // Returning to the record shows the stored digits as currency.
    QCOMPARE(line("gankin")->text(), yen(u"2,000,000"_qs));
    closeWindow();
    m_window = kokunaiteiki::showFromMenu();
    press("Next");
    // Leaving the record stored the formatted text, so it reads the same after reopening.
    QCOMPARE(line("gankin")->text(), yen(u"2,000,000"_qs));

    // The reset runs on every press, even one that stays on the same record.
    press("First");
    calculate();
    QCOMPARE(line("risokugaku")->text(), yen(u"5,000"_qs));
    // Previous on the first record moves nowhere, yet the results are still reset.
    press("Previous");
    QCOMPARE(line("risokugaku")->text(), u"  "_qs);
    QCOMPARE(Colours::background(line("risokugaku")), Colours::resultGrey);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_kokunaiteiki::aBrokenDatabaseLeavesTheWindowUsable()
{
    // The window is closed before the database file is replaced, so the file is not open while it
    // is swapped.
    closeWindow();
    const QString path = ProgramFolder::file(u"kanelogica.db"_qs);
    // The file exists because init opened the window on this folder.
    QVERIFY(QFile::remove(path));
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();

    m_window = kokunaiteiki::showFromMenu();
    QCOMPARE(m_dialogs->messages.size(), 1);
    // Exactly one message, naming the file, is raised while opening, and the window still opens.
    QVERIFY(m_dialogs->messages.first().contains(u"kanelogica.db"_qs));
    m_dialogs->messages.clear();

    line("gankin")->setText(u"1000000"_qs);
    line("riritsu")->setText(u"1.2"_qs);
    combo("yonyukikan")->setEditText(u"36"_qs);
    combo("fukurikikan")->setEditText(u"6"_qs);
    // Computation does not depend on the database, so it still works after the failure.
    calculate();
    QCOMPARE(line("risokugaku")->text(), yen(u"36,544"_qs));
    QCOMPARE(line("gensenrisokugaku")->text(), yen(u"29,235"_qs));
    QVERIFY(m_dialogs->messages.isEmpty());
    closeWindow();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The corrupt file is left byte for byte as it was, neither overwritten nor replaced on
    // closing.
    QCOMPARE(file.readAll(), QByteArray("not a database"));
}

// QTEST_MAIN supplies main and the application object that the widget tests need.
QTEST_MAIN(tst_kokunaiteiki)
#include "tst_kokunaiteiki.moc"
