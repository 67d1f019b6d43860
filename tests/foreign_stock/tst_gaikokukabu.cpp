/*
 * Drives the gaikokukabu window through its named controls the way a user would, with QtTest key,
 * mouse and input-method events, and checks the texts and colours it shows. init gives every test
 * function a new temporary program folder and a freshly shown window, so each test starts on the
 * first record of a new database. cleanup deletes the window before the folder goes. FakeDialogs
 * objects made inside a test collect the messages and titles the window raises, and the tests
 * compare those lists. The helpers look controls up by object name, so the names used here must
 * match those of the window and of the fee dialog.
 */
#include "foreign_stock/foreignmessages.h"
#include "foreign_stock/gaikokukabu.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "support/fakedialogs.h"
#include "widgets/colours.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <QInputMethodEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// The four result boxes in the order results() returns them and the data rows list them. The
// numbers below show kai as buy price times shares, uri as sell price times shares, yaku as the
// commission of both sides, and soneki as the profit in yen.
const char *const resultNames[] = {"kai", "uri", "yaku", "soneki"};

// Records each message together with what the window showed at that moment.
class WatchingDialogs : public FakeDialogs
{
public:
    // Set by the test before the window can raise a message; while it is unset, an empty string is
    // recorded instead.
    std::function<QString()> snapshot;
    // Gets one entry per call of message, so its i-th entry belongs to the i-th message.
    QStringList shown;

    // The base is called first so the message and title are recorded as usual. The snapshot is
    // then taken while the window is still as it was when it raised the message.
    void message(QWidget *parent, const QString &text, const QString &title) override
    {
        FakeDialogs::message(parent, text, title);
        shown.append(snapshot ? snapshot() : QString());
    }
};

// Hidden widgets are left out, so a dialog that was closed but not deleted no longer counts. An
// empty list means none is showing.
QList<QWidget *> visibleTopLevels(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            found.append(widget);
    }
    return found;
}

} // namespace

// The foreign stock window through its controls, as a user types and clicks.
class tst_gaikokukabu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void opensOnTheFirstRecordAsStored();
    void profitAndLossAsTyped_data();
    void profitAndLossAsTyped();
    void missingOrBadInputComputesNothing_data();
    void missingOrBadInputComputesNothing();
    void recordReset();
    void breakEvenSearch();
    void targetSearch();
    void targetSearchWarnsBeforeTheTrials();
    void searchEdgeCases_data();
    void searchEdgeCases();
    void foundPriceIsStoredWithTheRecord();
    void currencyIsStoredAsTyped();
    void feeSettingsDialog();
    void feeSettingsDialogFollowsTheRecord();
    void freeSettingsOnBothSides();
    void aKindOfTwoPointZero();
    void feeSettingsDialogClosesWithTheWindow();
    void aHoldingStartsARecordOfItsOwn();

private:
    QLineEdit *box(const char *name) const
    {
        auto *found = m_window->findChild<QLineEdit *>(QLatin1String(name));
        // qFatal ends the whole run at once, so a renamed or missing box is reported by its name
        // rather than as a null pointer in a later call.
        if (!found)
            qFatal("no box %s", name);
        return found;
    }
    QString text(const char *name) const { return box(name)->text(); }
    // Replaces a box's text as a user does: select all, then type (or delete). Japanese text
    // arrives as the input method commits it.
    static void type(QWidget *target, const QString &text)
    {
        // Ctrl+A selects the whole text, so what follows replaces it instead of being added to it.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        // Empty text: the selection is deleted, leaving the box empty.
        if (text.isEmpty()) {
            QTest::keyClick(target, Qt::Key_Delete);
        } else if (std::all_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() < 128; })) {
            // Plain ASCII goes in as separate key clicks, so the box sees every keystroke as if it
            // came from a keyboard.
            QTest::keyClicks(target, text);
        } else {
            // Any character from 128 up, such as a full-width digit or kana, makes the whole text
            // go in as one input-method commit.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(target, &commit);
        }
    }
    void type(const char *name, const QString &text) const
    {
        type(box(name), text);
        // Checks that the box shows exactly what was typed, so a validator or completer that
        // changed the text fails here and not in a later comparison.
        QCOMPARE(this->text(name), text);
    }
    void click(const char *name) const
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    void navigate(const char *button) const
    {
        // The navigator named Data1 holds tool buttons named after the move, such as First,
        // Previous and Next.
        auto *navigator = m_window->findChild<RecordNavigator *>(u"Data1"_qs);
        QTest::mouseClick(navigator->findChild<QToolButton *>(QLatin1String(button)),
                          Qt::LeftButton);
    }
    // Label8 is the caption under the sell price; its text and colour change with the search that
    // last wrote the price.
    QLabel *label8() const { return m_window->findChild<QLabel *>(u"Label8"_qs); }
    QStringList results() const
    {
        QStringList list;
        for (const char *name : resultNames)
            list.append(text(name));
        return list;
    }
    // Returns one side's fee settings as kind, rate and amount. flag1 with tesuuryoupercent and
    // tesuuryoukingaku is the purchase side, and flag3 with the boxes ending in s is the sale
    // side. Kind 1 is the fixed commission and kind 2 the free setting.
    QStringList side(const char *kind, const char *rate, const char *amount) const
    {
        return {text(kind), text(rate), text(amount)};
    }
    // Each input goes through type, so each one is checked right after it is typed.
    void typePosition(const QString &tts, const QString &kaine, const QString &kabusuu,
                      const QString &urine, const QString &ttb) const
    {
        type("tts", tts);
        type("kaine", kaine);
        type("kabusuu", kabusuu);
        type("urine", urine);
        type("ttb", ttb);
    }
    // Returns null unless exactly one visible top-level named gaikatesuuryo is showing, so a
    // second copy of the dialog also fails the caller's check.
    QWidget *openFeeSettings() const
    {
        click("Command4");
        const auto dialogs = visibleTopLevels(u"gaikatesuuryo"_qs);
        return dialogs.size() == 1 ? dialogs.first() : nullptr;
    }

    // Replaced for every test. Destroying it removes the directory and everything the window
    // stored there.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The fixture owns this window and cleanup deletes it. A test that deletes it itself must
    // leave a new window here.
    gaikokukabu *m_window = nullptr;
};

void tst_gaikokukabu::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Set before the window is built, so the window's records live in the temporary folder. A
    // second window built in the same test sees the same records.
    ProgramFolder::setPath(m_folder->path());
    m_window = new gaikokukabu;
    m_window->show();
    // Waiting until the window is exposed keeps the first clicks of a test from reaching a window
    // that is not yet on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_gaikokukabu::cleanup()
{
    // The window goes first, while ProgramFolder still points at the folder. Then the path is
    // cleared and the directory is removed with m_folder.
    delete m_window;
    m_window = nullptr;
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

void tst_gaikokukabu::form()
{
    QCOMPARE(m_window->windowTitle(), u"外国株"_qs);
    QCOMPARE(m_window->objectName(), u"gaikokukabu"_qs);
    QVERIFY(m_window->isWindow());

    for (const char *name : {"tts", "kaine", "kabusuu", "urine", "ttb", "kitairieki"})
        QCOMPARE(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // urine starts white. The searches later turn it cyan and the profit calculation turns it
    // back, so white is the plain state the tests check for.
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QVERIFY(m_window->findChild<DatePicker *>(u"DTPicker2"_qs));
    QVERIFY(m_window->findChild<QPlainTextEdit *>(u"meigaramei"_qs));
    auto *combo = m_window->findChild<QComboBox *>(u"Combo1"_qs);
    // Editable, so a currency that is not in the list can be typed; currencyIsStoredAsTyped relies
    // on this.
    QVERIFY(combo && combo->isEditable());
    QStringList currencies;
    for (int i = 0; i < combo->count(); ++i)
        currencies.append(combo->itemText(i));
    QCOMPARE(currencies, (QStringList{u"米ドル"_qs, u"ユーロ"_qs, u"豪ドル"_qs, u"NZドル"_qs,
                                      u"SPドル"_qs, u"HKドル"_qs, u"スイスフラン"_qs}));
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    // Label8 lies under the selling price, above TTB.
    QVERIFY(label8()->y() > box("urine")->y() && label8()->y() < box("ttb")->y());

    // Result boxes are frameless and grey, and they stay empty until a calculation fills them.
    for (const char *name : resultNames) {
        QVERIFY(!box(name)->hasFrame());
        QCOMPARE(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
        QVERIFY(text(name).isEmpty());
    }
    // The six fee boxes are shown on the window but are set only by the dialog or by a
    // calculation; each one carries a tooltip.
    for (const char *name : {"flag1", "tesuuryoupercent", "tesuuryoukingaku", "flag3",
                             "tesuuryoupercents", "tesuuryoukingakus"}) {
        QVERIFY(!box(name)->hasFrame());
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
        QVERIFY(!box(name)->toolTip().isEmpty());
    }

    const struct
    {
        const char *name;
        QString caption;
        QString tip;
    } buttons[] = {
        {"Command4", u"手数料等設定"_qs, u"委託手数料の設定ができます"_qs},
        {"Command13", u"損益分岐点"_qs, u"損益分岐点の売値を計算します"_qs},
        {"Command1", u"売値計算"_qs, u"期待利益を達成するための売値を計算します"_qs},
        {"Command6", u"損益額計算"_qs, u"損益額を計算します"_qs},
        {"cmdGraph", u"グラフ"_qs, u"売値と損益額の関係をグラフで表示します"_qs},
    };
    // Starts below any real y so the first button passes. Each later button must sit lower than
    // the one before, which makes the listed order the top-to-bottom order.
    int previousTop = -1;
    for (const auto &button : buttons) {
        auto *widget = m_window->findChild<QPushButton *>(QLatin1String(button.name));
        QVERIFY(widget);
        QCOMPARE(widget->text(), button.caption);
        QCOMPARE(widget->toolTip(), button.tip);
        QVERIFY(widget->y() > previousTop); // one column, top to bottom
        previousTop = widget->y();
    }

    // Collects every label's text, so the check below asks only that each caption exists
    // somewhere, not where or in what order.
    QStringList captions;
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        captions.append(label->text());
    for (const QString &caption :
         {u"購入日"_qs, u"通貨"_qs, u"銘柄名"_qs, u"TTSレート　（購入時）"_qs, u"買値(外貨)"_qs,
          u"株数"_qs, u"売値(外貨)"_qs, u"TTBレート　(売却時)"_qs, u"期待利益額(円)"_qs,
          u"買付額(外貨）"_qs, u"売付額(外貨)"_qs, u"委託手数料(外貨)"_qs, u"損益額(円)"_qs})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
}

void tst_gaikokukabu::opensOnTheFirstRecordAsStored()
{
    // The worked example of a new database, not reformatted on opening.
    QCOMPARE(m_window->findChild<QComboBox *>(u"Combo1"_qs)->currentText(), u"米ドル"_qs);
    QCOMPARE(text("tts"), u"110"_qs);
    QCOMPARE(text("kaine"), u"10.5"_qs);
    QCOMPARE(text("kabusuu"), u"100"_qs);
    QCOMPARE(text("urine"), u"12.25"_qs);
    QCOMPARE(text("ttb"), u"108"_qs);
    // Both sides start on kind 1, the fixed commission, which is why the worked example pays 8 on
    // each side.
    QCOMPARE(text("flag1"), u"1"_qs);
    QCOMPARE(text("flag3"), u"1"_qs);

    // Its profit as the example promises.
    FakeDialogs dialogs;
    click("Command6");
    // The figures fit the inputs: 10.5 × 100 = 1,050 bought, 12.25 × 100 = 1,225 sold and 8 + 8 =
    // 16 commission. The profit is (1,225 − 8) × 108 − (1,050 + 8) × 110 = 131,436 − 116,380 =
    // 15,056 yen.
    QCOMPARE(results(), (QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥15,056"_qs}));
    QCOMPARE(Colours::background(box("soneki")), Colours::profitGreen);
}

void tst_gaikokukabu::profitAndLossAsTyped_data()
{
    // Each row gives five inputs in the order typePosition takes them.
    QTest::addColumn<QStringList>("inputs"); // tts, kaine, kabusuu, urine, ttb
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("the worked example is a profit of 15,056 on green")
        << QStringList{u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs}
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥15,056"_qs}
        << Colours::profitGreen;
    QTest::newRow("full-width digits typed with the input method")
        << QStringList{u"１１０"_qs, u"１０．５"_qs, u"１００"_qs, u"１２．２５"_qs, u"１０８"_qs}
        << QStringList{u"1,050.00"_qs, u"1,225.00"_qs, u"16.00"_qs, u"¥15,056"_qs}
        << Colours::profitGreen;
    // (1,016 − 8) × 100 − (1,000 + 8) × 100 = 0. A profit of zero is red, so green appears only
    // above zero.
    QTest::newRow("a profit of exactly 0 shows on red")
        << QStringList{u"100"_qs, u"10"_qs, u"100"_qs, u"10.16"_qs, u"100"_qs}
        << QStringList{u"1,000.00"_qs, u"1,016.00"_qs, u"16.00"_qs, u"¥0"_qs} << Colours::lossRed;
    // With a TTB of 100.0004 the profit is 1,008 × 100.0004 − 100,800 = 0.4032. It shows as ¥0 and
    // is red like an exact zero, not green for the small positive remainder.
    QTest::newRow("a profit that shows as 0 is on red")
        << QStringList{u"100"_qs, u"10"_qs, u"100"_qs, u"10.16"_qs, u"100.0004"_qs}
        << QStringList{u"1,000.00"_qs, u"1,016.00"_qs, u"16.00"_qs, u"¥0"_qs} << Colours::lossRed;
    // 12.34 × 3 = 37.02 shows as 37.00 on the buy side but 37.02 on the sell side, and the profit
    // uses 37: (37.02 − 8) × 100 − (37 + 8) × 100 = −1,598.
    QTest::newRow("only the buy amount is brought to a whole unit")
        << QStringList{u"100"_qs, u"12.34"_qs, u"3"_qs, u"12.34"_qs, u"100"_qs}
        << QStringList{u"37.00"_qs, u"37.02"_qs, u"16.00"_qs, u"-¥1,598"_qs} << Colours::lossRed;
    // Zero is formatted without a leading digit, so the buy amount reads .00. The profit is (100 −
    // 8) × 100 − 8 × 100 = 8,400.
    QTest::newRow("a buy price of 0 shows .00")
        << QStringList{u"100"_qs, u"0"_qs, u"100"_qs, u"1"_qs, u"100"_qs}
        << QStringList{u".00"_qs, u"100.00"_qs, u"16.00"_qs, u"¥8,400"_qs} << Colours::profitGreen;
}

void tst_gaikokukabu::profitAndLossAsTyped()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QColor, colour);
    // Constructed before the clicks; the messages raised after that point are read from it.
    FakeDialogs dialogs;
    // A search's marks first, which the calculation takes away.
    click("Command13");
    type("kitairieki", u"50000"_qs);
    // The kinds are emptied directly rather than through type, so the calculation has to fill them
    // in. The checks at the end see it write 1, 0 and 8 on each side.
    box("flag1")->setText(QString());
    box("flag3")->setText(QString());
    typePosition(inputs.at(0), inputs.at(1), inputs.at(2), inputs.at(3), inputs.at(4));
    click("Command6");

    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(this->results(), results);
    for (const char *name : {"kai", "uri", "yaku"})
        QCOMPARE(Colours::background(box(name)), Colours::resultYellow);
    QCOMPARE(Colours::background(box("soneki")), colour);
    // The expected profit box is emptied by the profit calculation even though the calculation
    // does not use it.
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    // The inputs stay as typed; the empty kinds now say "fixed commission".
    QCOMPARE(text("urine"), inputs.at(3));
    QCOMPARE(side("flag1", "tesuuryoupercent", "tesuuryoukingaku"),
             (QStringList{u"1"_qs, u"0"_qs, u"8"_qs}));
    QCOMPARE(side("flag3", "tesuuryoupercents", "tesuuryoukingakus"),
             (QStringList{u"1"_qs, u"0"_qs, u"8"_qs}));
}

void tst_gaikokukabu::missingOrBadInputComputesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // profitInputs is shared by the three rows that leave a required box empty.
    QTest::newRow("an empty TTS") << u"tts"_qs << QString() << ForeignMessages::profitInputs;
    QTest::newRow("an empty TTB") << u"ttb"_qs << QString() << ForeignMessages::profitInputs;
    QTest::newRow("an empty sell price")
        << u"urine"_qs << QString() << ForeignMessages::profitInputs;
    QTest::newRow("a TTB in words")
        << u"ttb"_qs << u"百八円"_qs << u"TTBレートを数値で入力してください。"_qs;
    QTest::newRow("a full-width price with a letter")
        << u"kaine"_qs << u"１２a"_qs << u"買値を数値で入力してください。"_qs;
    // －５ is a full-width minus and digit. It is read as a number, so the message is about the
    // range and not about the format.
    QTest::newRow("negative shares typed full-width")
        << u"kabusuu"_qs << u"－５"_qs << u"株数に0以上の数値を入力してください。"_qs;
    // With the record's buy price of 10.5, 1,000,000,000 shares make a buy amount of
    // 10,500,000,000, which this row expects to be refused.
    QTest::newRow("a buy amount beyond a long")
        << u"kabusuu"_qs << u"1000000000"_qs << ForeignMessages::buyingAmountOutOfRange;
}

void tst_gaikokukabu::missingOrBadInputComputesNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FakeDialogs dialogs;
    // Emptied so that any write into flag1 would show; an error must leave it empty.
    this->box("flag1")->setText(QString());
    type("kitairieki", u"5000"_qs);
    // qPrintable's buffer lives until the end of this full expression, which is long enough for
    // type to find the box and read it back.
    type(qPrintable(box), text);
    click("Command6");
    QCOMPARE(dialogs.messages, QStringList{message});
    QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
    // QStringList(4) is four empty strings, so no result box may be filled.
    QCOMPARE(results(), QStringList(4));
    QCOMPARE(Colours::background(this->box("soneki")), Colours::resultGrey);
    QCOMPARE(this->text("flag1"), QString());    // nothing written
    QVERIFY(this->text("kitairieki").isEmpty()); // cleared before the check
}

void tst_gaikokukabu::recordReset()
{
    FakeDialogs dialogs;
    type("kaine", u"12500"_qs);
    type("kabusuu", u"1200"_qs);
    // The break-even search runs first, so the window carries search marks and results that the
    // record move must clear.
    click("Command13");
    type("kitairieki", u"3000"_qs);

    // Moving away and back shows the first record again, and the reset checked below happens on
    // that move.
    navigate("Next");
    navigate("Previous");
    // After a reset each result box holds two spaces rather than nothing, unlike the untouched
    // boxes checked in form.
    QCOMPARE(results(), QStringList(4, u"  "_qs));
    for (const char *name : resultNames)
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs); // the caption stays
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    // The inputs of the record now current are reformatted.
    QCOMPARE(text("kaine"), u"12,500.00"_qs);
    QCOMPARE(text("kabusuu"), u"1,200"_qs);
    QCOMPARE(text("tts"), u"110"_qs);
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_gaikokukabu::breakEvenSearch()
{
    FakeDialogs dialogs;
    // The sell price is left empty, because the break-even search finds and writes it.
    typePosition(u"100"_qs, u"10"_qs, u"100"_qs, QString(), u"100"_qs);
    type("kitairieki", u"5000"_qs);
    click("Command13");
    QVERIFY(dialogs.messages.isEmpty());
    // 10.16 is the lowest cent with a profit of at least zero: (1,016 − 8) × 100 − (1,000 + 8) ×
    // 100 = 0, while 10.15 gives −100.
    QCOMPARE(text("urine"), u"10.16"_qs);
    QCOMPARE(results(), (QStringList{u"1,000.00"_qs, u"1,016.00"_qs, u"16.00"_qs, u"¥0"_qs}));
    QCOMPARE(Colours::background(box("soneki")), Colours::lossRed);
    for (const char *name : {"kai", "uri", "yaku"})
        QCOMPARE(Colours::background(box(name)), Colours::resultYellow);
    // Cyan marks a sell price that a search wrote, and Label8 turns red along with it.
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);
    QCOMPARE(Colours::foreground(label8()), Colours::lossRed);
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs);
    QVERIFY(text("kitairieki").isEmpty());

    // A missing input: the message, after the expected profit has been emptied.
    type("ttb", QString());
    type("kitairieki", u"5000"_qs);
    click("Command13");
    // The message appears while urine keeps the price found before, and the expected profit box is
    // already empty.
    QCOMPARE(dialogs.messages, QStringList{ForeignMessages::breakEvenInputs});
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(text("urine"), u"10.16"_qs);
}

void tst_gaikokukabu::targetSearch()
{
    FakeDialogs dialogs;
    typePosition(u"110"_qs, u"10.5"_qs, u"100"_qs, QString(), u"108"_qs);
    type("kitairieki", u"999"_qs);
    click("Command1");
    // A target of 999 is refused, while an edge-case row shows 1,000 accepted.
    QCOMPARE(dialogs.messages, QStringList{ForeignMessages::targetTooSmall});
    QCOMPARE(results(), QStringList(4));

    dialogs.messages.clear();
    type("kitairieki", u"50000"_qs);
    // A share count typed as 100.0 is accepted and written back as 100.
    type("kabusuu", u"100.0"_qs);
    click("Command1");
    QVERIFY(dialogs.messages.isEmpty());
    // 15.49 is the first cent that reaches 50,000: (1,549 − 8) × 108 − (1,050 + 8) × 110 = 50,048,
    // while 15.48 gives 49,940.
    QCOMPARE(text("urine"), u"15.49"_qs);
    QCOMPARE(text("kabusuu"), u"100"_qs);
    QCOMPARE(text("soneki"), u"¥50,048"_qs);
    QCOMPARE(Colours::background(box("soneki")), Colours::profitGreen);
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);
    QCOMPARE(label8()->text(), u"期待利益達成のための売値"_qs);
    QCOMPARE(Colours::foreground(label8()), Colours::lossRed);
    // The profit calculation and the break-even search both empty the expected profit box, but the
    // target search leaves it as typed.
    QCOMPARE(text("kitairieki"), u"50000"_qs);

    // The profit calculation gives the same for the found price and makes the marks plain.
    click("Command6");
    QCOMPARE(text("soneki"), u"¥50,048"_qs);
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    // Label8 keeps the target caption after the profit calculation; only its colour goes back to
    // grey.
    QCOMPARE(label8()->text(), u"期待利益達成のための売値"_qs);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);

    // Zero shares would divide by zero: a message and nothing changed.
    type("kabusuu", u"0"_qs);
    type("kitairieki", u"50000"_qs);
    click("Command1");
    // Zero shares get a message of their own, different from the one the profit calculation gives
    // for negative shares.
    QCOMPARE(dialogs.messages, QStringList{u"株数に0より大きい数値を入力してください。"_qs});
    // urine keeps the price the earlier search found.
    QCOMPARE(text("urine"), u"15.49"_qs);
}

void tst_gaikokukabu::targetSearchWarnsBeforeTheTrials()
{
    WatchingDialogs dialogs;
    // Records the buy amount and the sell price at the moment each message appears.
    dialogs.snapshot = [this] {
        return text("kai") + u'|' + text("urine");
    };
    // 1 × 100,000,001 shares make a buy amount of 100,000,001.00, which the test expects to raise
    // buyingBeyondSchedule as the target search starts.
    typePosition(u"100"_qs, u"1"_qs, u"100000001"_qs, u"5"_qs, u"100"_qs);
    type("kitairieki", u"1000000"_qs);
    click("Command1");
    QCOMPARE(dialogs.messages, QStringList{ForeignMessages::buyingBeyondSchedule});
    // Shown once the buy amount is, before any trial price.
    QCOMPARE(dialogs.shown, QStringList{u"100,000,001.00|5"_qs});
    // After the warning the search goes on and replaces the typed 5.
    QVERIFY(text("urine") != u"5");
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);

    // The break-even search does not warn.
    dialogs.messages.clear();
    // The break-even search raises no warning for the same inputs.
    click("Command13");
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_gaikokukabu::searchEdgeCases_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("inputs");  // tts, kaine, kabusuu, ttb, kitairieki
    QTest::addColumn<QStringList>("results"); // urine, kai, uri, yaku, soneki
    QTest::addColumn<QColor>("colour");

    // One share at 0.01 with 8 charged on each side cannot break even. The search ends at .09,
    // under ten times the buy price (0.10), and the result stays a loss: (0.09 − 8) × 100 − (0 +
    // 8) × 100 = −1,591. The buy amount 0.01 shows as .00.
    QTest::newRow("break-even above ten times the buy price closes in on the high bound")
        << u"Command13"_qs << QStringList{u"100"_qs, u"0.01"_qs, u"1"_qs, u"100"_qs, QString()}
        << QStringList{u".09"_qs, u".00"_qs, u".09"_qs, u"16.00"_qs, u"-¥1,591"_qs}
        << Colours::lossRed;
    // 10.86 gives (1,086 − 8) × 108 − 116,380 = 44, the first profit of at least zero; 10.85 gives
    // −64.
    QTest::newRow("break-even stops at the first profit between 0 and 100")
        << u"Command13"_qs << QStringList{u"110"_qs, u"10.5"_qs, u"100"_qs, u"108"_qs, QString()}
        << QStringList{u"10.86"_qs, u"1,050.00"_qs, u"1,086.00"_qs, u"16.00"_qs, u"¥44"_qs}
        << Colours::profitGreen;
    // At 29.93 the profit is (209.51 − 8) × 100 − (70 + 8) × 100 = 12,351. At 29.92 it is 12,344,
    // one yen short of 12,345.
    QTest::newRow("a target one yen short is lifted by a cent in the 21st trial")
        << u"Command1"_qs << QStringList{u"100"_qs, u"10"_qs, u"7"_qs, u"100"_qs, u"12345"_qs}
        << QStringList{u"29.93"_qs, u"70.00"_qs, u"209.51"_qs, u"16.00"_qs, u"¥12,351"_qs}
        << Colours::profitGreen;
    // 10.03 gives (10,030 − 8) × 100 − 10,008 × 100 = 1,400, while 10.02 gives only 400, below the
    // target.
    QTest::newRow("an expected profit of 1,000 is accepted")
        << u"Command1"_qs << QStringList{u"100"_qs, u"10"_qs, u"1000"_qs, u"100"_qs, u"1000"_qs}
        << QStringList{u"10.03"_qs, u"10,000.00"_qs, u"10,030.00"_qs, u"16.00"_qs, u"¥1,400"_qs}
        << Colours::profitGreen;
}

void tst_gaikokukabu::searchEdgeCases()
{
    QFETCH(QString, button);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QColor, colour);
    FakeDialogs dialogs;
    // urine is set to 1, a price no row expects, so the comparison below shows that the search
    // replaced it.
    typePosition(inputs.at(0), inputs.at(1), inputs.at(2), u"1"_qs, inputs.at(3));
    // The break-even rows type an empty expected profit, which clears the box.
    type("kitairieki", inputs.at(4));
    click(qPrintable(button));
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE((QStringList{text("urine")} + this->results()), results);
    QCOMPARE(Colours::background(box("soneki")), colour);
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);
}

void tst_gaikokukabu::foundPriceIsStoredWithTheRecord()
{
    FakeDialogs dialogs;
    typePosition(u"100"_qs, u"10"_qs, u"100"_qs, u"99"_qs, u"100"_qs);
    // The break-even search writes 10.16 into urine, and the record move then shows what was
    // stored.
    click("Command13");
    navigate("Next");
    navigate("Previous");
    QCOMPARE(text("urine"), u"10.16"_qs);

    // Closed and opened again, the record keeps it.
    delete m_window;
    // The new window is not shown. It reads the same temporary folder, and cleanup deletes it.
    m_window = new gaikokukabu;
    QCOMPARE(text("urine"), u"10.16"_qs);
    QCOMPARE(text("kaine"), u"10.00"_qs); // as the record reset reformatted it
    // Results are not stored with the record, so a new window shows them empty.
    QVERIFY(text("soneki").isEmpty());
}

void tst_gaikokukabu::currencyIsStoredAsTyped()
{
    auto *combo = m_window->findChild<QComboBox *>(u"Combo1"_qs);
    // The static type sends the text straight to the combo box and does not read it back; the
    // check on the next line does that.
    type(combo, u"NZ"_qs);
    QCOMPARE(combo->currentText(), u"NZ"_qs); // nothing completed from the list
    navigate("Next");
    navigate("Previous");
    QCOMPARE(combo->currentText(), u"NZ"_qs);
    // Non-ASCII text goes in as one input-method commit.
    type(combo, u"カナダドル"_qs);
    QCOMPARE(combo->currentText(), u"カナダドル"_qs);
    navigate("Next");
    navigate("Previous");
    QCOMPARE(combo->currentText(), u"カナダドル"_qs);

    // Chosen from the list by the keyboard.
    combo->setEditText(u"米ドル"_qs);
    // Setting the edit text and then index 0 puts both on the first entry, so Down moves to the
    // second entry, ユーロ.
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), u"ユーロ"_qs);
    navigate("Next");
    navigate("Previous");
    QCOMPARE(combo->currentText(), u"ユーロ"_qs);
}

void tst_gaikokukabu::feeSettingsDialog()
{
    FakeDialogs dialogs;
    // A break-even search first leaves the cyan mark on urine, and opening the dialog is checked
    // not to clear it.
    click("Command13");
    QWidget *dialog = openFeeSettings();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"外国株手数料　- 個別銘柄ごと　-"_qs);
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->isWindow());
    QVERIFY(!(dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
    // The search's marks stay: only the domestic window makes them plain here.
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);

    auto *tabs = dialog->findChild<QTabWidget *>(u"SSTab1"_qs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), u"売却時"_qs);
    QCOMPARE(tabs->tabText(1), u"購入時"_qs);
    // Tab 1 is the purchase side and tab 0 the sale side, and the dialog opens on tab 0.
    QCOMPARE(tabs->currentIndex(), 0);
    // Each tab's group is named Frame4 followed by its index in brackets, and both groups carry
    // the same captions.
    for (const QString &frame : {u"Frame4(0)"_qs, u"Frame4(1)"_qs}) {
        QWidget *group = dialog->findChild<QWidget *>(frame);
        QVERIFY(group);
        QStringList captions;
        for (const QLabel *label : group->findChildren<QLabel *>())
            captions.append(label->text());
        for (const QString &caption :
             {u"約定代金"_qs, u"手数料（パーセント）"_qs, u"+"_qs, u"手数料（金額）"_qs,
              u"すべての金額"_qs, u"８米ドル"_qs, u"自由設定"_qs, u"%"_qs, u"外貨"_qs})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
    }
    auto option = [&dialog](const char *name) {
        return dialog->findChild<QRadioButton *>(QLatin1String(name));
    };
    auto dialogBox = [&dialog](const char *name) {
        return dialog->findChild<QLineEdit *>(QLatin1String(name));
    };
    // The four options have no text of their own; their captions are separate labels.
    for (const char *name : {"Option1", "Option2", "Option3", "Option4"})
        QVERIFY(option(name)->text().isEmpty());
    // Options 1 and 3 are the fixed choice on purchase and on sale, checked because the first
    // record has kind 1 on both sides.
    QVERIFY(option("Option1")->isChecked());
    QVERIFY(option("Option3")->isChecked());
    QCOMPARE(dialogBox("percent")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Free setting on the purchase, typed: 0.5 % and 10.
    tabs->setCurrentIndex(1);
    // Option1 and Option2 form one group and Option3 and Option4 another, so checking Option2
    // clears only Option1.
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    QVERIFY(!option("Option1")->isChecked());
    QVERIFY(option("Option3")->isChecked()); // the tabs are independent
    type(dialogBox("percent"), u"0.5"_qs);
    type(dialogBox("kingaku"), u"10"_qs);
    // Free setting on the sale with both boxes empty.
    QTest::mouseClick(option("Option4"), Qt::LeftButton);

    // Pressed again: the same dialog, not filled again.
    click("Command4");
    // A second press reuses the open dialog and keeps its unsaved edits.
    QCOMPARE(visibleTopLevels(u"gaikatesuuryo"_qs), QList<QWidget *>{dialog});
    QCOMPARE(dialogBox("percent")->text(), u"0.5"_qs);

    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    // QTRY_VERIFY retries until its timeout, so the dialog may hide after the click has returned.
    QTRY_VERIFY(visibleTopLevels(u"gaikatesuuryo"_qs).isEmpty());
    // The rate typed as 0.5 percent is stored as the fraction 0.005. The sale side's empty boxes
    // are stored as 0.
    QCOMPARE(side("flag1", "tesuuryoupercent", "tesuuryoukingaku"),
             (QStringList{u"2"_qs, u"0.005"_qs, u"10"_qs}));
    QCOMPARE(side("flag3", "tesuuryoupercents", "tesuuryoukingakus"),
             (QStringList{u"2"_qs, u"0"_qs, u"0"_qs}));

    // Nothing is recomputed at OK; the next calculation uses the settings: a buy amount of
    // 1,050 pays 15.25 (5.25 + 10), the sale nothing.
    QCOMPARE(text("yaku"), u"16.00"_qs);
    // urine is typed again because the break-even search at the start replaced it.
    type("urine", u"12.25"_qs);
    click("Command6");
    // 1,050 × 0.005 + 10 = 15.25 on the purchase and nothing on the sale. yaku shows 15.00, the
    // total brought to a whole unit.
    QCOMPARE(text("yaku"), u"15.00"_qs);

    // Opened again on the record, it shows what was stored.
    dialog = openFeeSettings();
    QVERIFY(dialog);
    // The stored 0.005 comes back as 0.5, because the dialog shows the fraction times 100.
    QVERIFY(option("Option2")->isChecked());
    QCOMPARE(dialogBox("percent")->text(), u"0.5"_qs);
    QCOMPARE(dialogBox("kingaku")->text(), u"10"_qs);
    QVERIFY(option("Option4")->isChecked());
    QCOMPARE(dialogBox("percents")->text(), u"0"_qs);

    // The fixed option leaves the old rate and amount until a calculation replaces them;
    // opened again before that, it shows the fixed option and empty boxes.
    tabs = dialog->findChild<QTabWidget *>(u"SSTab1"_qs);
    tabs->setCurrentIndex(1);
    QTest::mouseClick(option("Option1"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    // The kind goes back to 1, but the rate and amount keep 0.005 and 10.
    QCOMPARE(side("flag1", "tesuuryoupercent", "tesuuryoukingaku"),
             (QStringList{u"1"_qs, u"0.005"_qs, u"10"_qs}));
    dialog = openFeeSettings();
    QVERIFY(option("Option1")->isChecked());
    // With the fixed option stored, the dialog shows the purchase rate box empty, even though the
    // record still holds 0.005.
    QVERIFY(dialogBox("percent")->text().isEmpty());

    // A rate that is not a number is refused and nothing is written.
    dialog->findChild<QTabWidget *>(u"SSTab1"_qs)->setCurrentIndex(1);
    QTest::mouseClick(option("Option2"), Qt::LeftButton);
    type(dialogBox("percent"), u"abc"_qs);
    // The dialog is left on the sale tab before OK, so the check below shows it switching to the
    // purchase tab where the bad rate is.
    dialog->findChild<QTabWidget *>(u"SSTab1"_qs)->setCurrentIndex(0);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    QCOMPARE(dialogs.messages,
             QStringList{u"購入時の自由設定の手数料（パーセント）を数値で入力してください。"_qs});
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QTabWidget *>(u"SSTab1"_qs)->currentIndex(), 1);
    // flag1 is still 1, because the refused OK wrote nothing.
    QCOMPARE(text("flag1"), u"1"_qs);

    // Closed by its close box, the changes are discarded.
    dialog->close();
    QCOMPARE(text("flag1"), u"1"_qs);
}

void tst_gaikokukabu::feeSettingsDialogFollowsTheRecord()
{
    // The first record has the fixed commission on both sides; the second is empty.
    QWidget *dialog = openFeeSettings();
    QVERIFY(dialog);
    auto option = [&dialog](const char *name) {
        return dialog->findChild<QRadioButton *>(QLatin1String(name));
    };
    auto dialogBox = [&dialog](const char *name) {
        return dialog->findChild<QLineEdit *>(QLatin1String(name));
    };
    // These edits are never confirmed with OK.
    QTest::mouseClick(option("Option4"), Qt::LeftButton);
    type(dialogBox("percents"), u"1"_qs);

    // Moving on, the dialog shows the record now current: nothing chosen on either side.
    navigate("Next");
    // The dialog stays open across the record move and is the same widget as before.
    QCOMPARE(visibleTopLevels(u"gaikatesuuryo"_qs), QList<QWidget *>{dialog});
    for (const char *name : {"Option1", "Option2", "Option3", "Option4"})
        QVERIFY2(!option(name)->isChecked(), name);
    // The unconfirmed sale-side edit made on the first record is no longer shown.
    QVERIFY(dialogBox("percents")->text().isEmpty());

    // OK with nothing chosen writes nothing into this record...
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    // QStringList(3) means all three sale-side boxes stay empty.
    QCOMPARE(side("flag3", "tesuuryoupercents", "tesuuryoukingakus"), QStringList(3));
    // ...and the first record keeps its own settings.
    navigate("Previous");
    // The first record still has kind 1 with no rate or amount; the option and rate changed before
    // the move were dropped.
    QCOMPARE(side("flag3", "tesuuryoupercents", "tesuuryoukingakus"),
             (QStringList{u"1"_qs, QString(), QString()}));

    // Free setting chosen for the second record goes into the second record only.
    dialog = openFeeSettings();
    // Moving after the dialog has opened makes it show the second record, as in the move above.
    navigate("Next");
    QTest::mouseClick(option("Option4"), Qt::LeftButton);
    type(dialogBox("percents"), u"1"_qs);
    type(dialogBox("kingakus"), u"20"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    // 1 percent is stored as 0.01.
    QCOMPARE(side("flag3", "tesuuryoupercents", "tesuuryoukingakus"),
             (QStringList{u"2"_qs, u"0.01"_qs, u"20"_qs}));
    navigate("Previous");
    QCOMPARE(text("flag3"), u"1"_qs);
    navigate("Next");
    QCOMPARE(text("flag3"), u"2"_qs);
}

void tst_gaikokukabu::freeSettingsOnBothSides()
{
    // 0.5 % and 10 on both tabs, typed into the dialog.
    QWidget *dialog = openFeeSettings();
    QVERIFY(dialog);
    auto *tabs = dialog->findChild<QTabWidget *>(u"SSTab1"_qs);
    // Tab 0 pairs Option4 with the sale-side boxes, and tab 1 pairs Option2 with the purchase-side
    // ones.
    for (const auto &[tab, option, rate, amount] :
         {std::tuple{0, "Option4", "percents", "kingakus"},
          std::tuple{1, "Option2", "percent", "kingaku"}}) {
        tabs->setCurrentIndex(tab);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(QLatin1String(option)), Qt::LeftButton);
        type(dialog->findChild<QLineEdit *>(QLatin1String(rate)), u"0.5"_qs);
        type(dialog->findChild<QLineEdit *>(QLatin1String(amount)), u"10"_qs);
    }
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);

    // A buy amount of 12,345 pays 71.725 (a single), a sell amount shown as 13,000.50 pays 75
    // on the base 13,000: 147 in all.
    FakeDialogs dialogs;
    // 123.45 × 100 = 12,345 bought and 130.005 × 100 = 13,000.5 sold.
    typePosition(u"110"_qs, u"123.45"_qs, u"100"_qs, u"130.005"_qs, u"108"_qs);
    click("Command6");
    QVERIFY(dialogs.messages.isEmpty());
    // The sale fee of 13,000 × 0.005 + 10 = 75 plus the purchase fee of 71.725 makes 146.725,
    // shown as 147.00. The profit is (13,000.50 − 75) × 108 − (12,345 + 71.725) × 110 = 1,395,954
    // − 1,365,839.75 = 30,114.25, shown as ¥30,114.
    QCOMPARE(results(),
             (QStringList{u"12,345.00"_qs, u"13,000.50"_qs, u"147.00"_qs, u"¥30,114"_qs}));
    // The calculation leaves a free setting as the dialog stored it.
    QCOMPARE(side("flag1", "tesuuryoupercent", "tesuuryoukingaku"),
             (QStringList{u"2"_qs, u"0.005"_qs, u"10"_qs}));
}

void tst_gaikokukabu::aKindOfTwoPointZero()
{
    // The dialog compares numbers; the calculation compares the text with "2".
    box("flag1")->setText(u"2.0"_qs);
    // 0.01 here is a fraction, which the dialog shows as 1 percent.
    box("tesuuryoupercent")->setText(u"0.01"_qs);
    box("tesuuryoukingaku")->setText(u"3"_qs);
    QWidget *dialog = openFeeSettings();
    QVERIFY(dialog);
    // The dialog reads 2.0 as kind 2 and so shows the free option.
    QVERIFY(dialog->findChild<QRadioButton *>(u"Option2"_qs)->isChecked());
    QCOMPARE(dialog->findChild<QLineEdit *>(u"percent"_qs)->text(), u"1"_qs);
    dialog->close();

    FakeDialogs dialogs;
    click("Command6");
    // The calculation does not take 2.0 as 2. It charges the fixed 8 on each side and writes kind
    // 1, rate 0 and amount 8 over the record's values.
    QCOMPARE(text("yaku"), u"16.00"_qs);
    QCOMPARE(side("flag1", "tesuuryoupercent", "tesuuryoukingaku"),
             (QStringList{u"1"_qs, u"0"_qs, u"8"_qs}));
}

void tst_gaikokukabu::feeSettingsDialogClosesWithTheWindow()
{
    // QPointer turns null when the dialog is deleted, so the checks below can tell a hidden dialog
    // from a deleted one.
    QPointer<QWidget> dialog = openFeeSettings();
    QVERIFY(dialog && dialog->isVisible());
    m_window->close();
    // Closing the window either hides the dialog or deletes it.
    QVERIFY(!dialog || !dialog->isVisible());
    delete m_window;
    m_window = nullptr;
    // Deleting the window deletes the dialog along with it.
    QVERIFY(!dialog);
    m_window = new gaikokukabu; // for cleanup
}

// 取引履歴 hands a foreign holding over with its price worked back into the currency at the TTS
// of its latest purchase: the window takes it on a record that held nothing, TTS and all, and
// keeps the record it was on.
void tst_gaikokukabu::aHoldingStartsARecordOfItsOwn()
{
    FakeDialogs dialogs;
    auto *records = m_window->findChild<RecordNavigator *>(u"Data1"_qs);
    // The new database opens on record 0, the worked example.
    QCOMPARE(records->currentIndex(), 0);
    // startRecord reports success. Its fields, in order, are name, buy price, shares, TTS,
    // purchase date and currency, as the checks below show.
    QVERIFY(m_window->startRecord({u"アップル"_qs, u"150.5"_qs, u"20"_qs, u"148.25"_qs,
                                   QDate(2025, 4, 1), u"USドル"_qs}));
    // The holding goes on record 1, which held nothing, and the window now shows that record.
    QCOMPARE(records->currentIndex(), 1);
    QCOMPARE(m_window->findChild<QPlainTextEdit *>(u"meigaramei"_qs)->toPlainText(),
             u"アップル"_qs);
    // The price comes back with two decimals, so 150.5 shows as 150.50.
    QCOMPARE(text("kaine"), u"150.50"_qs);
    QCOMPARE(text("kabusuu"), u"20"_qs);
    QCOMPARE(text("tts"), u"148.25"_qs);
    // 購入日 is the holding's latest purchase; the ledger's USドル is the box's 米ドル.
    QCOMPARE(m_window->findChild<DatePicker *>(u"DTPicker2"_qs)->date(), QDate(2025, 4, 1));
    QCOMPARE(m_window->findChild<QComboBox *>(u"Combo1"_qs)->currentText(), u"米ドル"_qs);

    // The worked example stays as it was; the holding is stored on its own record.
    navigate("First");
    // Record 0 keeps the worked example's TTS of 110.
    QCOMPARE(text("tts"), u"110"_qs);
    navigate("Next");
    QCOMPARE(text("kaine"), u"150.50"_qs);
    QCOMPARE(text("tts"), u"148.25"_qs);
    QVERIFY(dialogs.messages.isEmpty());
}

// QTEST_MAIN supplies main with the QApplication that the widgets need.
QTEST_MAIN(tst_gaikokukabu)
#include "tst_gaikokukabu.moc"
