/*
 * Drives the domestic-stock window through Qt Test as a user would: each test function gets a new
 * window over a new temporary program folder, fills its boxes by object name, clicks its buttons
 * and navigator, then checks box texts, colours, captions and the messages collected by a
 * FakeDialogs object made in the test. WatchingDialogs also records what chosen boxes held when
 * each message appeared, which is how the tests check whether a message comes before or after the
 * results are written. The helpers in the test class all look widgets up by object name, so a
 * renamed widget fails the test.
 */
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/kokunaikabu.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "support/fakedialogs.h"
#include "support/typing.h"
#include "widgets/colours.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The seven result boxes, in the order results() returns them; comparisons with QStringList(7)
// rely on there being exactly seven.
const char *const resultNames[] = {"kai", "uri", "yaku", "shouhizei", "yuuka", "capital", "soneki"};

// Records each message together with what the window showed at that moment.
class WatchingDialogs : public FakeDialogs
{
public:
    // Set by a test to a lambda that reads the boxes it cares about; left empty, an empty string
    // is recorded, so shown keeps one entry per message.
    std::function<QString()> snapshot;
    QStringList shown;

    // Calls the base first so messages and titles are still recorded, then appends the snapshot;
    // entry i of shown belongs to entry i of messages.
    void message(QWidget *parent, const QString &text, const QString &title) override
    {
        FakeDialogs::message(parent, text, title);
        shown.append(snapshot ? snapshot() : QString());
    }
};

} // namespace

// One window and one temporary folder per test function, made in init and destroyed in cleanup;
// tests that delete the window themselves must leave m_window null or pointing at a live window.
class tst_kokunaikabu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void opensOnTheFirstRecord();
    void profitAndLoss_data();
    void profitAndLoss();
    void amountsBeyondTheScheduleAreReportedInTheirPlaces();
    void missingOrBadInputComputesNothing_data();
    void missingOrBadInputComputesNothing();
    void typedInputs_data();
    void typedInputs();
    void zeroSharesHaveNoSearchResult_data();
    void zeroSharesHaveNoSearchResult();
    void tabRunsThroughInputsThenButtons();
    void settingFieldsSayWhatTheyHold();
    void breakEvenSearch();
    void targetSearch();
    void searchShowsTheSellingMessageAfterItsTrial();
    void profitCalculationReproducesASearch();
    void recordReset();
    void foundPriceIsStoredWithTheRecord();
    void feeSettingsDialog();
    void feeSettingsDialogClosesWithTheWindow();
    void menuOpensOneWindowAndReformats();

private:
    kokunaikabu *window() const { return m_window; }
    // qFatal stops the whole run on a wrong name rather than letting a test dereference null.
    QLineEdit *box(const char *name) const
    {
        auto *found = m_window->findChild<QLineEdit *>(QLatin1String(name));
        if (!found)
            qFatal("no box %s", name);
        return found;
    }
    QString text(const char *name) const { return box(name)->text(); }
    void setText(const char *name, const QString &text) const { box(name)->setText(text); }
    void click(const char *name) const
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    // The record navigator is found as Data1 and its tool buttons by their names, such as Next,
    // Previous and Last.
    void navigate(const char *button) const
    {
        auto *navigator = m_window->findChild<RecordNavigator *>(u"Data1"_qs);
        QTest::mouseClick(navigator->findChild<QToolButton *>(QLatin1String(button)),
                          Qt::LeftButton);
    }
    // The caption over the selling price: it reads 損益分岐点売値 or 期待利益達成のための売値 depending on the last
    // search, and its colour marks whether a search result is on show.
    QLabel *label8() const { return m_window->findChild<QLabel *>(u"Label8"_qs); }
    // Returns the seven result texts in resultNames order; a list of seven empty strings means
    // nothing was computed.
    QStringList results() const
    {
        QStringList list;
        for (const char *name : resultNames)
            list.append(text(name));
        return list;
    }
    void setPosition(const QString &kaine, const QString &kabusuu, const QString &urine) const
    {
        setText("kaine", kaine);
        setText("kabusuu", kabusuu);
        setText("urine", urine);
    }

    // Owned here; ProgramFolder points at it during each test, so whatever the window stores
    // disappears when it is reset.
    std::unique_ptr<QTemporaryDir> m_folder;
    kokunaikabu *m_window = nullptr;
};

// The folder is set before the window is constructed so that the window starts from a new
// database, whose first record is the worked example checked in opensOnTheFirstRecord.
void tst_kokunaikabu::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ProgramFolder::setPath(m_folder->path());
    m_window = new kokunaikabu;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The window is deleted while the program folder still points at the temporary folder; only then
// is the path cleared and the folder removed.
void tst_kokunaikabu::cleanup()
{
    delete m_window;
    m_window = nullptr;
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

void tst_kokunaikabu::form()
{
    QCOMPARE(window()->windowTitle(), u"国内株"_qs);
    QCOMPARE(window()->objectName(), u"kokunaikabu"_qs);
    QVERIFY(window()->isWindow());

    for (const char *name : {"kaine", "kabusuu", "urine", "kitairieki"})
        QCOMPARE(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QVERIFY(window()->findChild<DatePicker *>(u"DTPicker2"_qs));
    QVERIFY(window()->findChild<QPlainTextEdit *>(u"meigaramei"_qs));
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);

    for (const char *name : resultNames) {
        QVERIFY(!box(name)->hasFrame());
        QCOMPARE(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
        QVERIFY(text(name).isEmpty());
    }
    for (const char *name : {"flag1", "tesuuryoupercent", "tesuuryoukingaku", "flag3",
                             "tesuuryoupercents", "tesuuryoukingakus", "flag2", "torihikizei"}) {
        QVERIFY(!box(name)->hasFrame());
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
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
    // Starts at -1 so the first button passes; each later button must sit strictly lower, which
    // fixes the column order to that of the table.
    int previousTop = -1;
    for (const auto &button : buttons) {
        auto *widget = window()->findChild<QPushButton *>(QLatin1String(button.name));
        QVERIFY(widget);
        QCOMPARE(widget->text(), button.caption);
        QCOMPARE(widget->toolTip(), button.tip);
        QVERIFY(widget->y() > previousTop); // one column, top to bottom
        previousTop = widget->y();
    }

    // Every label's text is collected and only membership is checked, so the order and any extra
    // labels do not matter.
    QStringList captions;
    for (const QLabel *label : window()->findChildren<QLabel *>())
        captions.append(label->text());
    for (const QString &caption :
         {u"購入日"_qs, u"銘柄名"_qs, u"買値"_qs, u"株数"_qs, u"売値"_qs, u"期待利益額"_qs,
          u"買付額"_qs, u"売付額"_qs, u"委託手数料"_qs, u"消費税"_qs, u"有価証券取引税"_qs,
          u"キャピタルゲイン課税"_qs, u"損益額"_qs})
        QVERIFY2(captions.contains(caption), qPrintable(caption));
}

void tst_kokunaikabu::opensOnTheFirstRecord()
{
    // The worked example of a new database, as stored: not reformatted on opening.
    QCOMPARE(text("kaine"), u"1000"_qs);
    QCOMPARE(text("kabusuu"), u"1000"_qs);
    QCOMPARE(text("urine"), u"1200"_qs);
    QCOMPARE(text("flag1"), u"1"_qs);
    QCOMPARE(text("flag2"), u"1"_qs);
    QCOMPARE(text("flag3"), u"1"_qs);
    QCOMPARE(text("torihikizei"), u"0.001"_qs);
}

// Buying 1,000 shares at 1,000 makes kai ¥1,000,000 in every row; flag2After shows that an empty
// or unknown capital-gains choice is written back as 1.
void tst_kokunaikabu::profitAndLoss_data()
{
    QTest::addColumn<QString>("urine");
    QTest::addColumn<QString>("flag2");
    QTest::addColumn<QString>("soneki");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("capital");
    QTest::addColumn<QString>("flag2After");

    QTest::newRow("a profit of 160,160 shows on green")
        << u"1200"_qs << u"1"_qs << u"¥160,160"_qs << Colours::profitGreen << u"¥12,600"_qs
        << u"1"_qs;
    QTest::newRow("declared separately the profit is 172,760")
        << u"1200"_qs << u"2"_qs << u"¥172,760"_qs << Colours::profitGreen << u"¥0"_qs << u"2"_qs;
    QTest::newRow("selling at the buying price loses 35,650 on red")
        << u"1000"_qs << u"1"_qs << u"-¥35,650"_qs << Colours::lossRed << u"¥10,500"_qs << u"1"_qs;
    QTest::newRow("an empty capital-gains choice becomes withheld")
        << u"1200"_qs << QString() << u"¥160,160"_qs << Colours::profitGreen << u"¥12,600"_qs
        << u"1"_qs;
    QTest::newRow("another capital-gains choice becomes withheld")
        << u"1200"_qs << u"3"_qs << u"¥160,160"_qs << Colours::profitGreen << u"¥12,600"_qs
        << u"1"_qs;
}

void tst_kokunaikabu::profitAndLoss()
{
    QFETCH(QString, urine);
    QFETCH(QString, flag2);
    QFETCH(QString, soneki);
    QFETCH(QColor, colour);
    QFETCH(QString, capital);
    QFETCH(QString, flag2After);
    FakeDialogs dialogs;
    setPosition(u"1000"_qs, u"1000"_qs, urine);
    setText("flag2", flag2);
    setText("kitairieki", u"50000"_qs);
    click("Command6");

    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(text("soneki"), soneki);
    QCOMPARE(Colours::background(box("soneki")), colour);
    QCOMPARE(text("capital"), capital);
    QCOMPARE(text("flag2"), flag2After);
    QCOMPARE(text("kai"), u"¥1,000,000"_qs);
    for (const char *name : {"kai", "uri", "yaku", "shouhizei", "yuuka", "capital"})
        QCOMPARE(Colours::background(box(name)), Colours::resultYellow);
    // The profit calculation clears the expected-profit box.
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(text("urine"), urine); // the inputs are not reformatted
}

void tst_kokunaikabu::amountsBeyondTheScheduleAreReportedInTheirPlaces()
{
    WatchingDialogs dialogs;
    // The two texts are joined with a bar, so a snapshot of "|" means both boxes were still empty.
    dialogs.snapshot = [this] {
        return text("kai") + u'|' + text("soneki");
    };
    setPosition(u"150000"_qs, u"1000"_qs, u"150000"_qs);
    click("Command6");
    // The buying message before any result, the selling message after all of them.
    QCOMPARE(dialogs.messages, (QStringList{DomesticMessages::buyingBeyondSchedule,
                                            DomesticMessages::sellingBeyondSchedule}));
    QCOMPARE(dialogs.titles, (QStringList{u"Kanelogica"_qs, u"Kanelogica"_qs}));
    // The first message appeared before kai or soneki was written.
    QCOMPARE(dialogs.shown.at(0), u"|"_qs);
    QCOMPARE(dialogs.shown.at(1), text("kai") + u'|' + text("soneki"));
    // Both commissions are the minimum, and the side's setting fields keep the last tier.
    QCOMPARE(text("yaku"), u"¥5,000"_qs);
    QCOMPARE(text("tesuuryoupercent"), QString());

    // The profit-and-loss of a buying amount of 150,000,000 and a smaller sale.
    dialogs.messages.clear();
    setText("urine", u"90000"_qs);
    click("Command6");
    // Only the buying message now, since the selling amount of 90,000,000 stays within the
    // schedule.
    QCOMPARE(dialogs.messages, QStringList{DomesticMessages::buyingBeyondSchedule});
    // 2,500 + 90,000,000 x 0.00225 + 160,000 = 2,500 + 362,500.
    QCOMPARE(text("yaku"), u"¥365,000"_qs);
    // The selling side's rate field holds the rate of the tier used.
    QCOMPARE(text("tesuuryoupercents"), u"0.00225"_qs);
}

void tst_kokunaikabu::missingOrBadInputComputesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("an empty buying price")
        << u"kaine"_qs << QString() << DomesticMessages::profitInputs;
    QTest::newRow("an empty selling price")
        << u"urine"_qs << QString() << DomesticMessages::profitInputs;
    QTest::newRow("shares in words")
        << u"kabusuu"_qs << u"千株"_qs << u"株数を数値で入力してください。"_qs;
    QTest::newRow("a transaction tax rate that is not a number")
        << u"torihikizei"_qs << u"abc"_qs
        << u"手数料等設定の有価証券取引税を数値で入力してください。"_qs;
    QTest::newRow("a transaction tax rate below zero stored by an older dialog")
        << u"torihikizei"_qs << u"-5"_qs
        << u"手数料等設定の有価証券取引税に0以上の数値を入力してください。"_qs;
    // With the record's 1,000 shares, 1e7 makes a buying amount of 1e10.
    QTest::newRow("a buying amount beyond a long")
        << u"kaine"_qs << u"1e7"_qs << DomesticMessages::buyingAmountOutOfRange;
}

void tst_kokunaikabu::missingOrBadInputComputesNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FakeDialogs dialogs;
    // The flags and expected profit are set to odd values to show that a failed check leaves flag2
    // and flag3 as they were yet still clears kitairieki.
    setText(qPrintable(box), text);
    setText("flag2", QString());
    setText("flag3", u"x"_qs);
    setText("kitairieki", u"5000"_qs);
    click("Command6");
    QCOMPARE(dialogs.messages, QStringList{message});
    QCOMPARE(results(), QStringList(7));
    QCOMPARE(Colours::background(this->box("soneki")), Colours::resultGrey);
    QCOMPARE(this->text("flag2"), QString());
    QCOMPARE(this->text("flag3"), u"x"_qs);
    QVERIFY(this->text("kitairieki").isEmpty()); // cleared before the check
}

// outcome holds either a profit, recognised by its leading yen sign, or the one message expected.
void tst_kokunaikabu::typedInputs_data()
{
    QTest::addColumn<QString>("kaine");
    QTest::addColumn<QString>("kabusuu");
    QTest::addColumn<QString>("urine");
    QTest::addColumn<QString>("outcome"); // the profit, or the message

    QTest::newRow("full-width digits as an input method types them")
        << u"１０００"_qs << u"１，０００"_qs << u"￥１，２００"_qs << u"¥160,160"_qs;
    QTest::newRow("full-width digits with a full-width point")
        << u"１０００．０"_qs << u"1000"_qs << u"1200"_qs << u"¥160,160"_qs;
    QTest::newRow("full-width digits followed by a letter")
        << u"1000"_qs << u"1000"_qs << u"１２a"_qs << u"売値を数値で入力してください。"_qs;
    QTest::newRow("shares below zero")
        << u"1000"_qs << u"-5"_qs << u"1200"_qs << u"株数に0以上の数値を入力してください。"_qs;
    QTest::newRow("shares below zero with a full-width minus")
        << u"1000"_qs << u"－５"_qs << u"1200"_qs << u"株数に0以上の数値を入力してください。"_qs;
    QTest::newRow("a buying price below zero")
        << u"-1000"_qs << u"1000"_qs << u"1200"_qs << u"買値に0以上の数値を入力してください。"_qs;
    // 300 nines make a number far beyond any amount the checks accept.
    QTest::newRow("a buying price of 300 nines")
        << QString(300, u'9') << u"1000"_qs << u"1200"_qs
        << u"買値に1,000兆より小さい数値を入力してください。"_qs;
}

// Typing::typeOver enters the text through key events, unlike setText, so full-width characters
// arrive as typed.
void tst_kokunaikabu::typedInputs()
{
    QFETCH(QString, kaine);
    QFETCH(QString, kabusuu);
    QFETCH(QString, urine);
    QFETCH(QString, outcome);
    FakeDialogs dialogs;
    Typing::typeOver(box("kaine"), kaine);
    Typing::typeOver(box("kabusuu"), kabusuu);
    Typing::typeOver(box("urine"), urine);
    click("Command6");

    // The yen sign at the start picks the branch: a profit means no message, anything else is the
    // one message.
    if (outcome.startsWith(u'¥')) {
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(text("soneki"), outcome);
    } else {
        QCOMPARE(dialogs.messages, QStringList{outcome});
        QCOMPARE(results(), QStringList(7)); // nothing computed
    }
    // The inputs keep what was typed.
    QCOMPARE((QStringList{text("kaine"), text("kabusuu"), text("urine")}),
             (QStringList{kaine, kabusuu, urine}));
    QCOMPARE(text("flag2"), u"1"_qs);
    QCOMPARE(text("torihikizei"), u"0.001"_qs);
}

void tst_kokunaikabu::zeroSharesHaveNoSearchResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shares");

    QTest::newRow("break-even with 0 shares") << u"Command13"_qs << u"0"_qs;
    QTest::newRow("break-even with 0 shares typed full-width") << u"Command13"_qs << u"０"_qs;
    QTest::newRow("target price with 0 shares") << u"Command1"_qs << u"0"_qs;
}

// A zero share count stops both searches before any trial: urine keeps 1200 and stays white, and
// the caption keeps its grey.
void tst_kokunaikabu::zeroSharesHaveNoSearchResult()
{
    QFETCH(QString, button);
    QFETCH(QString, shares);
    FakeDialogs dialogs;
    Typing::typeOver(box("kabusuu"), shares);
    setText("kitairieki", u"50000"_qs);
    click(qPrintable(button));

    QCOMPARE(dialogs.messages, QStringList{u"株数に0より大きい数値を入力してください。"_qs});
    QCOMPARE(results(), QStringList(7));
    QCOMPARE(text("urine"), u"1200"_qs);
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    QCOMPARE(text("torihikizei"), u"0.001"_qs);
}

void tst_kokunaikabu::tabRunsThroughInputsThenButtons()
{
    FakeDialogs dialogs;
    // The window must be active before setFocus and Tab presses move the focus.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    // The results are filled first so their cursor positions can be checked below.
    click("Command6");
    QCOMPARE(text("soneki"), u"¥160,160"_qs);

    // From 売値 through the expected profit to the buttons: 5 presses to 損益額計算, one more
    // to グラフ.
    box("urine")->setFocus(Qt::TabFocusReason);
    // Each name is checked before the Tab press that follows it, so the last press leaves
    // cmdGraph.
    const QStringList order{u"urine"_qs,    u"kitairieki"_qs, u"Command4"_qs, u"Command13"_qs,
                            u"Command1"_qs, u"Command6"_qs,   u"cmdGraph"_qs};
    for (const QString &name : order) {
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        Typing::pressTab();
    }

    // The results take no Tab focus, stay selectable by mouse, and show the start of their
    // text.
    for (const char *name : resultNames) {
        QCOMPARE(box(name)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(box(name)->cursorPosition(), 0);
    }
}

// The settings boxes are hidden and take no focus; they hold the record's values for the fee
// dialog and the calculations.
void tst_kokunaikabu::settingFieldsSayWhatTheyHold()
{
    const QList<std::pair<const char *, QString>> tips{
        {"flag1", u"購入時の委託手数料の種類（1: 手数料表、2: 自由設定）"_qs},
        {"tesuuryoupercent", u"購入時の委託手数料の率（約定代金に対する割合。0.005 は 0.5%）"_qs},
        {"tesuuryoukingaku", u"購入時の委託手数料の金額（円）"_qs},
        {"flag3", u"売却時の委託手数料の種類（1: 手数料表、2: 自由設定）"_qs},
        {"tesuuryoupercents", u"売却時の委託手数料の率（約定代金に対する割合。0.005 は 0.5%）"_qs},
        {"tesuuryoukingakus", u"売却時の委託手数料の金額（円）"_qs},
        {"flag2", u"キャピタルゲイン課税（1: 源泉分離課税、2: 申告分離課税）"_qs},
        {"torihikizei", u"有価証券取引税の率（売付額に対する割合。0.001 は 0.1%）"_qs},
    };
    for (const auto &[name, tip] : tips) {
        QCOMPARE(box(name)->toolTip(), tip);
        QCOMPARE(box(name)->focusPolicy(), Qt::NoFocus);
        QVERIFY(box(name)->isHidden()); // the fee dialog shows them
    }
}

void tst_kokunaikabu::breakEvenSearch()
{
    FakeDialogs dialogs;
    setPosition(u"100"_qs, u"2000"_qs, u"1"_qs);
    setText("kitairieki", u"50000"_qs);
    // The typed rate of 0.005 is replaced by 0.001 once the search runs, as the check at the end
    // of this block shows.
    setText("torihikizei", u"0.005"_qs);
    click("Command13");
    QVERIFY(dialogs.messages.isEmpty());
    // The search writes the found price formatted, while the buying price it did not touch keeps
    // its typed text.
    QCOMPARE(text("urine"), u"¥104"_qs);
    QCOMPARE(text("kabusuu"), u"2,000"_qs);
    QCOMPARE(text("kaine"), u"100"_qs);
    QCOMPARE(text("soneki"), u"¥358"_qs);
    QCOMPARE(Colours::background(box("soneki")), Colours::profitGreen);
    for (const char *name : {"kai", "uri", "yaku", "shouhizei", "yuuka", "capital"})
        QCOMPARE(Colours::background(box(name)), Colours::resultYellow);
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);
    QCOMPARE(Colours::foreground(label8()), Colours::lossRed);
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs);
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(text("torihikizei"), u"0.001"_qs);

    // The search that ends after 21 trials.
    setPosition(u"2500"_qs, u"2000"_qs, QString());
    click("Command13");
    QCOMPARE(text("urine"), u"¥2,581"_qs);
    QCOMPARE(text("soneki"), u"¥1,696"_qs);
    QCOMPARE(Colours::background(box("soneki")), Colours::profitGreen);
}

void tst_kokunaikabu::targetSearch()
{
    FakeDialogs dialogs;
    setPosition(u"3000"_qs, u"2000"_qs, u"1"_qs);
    setText("kitairieki", u"999"_qs);
    // An expected profit of 999 is refused before any trial: the price and the results stay as
    // they were.
    click("Command1");
    QCOMPARE(dialogs.messages, QStringList{DomesticMessages::targetTooSmall});
    QCOMPARE(text("urine"), u"1"_qs);
    QCOMPARE(results(), QStringList(7));

    dialogs.messages.clear();
    setText("kitairieki", u"50000"_qs);
    click("Command1");
    QVERIFY(dialogs.messages.isEmpty());
    // The found price gives 50,064, the first result at or above the expected 50,000.
    QCOMPARE(text("urine"), u"¥3,119"_qs);
    QCOMPARE(text("soneki"), u"¥50,064"_qs);
    // Unlike the profit calculation, the target search keeps the expected profit.
    QCOMPARE(text("kitairieki"), u"50000"_qs);
    QCOMPARE(label8()->text(), u"期待利益達成のための売値"_qs);
    QCOMPARE(Colours::foreground(label8()), Colours::lossRed);
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);

    // Zero shares cannot spread the expected profit.
    dialogs.messages.clear();
    setText("kabusuu", u"0"_qs);
    click("Command1");
    QCOMPARE(dialogs.messages, QStringList{u"株数に0より大きい数値を入力してください。"_qs});
    QCOMPARE(text("urine"), u"¥3,119"_qs);
}

void tst_kokunaikabu::searchShowsTheSellingMessageAfterItsTrial()
{
    WatchingDialogs dialogs;
    // Records the price box and the selling amount at the moment of the message.
    dialogs.snapshot = [this] {
        return text("urine") + u'|' + text("uri");
    };
    setPosition(u"20000"_qs, u"1000"_qs, QString());
    click("Command13");
    QCOMPARE(dialogs.messages, QStringList{DomesticMessages::sellingBeyondSchedule});
    // The message came while a trial price of 110000 stood unformatted in urine: 110,000 x 1,000
    // shares = ¥110,000,000, beyond the schedule.
    QCOMPARE(dialogs.shown, QStringList{u"110000|¥110,000,000"_qs});
    // The search went on after the message, so the price finally shown is a different one.
    QVERIFY(text("urine") != u"¥110,000"_qs);
    QCOMPARE(Colours::background(box("urine")), Colours::computedPriceCyan);

    // A buying amount beyond the schedule is reported once, with the amount shown.
    dialogs.messages.clear();
    dialogs.shown.clear();
    dialogs.snapshot = [this] {
        return text("kai");
    };
    setPosition(u"200000"_qs, u"1000"_qs, QString());
    click("Command13");
    QCOMPARE(dialogs.messages.first(), DomesticMessages::buyingBeyondSchedule);
    QCOMPARE(dialogs.shown.first(), u"¥200,000,000"_qs);
    // Many trials use the same buying amount, yet its message appears only once.
    QCOMPARE(dialogs.messages.count(DomesticMessages::buyingBeyondSchedule), 1);
}

void tst_kokunaikabu::profitCalculationReproducesASearch()
{
    FakeDialogs dialogs;
    setPosition(u"3000"_qs, u"2000"_qs, QString());
    setText("kitairieki", u"50000"_qs);
    // A tax rate of 0.003 is set to show that the search replaces it with 0.001, so the profit
    // calculation that follows runs on the same inputs as the search's last trial.
    setText("torihikizei", u"0.003"_qs);
    click("Command1");
    const QStringList found = results();
    QCOMPARE(text("torihikizei"), u"0.001"_qs);

    click("Command6");
    QCOMPARE(results(), found);
    QCOMPARE(Colours::background(box("soneki")), Colours::profitGreen);
    // The profit calculation drops the search's colours from the price and caption but leaves the
    // caption's text.
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    QCOMPARE(label8()->text(), u"期待利益達成のための売値"_qs); // the caption stays
    QVERIFY(text("kitairieki").isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_kokunaikabu::recordReset()
{
    FakeDialogs dialogs;
    click("Command13");
    setText("kitairieki", u"5000"_qs);
    navigate("Next");
    navigate("Previous");

    // After moving away and back the results hold two spaces each, not empty text.
    QCOMPARE(results(), QStringList(7, u"  "_qs));
    for (const char *name : resultNames)
        QCOMPARE(Colours::background(box(name)), Colours::resultGrey);
    QVERIFY(text("kitairieki").isEmpty());
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);
    QCOMPARE(label8()->text(), u"損益分岐点売値"_qs);
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    // The first record again, its inputs reformatted, the price the search found stored.
    QCOMPARE(text("kaine"), u"¥1,000"_qs);
    QCOMPARE(text("kabusuu"), u"1,000"_qs);
    QVERIFY(text("urine").startsWith(u'¥'));

    // An empty record stays empty.
    navigate("Last");
    QCOMPARE(text("kaine"), QString());
    QCOMPARE(results(), QStringList(7, u"  "_qs));
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_kokunaikabu::foundPriceIsStoredWithTheRecord()
{
    FakeDialogs dialogs;
    setPosition(u"100"_qs, u"2000"_qs, QString());
    click("Command13");
    navigate("Next");
    QCOMPARE(text("urine"), QString());
    navigate("Previous");
    QCOMPARE(text("urine"), u"¥104"_qs);
    QCOMPARE(text("kabusuu"), u"2,000"_qs);
    QCOMPARE(text("kaine"), u"¥100"_qs);
    QCOMPARE(text("torihikizei"), u"0.001"_qs);

    // Closed and opened again: the results are not stored, the inputs are.
    delete m_window;
    m_window = new kokunaikabu;
    m_window->show();
    QCOMPARE(text("urine"), u"¥104"_qs);
    QCOMPARE(results(), QStringList(7));
}

void tst_kokunaikabu::feeSettingsDialog()
{
    FakeDialogs dialogs;
    click("Command13");
    click("Command4");
    QCOMPARE(Colours::background(box("urine")), Colours::white);
    QCOMPARE(Colours::foreground(label8()), Colours::resultGrey);

    // Collects visible top-level widgets named kokunaitesuuryo, so a second open copy would show
    // up as a size of 2.
    auto findDialog = [] {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"kokunaitesuuryo" && widget->isVisible())
                found.append(widget);
        }
        return found;
    };
    QCOMPARE(findDialog().size(), 1);
    QWidget *dialog = findDialog().first();
    QVERIFY(!dialog->isModal());
    auto *percent = dialog->findChild<QLineEdit *>(u"percent"_qs);
    auto *option2 = dialog->findChild<QRadioButton *>(u"Option2"_qs);
    QVERIFY(dialog->findChild<QRadioButton *>(u"Option1"_qs)->isChecked());

    // Pressed again: the same dialog, not loaded again.
    option2->setChecked(true);
    percent->setText(u"0.5"_qs);
    dialog->findChild<QLineEdit *>(u"kingaku"_qs)->setText(u"1000"_qs);
    // Changing the record's flag while the dialog is open does not reload the dialog.
    setText("flag1", u"1"_qs);
    click("Command4");
    QCOMPARE(findDialog(), QList<QWidget *>{dialog});
    QVERIFY(option2->isChecked());
    QCOMPARE(percent->text(), u"0.5"_qs);

    // Moving to another record loads that record's settings into the open dialog, so what
    // was chosen for the first record never lands in the second.
    navigate("Next");
    QCOMPARE(findDialog(), QList<QWidget *>{dialog});
    QVERIFY(!option2->isChecked());
    QVERIFY(!dialog->findChild<QRadioButton *>(u"Option1"_qs)->isChecked());
    QVERIFY(percent->text().isEmpty());

    // OK writes into the record current in the window, which stores it.
    QTest::mouseClick(option2, Qt::LeftButton);
    QTest::keyClicks(percent, u"0.5"_qs);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"kingaku"_qs), u"1000"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    QTRY_VERIFY(findDialog().isEmpty());
    QCOMPARE(text("flag1"), u"2"_qs);
    QCOMPARE(text("tesuuryoupercent"), u"0.005"_qs);
    QCOMPARE(text("tesuuryoukingaku"), u"1000"_qs);

    // A buying amount of 1,000,000 then pays 6,000 on the buying side.
    setPosition(u"1000"_qs, u"1000"_qs, u"1000"_qs);
    setText("flag3", u"1"_qs);
    setText("torihikizei", u"0"_qs);
    setText("flag2", u"2"_qs);
    click("Command6");
    // The buying commission of 6,000 is 1,000,000 x 0.005 plus the fixed 1,000.
    QCOMPARE(text("yaku"), u"¥17,500"_qs); // 6,000 + 11,500

    navigate("Previous");
    navigate("Next");
    QCOMPARE(text("flag1"), u"2"_qs);
    QCOMPARE(text("tesuuryoupercent"), u"0.005"_qs);

    // Opened again it loads the record's settings.
    click("Command4");
    QTRY_COMPARE(findDialog().size(), 1);
    QCOMPARE(findDialog().first()->findChild<QLineEdit *>(u"percent"_qs)->text(), u"0.5"_qs);
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_kokunaikabu::feeSettingsDialogClosesWithTheWindow()
{
    click("Command4");
    // QPointer becomes null once the dialog is destroyed, which is how its lifetime is checked
    // without touching a deleted object.
    QPointer<QWidget> dialog;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"kokunaitesuuryo")
            dialog = widget;
    }
    QVERIFY(dialog && dialog->isVisible());
    window()->close();
    // Closing the window hides the dialog; deleting the window destroys it.
    QVERIFY(!dialog || !dialog->isVisible());
    delete m_window;
    m_window = nullptr;
    QVERIFY(!dialog);
    m_window = new kokunaikabu; // for cleanup
}

void tst_kokunaikabu::menuOpensOneWindowAndReformats()
{
    delete m_window;
    m_window = nullptr;

    // The menu path makes a window that deletes itself on close and formats its inputs at once.
    QPointer<kokunaikabu> first = kokunaikabu::showFromMenu();
    QVERIFY(first && first->isVisible());
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    m_window = first;
    QCOMPARE(text("kaine"), u"¥1,000"_qs);
    QCOMPARE(text("kabusuu"), u"1,000"_qs);
    QCOMPARE(text("urine"), u"¥1,200"_qs);

    setText("urine", u"1300.5"_qs);
    setText("kabusuu", u"1000"_qs);
    // A second menu choice returns the open window and reformats its inputs: 1300.5 becomes
    // ¥1,301, rounding the half up.
    QCOMPARE(kokunaikabu::showFromMenu(), first.data());
    QCOMPARE(text("urine"), u"¥1,301"_qs);
    QCOMPARE(text("kabusuu"), u"1,000"_qs);

    // Closing unloads it and keeps what was typed; the next choice loads the first record again.
    navigate("Next");
    setText("kaine", u"777"_qs);
    first->close();
    // QTRY waits because the close-time deletion happens later in the event loop.
    QTRY_VERIFY(!first);
    m_window = kokunaikabu::showFromMenu();
    QVERIFY(m_window != nullptr);
    QCOMPARE(m_window->findChild<RecordNavigator *>(u"Data1"_qs)->currentIndex(), 0);
    QCOMPARE(text("urine"), u"¥1,301"_qs);
    navigate("Next");
    QCOMPARE(text("kaine"), u"¥777"_qs);
    // Turned off so that a close during cleanup's delete does not schedule a second deletion of
    // the same window.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// QTEST_MAIN builds a QApplication, which shown widgets and top-level lookups require.
QTEST_MAIN(tst_kokunaikabu)
#include "tst_kokunaikabu.moc"
