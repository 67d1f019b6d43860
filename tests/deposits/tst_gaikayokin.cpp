#include "deposits/gaikayokin.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "support/fakedialogs.h"
#include "support/typing.h"
#include "widgets/colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The foreign-currency deposit window as the user meets it: opened from the menu on a fresh
// database in a temporary program folder, whose first record of `gaikayokin` holds a million
// yen in US dollars at TTS 125, 4 % for 12 months, simple interest, TTB 123.
class tst_gaikayokin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuShowsFirstRecordWithPrincipalAsCurrency();
    void menuAgainBringsTheSameWindowAndReformats();
    void controlsStandAsDesigned();
    void computesThroughTheWindow_data();
    void computesThroughTheWindow();
    void theCurrencyChangesNothing();
    void badInputShowsMessageAndWritesNothing_data();
    void badInputShowsMessageAndWritesNothing();
    void typedPeriodIsUsedAndStoredAsTyped_data();
    void typedPeriodIsUsedAndStoredAsTyped();
    void fullWidthDigitsAreReadAndKeptAsTyped();
    void tabRunsThroughInputsThenButtons();
    void recordResetClearsResultsAndLeavesInputs();

private:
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
    void press(const char *navigatorButton) const
    {
        box<RecordNavigator>("Data1")
            ->findChild<QAbstractButton *>(QLatin1String(navigatorButton))
            ->click();
    }
    void calculate() const { box<QAbstractButton>("Command3")->click(); }
    QStringList resultTexts() const;
    void closeWindow();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeDialogs> m_dialogs;
    QPointer<gaikayokin> m_window;
};

namespace {

QString yen(const QString &digits)
{
    return QChar(0x00A5) + digits;
}

const char *const resultNames[]
    = {"ganpon", "risokugaku", "gensenrisokugaku", "goukei", "tedorigaku", "soneki"};

} // namespace

void tst_gaikayokin::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    ProgramFolder::setPath(m_folder->path());
    m_dialogs = std::make_unique<FakeDialogs>();
    m_window = gaikayokin::showFromMenu();
    QVERIFY(m_window);
}

void tst_gaikayokin::cleanup()
{
    closeWindow();
    m_dialogs.reset();
    ProgramFolder::setPath(QString());
    m_folder.reset();
}

void tst_gaikayokin::closeWindow()
{
    if (!m_window)
        return;
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
}

QStringList tst_gaikayokin::resultTexts() const
{
    QStringList texts;
    for (const char *name : resultNames)
        texts.append(line(name)->text());
    return texts;
}

void tst_gaikayokin::menuShowsFirstRecordWithPrincipalAsCurrency()
{
    QCOMPARE(m_window->objectName(), u"gaikayokin"_qs);
    QCOMPARE(m_window->windowTitle(), u"外貨預金"_qs);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isWindow());
    QCOMPARE(combo("Combo1")->currentText(), u"米ドル"_qs);
    QCOMPARE(line("gankin")->text(), yen(u"1,000,000"_qs));
    QCOMPARE(line("tts")->text(), u"125"_qs); // only the principal is reformatted
    QCOMPARE(line("riritsu")->text(), u"4"_qs);
    QCOMPARE(combo("yonyukikan")->currentText(), u"12"_qs);
    QCOMPARE(combo("fukurikikan")->currentText(), u"0"_qs);
    QCOMPARE(line("ttb")->text(), u"123"_qs);
    // The record reset does not run on opening: the results are empty, not the marker.
    for (const char *result : resultNames) {
        QCOMPARE(line(result)->text(), QString());
        QCOMPARE(Colours::background(line(result)), Colours::resultGrey);
    }
    const QPoint screenCentre = m_window->screen()->availableGeometry().center();
    QVERIFY2((m_window->frameGeometry().center() - screenCentre).manhattanLength() <= 4,
             "the window opens in the middle of the screen");
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_gaikayokin::menuAgainBringsTheSameWindowAndReformats()
{
    line("gankin")->setText(u"2500000"_qs);
    line("tts")->setText(u"1250"_qs);
    QCOMPARE(gaikayokin::showFromMenu(), m_window.data());
    QCOMPARE(line("gankin")->text(), yen(u"2,500,000"_qs));
    QCOMPARE(line("tts")->text(), u"1250"_qs);

    // Closing unloads the window; the next opening shows the first record again, as stored.
    calculate();
    press("Next");
    closeWindow();
    m_window = gaikayokin::showFromMenu();
    QCOMPARE(line("gankin")->text(), yen(u"2,500,000"_qs));
    QCOMPARE(line("tts")->text(), u"1250"_qs);
    QCOMPARE(line("soneki")->text(), QString());
}

void tst_gaikayokin::controlsStandAsDesigned()
{
    auto *inputs = box<QGroupBox>("Frame7");
    auto *results = box<QGroupBox>("Frame8");
    QCOMPARE(inputs->title(), u"入力項目"_qs);
    QCOMPARE(results->title(), u"損益シミュレーション"_qs);
    QVERIFY(inputs->geometry().right() < results->geometry().left());

    // Each control under the one before it in its frame, with its label beside it.
    const QList<std::pair<const char *, QString>> rows{
        {"meisyo", u"名称"_qs},
        {"DTPicker1", u"預入日"_qs},
        {"Combo1", u"預金通貨"_qs},
        {"gankin", u"元金（円）"_qs},
        {"tts", u"TTSレート　（預入時）"_qs},
        {"riritsu", u"利率（%）"_qs},
        {"yonyukikan", u"預入期間(月)"_qs},
        {"fukurikikan", u"複利期間(月)"_qs},
        {"ttb", u"TTBレート　(満期時)"_qs},
        {"ganpon", u"元本（外貨建て）"_qs},
        {"risokugaku", u"利息額（外貨建て）"_qs},
        {"gensenrisokugaku", u"源泉後利息額（外貨建て）"_qs},
        {"goukei", u"合計（外貨建て）"_qs},
        {"tedorigaku", u"手取額(円)"_qs},
        {"soneki", u"実質損益(円)"_qs}};
    int lastTop = -1;
    QWidget *lastParent = nullptr;
    const auto labels = m_window->findChildren<QLabel *>();
    for (const auto &[name, caption] : rows) {
        QWidget *control = box(name);
        if (control->parentWidget() != lastParent)
            lastTop = -1;
        lastParent = control->parentWidget();
        QVERIFY2(control->y() > lastTop, name);
        lastTop = control->y();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel *l) { return l->buddy() == control; });
        QVERIFY2(label != labels.end(), name);
        QCOMPARE((*label)->text(), caption);
        QVERIFY((*label)->x() < control->x());
    }
    QVERIFY(box("ttb")->parentWidget() == inputs);
    QVERIFY(box("soneki")->parentWidget() == results);
    auto *note = box<QLabel>("Label1");
    QCOMPARE(note->text(), u"（ゼロなら単利計算となります）"_qs);
    QVERIFY(note->y() > box("fukurikikan")->y());
    QVERIFY(note->y() < box("ttb")->y());

    QCOMPARE(line("meisyo")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    for (const char *name : {"gankin", "tts", "riritsu", "ttb"})
        QCOMPARE(line(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (const char *name : resultNames) {
        QCOMPARE(line(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(!line(name)->hasFrame());
    }
    auto listOf = [](QComboBox *combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    };
    QVERIFY(combo("Combo1")->isEditable());
    QCOMPARE(listOf(combo("Combo1")),
             (QStringList{u"米ドル"_qs, u"ユーロ"_qs, u"豪ドル"_qs, u"NZドル"_qs, u"SPドル"_qs,
                          u"HKドル"_qs, u"スイスフラン"_qs}));
    for (const char *name : {"yonyukikan", "fukurikikan"}) {
        QVERIFY(combo(name)->isEditable());
        QCOMPARE(listOf(combo(name)),
                 (QStringList{u"1"_qs, u"3"_qs, u"6"_qs, u"12"_qs, u"24"_qs, u"36"_qs}));
    }

    auto *button = box<QAbstractButton>("Command3");
    QCOMPARE(button->text(), u"計算"_qs);
    QVERIFY(button->geometry().top() > results->geometry().bottom());
    auto *navigator = box("Data1");
    QVERIFY(navigator->geometry().top() > button->geometry().bottom());
    QVERIFY(navigator->geometry().left() > inputs->geometry().right());
    QVERIFY(m_window->maximumSize().width() > m_window->width()); // resizable
}

void tst_gaikayokin::computesThroughTheWindow_data()
{
    // Inputs: gankin, tts, riritsu, yonyukikan, fukurikikan, ttb.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("profit");

    QTest::newRow("the first record as opened: simple interest")
        << QStringList{yen(u"1,000,000"_qs), u"125"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"123"_qs}
        << QStringList{u"8,000.00"_qs, u"320.00"_qs,         u"256.00"_qs,
                       u"8,256.00"_qs, yen(u"1,015,488"_qs), yen(u"15,488"_qs)}
        << true;
    QTest::newRow("compounded every six months")
        << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs}
        << QStringList{u"8,000.00"_qs, u"323.20"_qs,         u"258.56"_qs,
                       u"8,258.56"_qs, yen(u"1,015,803"_qs), yen(u"15,803"_qs)}
        << true;
    QTest::newRow("a principal below one unit")
        << QStringList{u"60"_qs, u"120"_qs, u"4"_qs, u"12"_qs, u"0"_qs, u"120"_qs}
        << QStringList{u".50"_qs, u".02"_qs, u".02"_qs, u".52"_qs, yen(u"62"_qs), yen(u"2"_qs)}
        << true;
    QTest::newRow("a TTB that gives back the principal")
        << QStringList{u"1000000"_qs, u"100"_qs, u"0"_qs, u"12"_qs, u"0"_qs, u"100"_qs}
        << QStringList{u"10,000.00"_qs,      u".00"_qs,   u".00"_qs, u"10,000.00"_qs,
                       yen(u"1,000,000"_qs), yen(u"0"_qs)}
        << false;
    QTest::newRow("a loss") << QStringList{u"1000000"_qs, u"125"_qs, u"4"_qs,
                                           u"6"_qs,       u"12"_qs,  u"123"_qs}
                            << QStringList{u"8,000.00"_qs,     u"158.43"_qs,
                                           u"126.74"_qs,       u"8,126.75"_qs,
                                           yen(u"999,590"_qs), u"-"_qs + yen(u"410"_qs)}
                            << false;
}

void tst_gaikayokin::computesThroughTheWindow()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(bool, profit);

    line("gankin")->setText(inputs[0]);
    line("tts")->setText(inputs[1]);
    line("riritsu")->setText(inputs[2]);
    combo("yonyukikan")->setEditText(inputs[3]);
    combo("fukurikikan")->lineEdit()->clear();
    QTest::keyClicks(combo("fukurikikan")->lineEdit(), inputs[4]);
    line("ttb")->setText(inputs[5]);
    calculate();

    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(resultTexts(), results);
    for (const char *name : {"ganpon", "risokugaku", "gensenrisokugaku", "goukei", "tedorigaku"})
        QCOMPARE(Colours::background(line(name)), Colours::resultYellow);
    QCOMPARE(Colours::background(line("soneki")), profit ? Colours::profitGreen : Colours::lossRed);
    QCOMPARE(line("gankin")->text(), inputs[0]); // the computation changes no input
}

void tst_gaikayokin::theCurrencyChangesNothing()
{
    calculate();
    const QStringList dollars = resultTexts();
    combo("Combo1")->setEditText(u"スイスフラン"_qs);
    calculate();
    QCOMPARE(resultTexts(), dollars);
    combo("Combo1")->setEditText(QString());
    calculate();
    QCOMPARE(resultTexts(), dollars);
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_gaikayokin::badInputShowsMessageAndWritesNothing_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString required
        = u"元金(円)、TTSレート、利率、預入期間、TTBレートを入力してください。"_qs;
    QTest::newRow("an empty principal") << u"gankin"_qs << QString() << required;
    QTest::newRow("an empty TTS") << u"tts"_qs << QString() << required;
    QTest::newRow("an empty rate") << u"riritsu"_qs << QString() << required;
    QTest::newRow("an empty deposit period") << u"yonyukikan"_qs << QString() << required;
    QTest::newRow("an empty TTB") << u"ttb"_qs << QString() << required;
    QTest::newRow("an empty compounding period")
        << u"fukurikikan"_qs << QString() << u"複利期間を入力してください。"_qs;
    QTest::newRow("a zero compounding period written as 00")
        << u"fukurikikan"_qs << u"00"_qs
        << u"複利期間は単利なら0、複利なら0より大きい数値を入力してください。"_qs;
    QTest::newRow("a TTS of zero")
        << u"tts"_qs << u"0"_qs << u"TTSレートに0より大きい数値を入力してください。"_qs;
    QTest::newRow("a TTS below zero in full-width")
        << u"tts"_qs << u"－５"_qs << u"TTSレートに0より大きい数値を入力してください。"_qs;
    QTest::newRow("a TTB that is not a number")
        << u"ttb"_qs << u"百二十三"_qs << u"TTBレートを数値で入力してください。"_qs;
    QTest::newRow("a principal of abc")
        << u"gankin"_qs << u"abc"_qs << u"元金(円)を数値で入力してください。"_qs;
    QTest::newRow("full-width digits followed by a letter")
        << u"riritsu"_qs << u"１２a"_qs << u"利率を数値で入力してください。"_qs;
    QTest::newRow("a TTB of 300 nines")
        << u"ttb"_qs << QString(300, u'9')
        << u"TTBレートに1,000兆より小さい数値を入力してください。"_qs;
}

void tst_gaikayokin::badInputShowsMessageAndWritesNothing()
{
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QString, message);

    calculate();
    const QStringList before = resultTexts();
    QCOMPARE(before.last(), yen(u"15,488"_qs));
    Typing::typeOver(box(boxName.toLatin1().constData()), text);
    calculate();

    QCOMPARE(m_dialogs->messages, QStringList{message});
    QCOMPARE(m_dialogs->titles, QStringList{u"Kanelogica"_qs});
    QCOMPARE(resultTexts(), before);
    QCOMPARE(Colours::background(line("soneki")), Colours::profitGreen);

    // The record keeps what was typed, and nothing else.
    press("Next");
    press("Previous");
    QCOMPARE(Typing::editOf(box(boxName.toLatin1().constData()))->text(), text);
}

void tst_gaikayokin::typedPeriodIsUsedAndStoredAsTyped_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("leaveByTab"); // otherwise by clicking 計算 right away
    QTest::addColumn<QString>("risokugaku");
    QTest::addColumn<QString>("tedorigaku");

    // The first record: 1,000,000 yen at TTS 125 and 4 %, TTB 123; for 2 months simple, or
    // 12 months compounded every 2 months.
    QTest::newRow("a deposit period of 2, left by Tab")
        << u"yonyukikan"_qs << true << u"53.33"_qs << yen(u"989,247"_qs);
    QTest::newRow("a deposit period of 2, then 計算")
        << u"yonyukikan"_qs << false << u"53.33"_qs << yen(u"989,247"_qs);
    QTest::newRow("a compounding period of 2, left by Tab")
        << u"fukurikikan"_qs << true << u"325.38"_qs << yen(u"1,016,017"_qs);
    QTest::newRow("a compounding period of 2, then 計算")
        << u"fukurikikan"_qs << false << u"325.38"_qs << yen(u"1,016,017"_qs);
}

void tst_gaikayokin::typedPeriodIsUsedAndStoredAsTyped()
{
    QFETCH(QString, boxName);
    QFETCH(bool, leaveByTab);
    QFETCH(QString, risokugaku);
    QFETCH(QString, tedorigaku);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QComboBox *period = combo(boxName.toLatin1().constData());
    Typing::typeOver(period, u"2"_qs);
    if (leaveByTab) {
        Typing::pressTab();
        QVERIFY(!period->lineEdit()->hasFocus());
    }
    QCOMPARE(period->currentText(), u"2"_qs);
    QTest::mouseClick(box<QAbstractButton>("Command3"), Qt::LeftButton);
    QCOMPARE(period->currentText(), u"2"_qs);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(line("risokugaku")->text(), risokugaku);
    QCOMPARE(line("tedorigaku")->text(), tedorigaku);

    press("Next");
    press("Previous");
    QCOMPARE(period->currentText(), u"2"_qs);
    closeWindow();
    m_window = gaikayokin::showFromMenu();
    QCOMPARE(combo(boxName.toLatin1().constData())->currentText(), u"2"_qs);
}

void tst_gaikayokin::fullWidthDigitsAreReadAndKeptAsTyped()
{
    Typing::typeOver(box("gankin"), u"￥１，０００，０００"_qs);
    Typing::typeOver(box("tts"), u"１２５"_qs);
    Typing::typeOver(box("riritsu"), u"４"_qs);
    Typing::typeOver(box("yonyukikan"), u"１２"_qs);
    Typing::typeOver(box("fukurikikan"), u"６"_qs);
    Typing::typeOver(box("ttb"), u"１２３．０"_qs);
    calculate();
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(resultTexts(), (QStringList{u"8,000.00"_qs, u"323.20"_qs, u"258.56"_qs, u"8,258.56"_qs,
                                         yen(u"1,015,803"_qs), yen(u"15,803"_qs)}));

    // A full-width zero asks for simple interest, as "0" does.
    Typing::typeOver(box("fukurikikan"), u"０"_qs);
    calculate();
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(line("soneki")->text(), yen(u"15,488"_qs));

    // The record keeps the texts as typed.
    press("Next");
    press("Previous");
    QCOMPARE(line("tts")->text(), u"１２５"_qs);
    QCOMPARE(line("ttb")->text(), u"１２３．０"_qs);
    QCOMPARE(combo("fukurikikan")->currentText(), u"０"_qs);
    QCOMPARE(line("gankin")->text(), u"￥１，０００，０００"_qs); // the reset leaves inputs alone
}

void tst_gaikayokin::tabRunsThroughInputsThenButtons()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    calculate();
    line("meisyo")->setFocus(Qt::TabFocusReason);
    for (const char *name : {"meisyo", "DTPicker1", "Combo1", "gankin", "tts", "riritsu",
                             "yonyukikan", "fukurikikan", "ttb", "Command3"}) {
        QWidget *expected = box(name);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == expected || expected->isAncestorOf(focus), name);
        Typing::pressTab();
    }

    // The results take no Tab focus but stay selectable by mouse, and show the start of their
    // text.
    for (const char *result : resultNames) {
        QCOMPARE(line(result)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(line(result)->cursorPosition(), 0);
    }
}

void tst_gaikayokin::recordResetClearsResultsAndLeavesInputs()
{
    calculate();
    press("Next");
    for (const char *result : resultNames) {
        QCOMPARE(line(result)->text(), u"  "_qs);
        QCOMPARE(Colours::background(line(result)), Colours::resultGrey);
    }

    // The reset changes no input: a principal typed on the second record comes back as typed.
    line("gankin")->setText(u"2000000"_qs);
    press("Previous");
    QCOMPARE(line("gankin")->text(), yen(u"1,000,000"_qs));
    press("Next");
    QCOMPARE(line("gankin")->text(), u"2000000"_qs);

    // The reset runs on every press, even one that stays on the same record.
    press("First");
    calculate();
    QCOMPARE(Colours::background(line("soneki")), Colours::profitGreen);
    press("Previous");
    QCOMPARE(line("soneki")->text(), u"  "_qs);
    QCOMPARE(Colours::background(line("soneki")), Colours::resultGrey);
    QVERIFY(m_dialogs->messages.isEmpty());
}

QTEST_MAIN(tst_gaikayokin)
#include "tst_gaikayokin.moc"
