/*
 * Drives the rule-set entries of the main window's option menu and checks how the choice is saved
 * and reaches every calculator window. init builds a fresh frmMain for each test on an INI
 * settings file in a temporary program folder, and cleanup closes the calculators and then tears
 * the window down. restart rebuilds the window on the same file, so a test can check what was
 * saved. open triggers a menu action by object name and returns the visible top-level window with
 * the given object name. Entries are reached by index, 0 to 2, in the order checked by
 * menuOfRadioEntries.
 */
#include "app/frmmain.h"
#include "app/mainmenubar.h"
#include "fakeclock.h"
#include "rules/rulesetchoice.h"
#include "store/programfolder.h"
#include "support/fakedialogs.h"
#include "widgets/colours.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The rule-set choice of the main window: ｵﾌﾟｼｮﾝ(&T) → 計算ルール, kept in the settings store,
// shown by every calculator window, whose results it blanks when it changes.
class tst_RuleSetMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuOfRadioEntries();
    void theChoiceSurvivesARestart();
    void everyWindowShowsTheChoiceAndBlanksItsResults_data();
    void everyWindowShowsTheChoiceAndBlanksItsResults();
    void domesticWindowCalculatesUnderTheRulesInForce();
    void foreignWindowsShowWhatOnlyTodaysRulesHave();

private:
    void restart();
    // The index follows the menu order 1999年以前の制度, 現行制度, 現行制度・NISA.
    QAction *entry(int index) const { return m_main->menus()->mnuRuleSetEntries[index]; }
    QWidget *open(const QString &entryName, const QString &window);

    // Holds settings.ini and serves as the program folder for the whole run.
    QTemporaryDir m_folder;
    // Held by pointer so that init and restart can open the file afresh. m_main is always reset
    // first, so the window never outlives the store it was built on.
    std::unique_ptr<QSettings> m_settings;
    // The same clock is shared by every frmMain built here, including the one built by restart.
    FakeClock m_clock;
    // Its messages list is checked to be empty after a calculation.
    FakeDialogs m_dialogs;
    std::unique_ptr<frmMain> m_main;
};

void tst_RuleSetMenu::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Set once, before any window exists, so whatever the windows keep in the program folder lands
    // in the temporary folder.
    ProgramFolder::setPath(m_folder.path());
}

void tst_RuleSetMenu::init()
{
    m_settings
        = std::make_unique<QSettings>(m_folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    // The file is shared by all tests, so clearing it starts each test on the default rules
    // whatever an earlier test chose.
    m_settings->clear();
    m_main = std::make_unique<frmMain>(*m_settings, m_clock);
    m_main->load();
    m_main->show();
}

void tst_RuleSetMenu::cleanup()
{
    // Calculator windows are top-level windows, not children of m_main, so they are closed here
    // before the main window goes.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != m_main.get() && window->isVisible())
            window->close();
    }
    // Lets the events queued by those closes run while the main window still exists.
    QCoreApplication::processEvents();
    m_main.reset();
    m_settings.reset();
}

// Unlike init, nothing is cleared and nothing is shown, so the rebuilt window reads back what the
// old one saved.
void tst_RuleSetMenu::restart()
{
    m_main.reset();
    m_settings
        = std::make_unique<QSettings>(m_folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    m_main = std::make_unique<frmMain>(*m_settings, m_clock);
    m_main->load();
}

QWidget *tst_RuleSetMenu::open(const QString &entryName, const QString &window)
{
    // Triggering the action opens or shows the window. The first visible top-level widget with
    // that object name is returned, or nullptr for the caller's QVERIFY.
    m_main->menus()->action(entryName)->trigger();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window && w->isVisible())
            return w;
    }
    return nullptr;
}

void tst_RuleSetMenu::menuOfRadioEntries()
{
    const MainMenuBar *menus = m_main->menus();
    QCOMPARE(menus->mnuOption->title(), u"ｵﾌﾟｼｮﾝ(&T)"_qs);
    QCOMPARE(menus->mnuOption->actions(), QList<QAction *>{menus->mnuRuleSet->menuAction()});
    QCOMPARE(menus->mnuRuleSet->title(), u"計算ルール"_qs);
    QStringList captions;
    for (QAction *action : menus->mnuRuleSet->actions()) {
        QVERIFY(action->isCheckable());
        QCOMPARE(action->actionGroup(), menus->ruleSetGroup);
        captions.append(action->text());
    }
    // The entry indexes used throughout rely on this order.
    QCOMPARE(captions, (QStringList{u"1999年以前の制度"_qs, u"現行制度"_qs, u"現行制度・NISA"_qs}));
    QVERIFY(menus->ruleSetGroup->isExclusive());
    // The rules of the program's time are the default.
    QVERIFY(entry(0)->isChecked());
    // Entry 0 corresponds to RuleSet::Described.
    QCOMPARE(m_main->ruleSets()->rules(), RuleSet::Described);

    // Because the group is exclusive, checking entry 2 unchecks entry 0, and the window's rules
    // follow at once.
    entry(2)->trigger();
    QVERIFY(entry(2)->isChecked());
    QVERIFY(!entry(0)->isChecked());
    QCOMPARE(m_main->ruleSets()->rules(), RuleSet::CurrentNisa);
}

void tst_RuleSetMenu::theChoiceSurvivesARestart()
{
    entry(1)->trigger();
    // The choice is written to Settings/RuleSet when it is triggered, before any restart.
    QCOMPARE(m_settings->value(u"Settings/RuleSet"_qs).toString(), u"Current"_qs);
    restart();
    QCOMPARE(m_main->ruleSets()->rules(), RuleSet::Current);
    QVERIFY(entry(1)->isChecked());
    QVERIFY(!entry(0)->isChecked());

    // Returning to entry 0 is saved too, so the default is not only what an empty store gives.
    entry(0)->trigger();
    restart();
    QCOMPARE(m_main->ruleSets()->rules(), RuleSet::Described);
    QVERIFY(entry(0)->isChecked());
}

void tst_RuleSetMenu::everyWindowShowsTheChoiceAndBlanksItsResults_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("results");
    // Each row names the menu action, the window's object name, its calculate button and the
    // QLineEdit boxes that button fills.
    QTest::newRow("国内株") << u"mnuKabuj"_qs << u"kokunaikabu"_qs << u"Command6"_qs
                            << QStringList{u"kai"_qs,   u"uri"_qs,     u"yaku"_qs,  u"shouhizei"_qs,
                                           u"yuuka"_qs, u"capital"_qs, u"soneki"_qs};
    QTest::newRow("外国株") << u"mnuKabug"_qs << u"gaikokukabu"_qs << u"Command6"_qs
                            << QStringList{u"kai"_qs, u"uri"_qs, u"yaku"_qs, u"soneki"_qs};
    QTest::newRow("国内定期預金") << u"mnuTekij"_qs << u"kokunaiteiki"_qs << u"Command8"_qs
                                  << QStringList{u"risokugaku"_qs, u"gensenrisokugaku"_qs};
    QTest::newRow("外貨預金") << u"mnuYoking"_qs << u"gaikayokin"_qs << u"Command3"_qs
                              << QStringList{u"ganpon"_qs, u"risokugaku"_qs, u"gensenrisokugaku"_qs,
                                             u"goukei"_qs, u"tedorigaku"_qs, u"soneki"_qs};
}

void tst_RuleSetMenu::everyWindowShowsTheChoiceAndBlanksItsResults()
{
    QFETCH(QString, entryName);
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QStringList, results);

    QWidget *calculator = open(entryName, window);
    QVERIFY(calculator);
    auto *line = calculator->findChild<QLabel *>(u"lblRuleSet"_qs);
    QVERIFY(line);
    QVERIFY(line->isVisible());
    // The store was cleared in init, so a new window shows the default rules.
    QCOMPARE(line->text(), u"計算ルール：1999年以前の制度"_qs);

    // The worked example of the first record gives results.
    QTest::mouseClick(calculator->findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(m_dialogs.messages.isEmpty());
    for (const QString &name : results) {
        auto *box = calculator->findChild<QLineEdit *>(name);
        QVERIFY2(!box->text().trimmed().isEmpty(), qPrintable(name));
    }

    // A switch blanks each result to two spaces on the grey background rather than leaving an old
    // figure.
    entry(1)->trigger();
    QCOMPARE(line->text(), u"計算ルール：現行制度"_qs);
    for (const QString &name : results) {
        auto *box = calculator->findChild<QLineEdit *>(name);
        QCOMPARE(box->text(), u"  "_qs);
        QCOMPARE(Colours::background(box), Colours::resultGrey);
    }
    // Deposits cannot be held in NISA: a deposit window says they are taxed as under 現行制度.
    const bool deposit = window == u"kokunaiteiki"_qs || window == u"gaikayokin"_qs;
    const QString nisaLine = deposit
                                 ? u"計算ルール：現行制度・NISA（預金は現行制度と同じく課税されます）"_qs
                                 : u"計算ルール：現行制度・NISA"_qs;
    entry(2)->trigger();
    QCOMPARE(line->text(), nisaLine);

    // A window opened while today's rules hold shows them from the start.
    calculator->close();
    QCoreApplication::processEvents();
    // The window is opened again while NISA is chosen, so its line must show NISA from the start
    // rather than the default.
    calculator = open(entryName, window);
    QVERIFY(calculator);
    QCOMPARE(calculator->findChild<QLabel *>(u"lblRuleSet"_qs)->text(), nisaLine);
}

void tst_RuleSetMenu::domesticWindowCalculatesUnderTheRulesInForce()
{
    // The first record: 1,000 x 1,000 sold at 1,200, both sides on the schedule, withheld.
    QWidget *calculator = open(u"mnuKabuj"_qs, u"kokunaikabu"_qs);
    QVERIFY(calculator);
    auto text = [calculator](const char *name) {
        return calculator->findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    auto *profitButton = calculator->findChild<QPushButton *>(u"Command6"_qs);
    QTest::mouseClick(profitButton, Qt::LeftButton);
    // This figure comes from the default rules, before any switch.
    QCOMPARE(text("soneki"), u"¥160,160"_qs);

    entry(1)->trigger();
    // The switch blanked the results, so the button is clicked again to compute under 現行制度.
    QTest::mouseClick(profitButton, Qt::LeftButton);
    QCOMPARE(text("shouhizei"), u"¥2,480"_qs);
    QCOMPARE(text("yuuka"), u"¥0"_qs);
    // This is the sum of the two parts in the tooltip: 26,452 + 8,636 = 35,088.
    QCOMPARE(text("capital"), u"¥35,088"_qs);
    QCOMPARE(text("soneki"), u"¥137,632"_qs);
    // The tax's two parts: 172,720 x 0.15315 = 26,452.07 and 172,720 x 0.05 = 8,636.
    QCOMPARE(calculator->findChild<QLineEdit *>(u"capital"_qs)->toolTip(),
             u"所得税・復興特別所得税 ¥26,452 / 住民税 ¥8,636"_qs);

    // The break-even search runs on the same rules: a found price is marked, then a switch
    // leaves the price but not its mark.
    QTest::mouseClick(calculator->findChild<QPushButton *>(u"Command13"_qs), Qt::LeftButton);
    auto *urine = calculator->findChild<QLineEdit *>(u"urine"_qs);
    // Cyan marks a price the search found.
    QCOMPARE(Colours::background(urine), Colours::computedPriceCyan);
    const QString found = urine->text();
    // Switching to NISA keeps the found price but drops its cyan, greys Label8 and blanks the
    // result.
    entry(2)->trigger();
    QCOMPARE(urine->text(), found);
    QCOMPARE(Colours::background(urine), Colours::white);
    QCOMPARE(Colours::foreground(calculator->findChild<QLabel *>(u"Label8"_qs)),
             Colours::resultGrey);
    QCOMPARE(text("soneki"), u"  "_qs);

    // Under NISA a purchase above the yearly quota of 2,400,000 yen is still computed as NISA,
    // with a note: 1,000 x 3,000 = 3,000,000.
    auto *quota = calculator->findChild<QLabel *>(u"lblNisaQuota"_qs);
    QTest::mouseClick(profitButton, Qt::LeftButton);
    // The record's own purchase, 1,000 x 1,000 = 1,000,000, is within the 2,400,000 quota, so
    // there is no note.
    QVERIFY(!quota->isVisible());
    auto *shares = calculator->findChild<QLineEdit *>(u"kabusuu"_qs);
    shares->setFocus();
    // Selecting all first makes the typed 3000 replace the share count instead of adding to it.
    shares->selectAll();
    QTest::keyClicks(shares, u"3000"_qs);
    QTest::mouseClick(profitButton, Qt::LeftButton);
    QCOMPARE(text("kai"), u"¥3,000,000"_qs);
    // Under NISA there is no capital tax, even above the quota.
    QCOMPARE(text("capital"), u"¥0"_qs);
    QVERIFY(quota->isVisible());
    QVERIFY(quota->text().contains(u"成長投資枠"_qs));
}

void tst_RuleSetMenu::foreignWindowsShowWhatOnlyTodaysRulesHave()
{
    QWidget *stock = open(u"mnuKabug"_qs, u"gaikokukabu"_qs);
    QWidget *deposit = open(u"mnuYoking"_qs, u"gaikayokin"_qs);
    QVERIFY(stock && deposit);
    auto *capital = stock->findChild<QLineEdit *>(u"capital"_qs);
    auto *note = deposit->findChild<QLabel *>(u"lblExchangeGain"_qs);
    // Under the default rules the foreign stock's capital tax box and the deposit's exchange-gain
    // note are hidden.
    QVERIFY(!capital->isVisible());
    QVERIFY(!note->isVisible());

    entry(1)->trigger();
    QVERIFY(capital->isVisible());
    QCOMPARE(stock->findChild<QLabel *>(u"lblCapital"_qs)->text(), u"キャピタルゲイン課税(円)"_qs);
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(u"雑所得"_qs));

    // The first record: 10.5 x 100 sold at 12.25, TTS 110, TTB 108, fixed commissions.
    QTest::mouseClick(stock->findChild<QPushButton *>(u"Command6"_qs), Qt::LeftButton);
    // A gain of 15,056 yen: 15,056 x 0.15315 = 2,305.83 -> 2,305 and 15,056 x 0.05 = 752.8
    // -> 752.
    QCOMPARE(capital->text(), u"¥3,057"_qs);
    // The two truncated parts add up to the ¥3,057 shown: 2,305 + 752.
    QCOMPARE(capital->toolTip(), u"所得税・復興特別所得税 ¥2,305 / 住民税 ¥752"_qs);
    // Yellow marks a computed result.
    QCOMPARE(Colours::background(capital), Colours::resultYellow);
    QCOMPARE(stock->findChild<QLineEdit *>(u"soneki"_qs)->text(), u"¥11,999"_qs);

    // Deposits cannot be held in NISA: the deposit window says how it taxes them there.
    auto *depositRules = deposit->findChild<QLabel *>(u"lblRuleSet"_qs);
    QCOMPARE(depositRules->text(), u"計算ルール：現行制度"_qs);
    entry(2)->trigger();
    QCOMPARE(depositRules->text(),
             u"計算ルール：現行制度・NISA（預金は現行制度と同じく課税されます）"_qs);
    QCOMPARE(stock->findChild<QLabel *>(u"lblRuleSet"_qs)->text(), u"計算ルール：現行制度・NISA"_qs);
    // Under NISA there is no tax split to show, so the tooltip is empty.
    QVERIFY(capital->toolTip().isEmpty());

    entry(0)->trigger();
    // Going back to the default rules hides both again in the open windows.
    QVERIFY(!capital->isVisible());
    QVERIFY(!note->isVisible());
}

QTEST_MAIN(tst_RuleSetMenu)
#include "tst_rulesetmenu.moc"
