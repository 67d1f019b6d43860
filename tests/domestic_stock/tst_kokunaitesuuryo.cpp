/*
 * Drives the kokunaitesuuryo dialog with Qt Test the way a user would, and checks what it shows
 * and what it writes back to eight line edits owned by a parent window. Fixture builds those line
 * edits, hands them to the dialog with a rule-set callback and shows the dialog. The tests then
 * click option buttons on their tabs, type into boxes, and press OK or close the dialog. load
 * checks the mapping from stored text to selected options and displayed percentages. ok and the
 * refusal test check the reverse mapping and the messages that FakeDialogs records, and the last
 * test compares RuleSet::Current with RuleSet::Described.
 */
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/kokunaitesuuryo.h"
#include "support/fakedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Object names in field order. Index 0 is the buying kind, 1 and 2 are the buying rate and amount,
// 3 is the selling kind, 4 and 5 are the selling rate and amount, 6 is the tax kind and 7 is the
// transaction tax stored as a fraction. Every row of settings and stored below relies on this
// order.
const char *const fieldNames[] = {"flag1", "tesuuryoupercent",  "tesuuryoukingaku",
                                  "flag3", "tesuuryoupercents", "tesuuryoukingakus",
                                  "flag2", "torihikizei"};

// The stock window's eight setting fields, and a dialog over them.
struct Fixture
{
    // Missing entries of texts become empty strings through QStringList::value, so a shorter list
    // is accepted. The lambda captures the RuleSet by value, and the dialog gets the same eight
    // pointers in field order.
    explicit Fixture(const QStringList &texts, RuleSet rules = RuleSet::Described)
    {
        for (int i = 0; i < 8; ++i) {
            // Parenting each box to window keeps it alive after the dialog is deleted, so
            // settings() can still be read after OK or close.
            auto *box = new QLineEdit(texts.value(i), &window);
            box->setObjectName(QLatin1String(fieldNames[i]));
            fields[i] = box;
        }
        dialog = new kokunaitesuuryo({fields[0], fields[1], fields[2], fields[3], fields[4],
                                      fields[5], fields[6], fields[7]},
                                     &window, [rules] { return rules; });
        // With WA_DeleteOnClose, closing deletes the dialog through the event loop, and the
        // QPointer then reads null. This is why tests wait with QTRY_VERIFY(!f.dialog) rather than
        // checking at once.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }

    // Gives the eight box texts in field order: what the dialog wrote, or the fixture's starting
    // texts if nothing was written.
    QStringList settings() const
    {
        QStringList list;
        for (QLineEdit *box : fields)
            list.append(box->text());
        return list;
    }
    template<typename T>
    T *child(const char *name) const
    {
        // The search covers all descendants by object name, including controls inside tab pages
        // and frames. A missing name aborts the whole run with qFatal, so a renamed control fails
        // loudly instead of yielding a null pointer.
        T *found = dialog->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Clicks an option button as a user would: on its tab.
    void choose(const char *name) const
    {
        auto *tabs = child<QTabWidget>("SSTab1");
        auto *button = child<QRadioButton>(name);
        for (int i = 0; i < tabs->count(); ++i) {
            // isAncestorOf finds the page holding the button even when the button sits inside a
            // frame on that page, not directly on it.
            if (tabs->widget(i)->isAncestorOf(button))
                tabs->setCurrentIndex(i);
        }
        // On the round indicator at the button's left.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    QString box(const char *name) const { return child<QLineEdit>(name)->text(); }
    bool checked(const char *name) const { return child<QRadioButton>(name)->isChecked(); }

    QWidget window;
    // Zero-initialised so every slot is null until the constructor has filled all eight.
    QLineEdit *fields[8] = {};
    QPointer<kokunaitesuuryo> dialog;
};

} // namespace

class tst_kokunaitesuuryo : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void load_data();
    void load();
    void ok_data();
    void ok();
    void okRefusesWhatIsNotAUsableNumber_data();
    void okRefusesWhatIsNotAUsableNumber();
    void theCloseBoxDiscards();
    void todaysRulesDisableTheOldTaxSettings();
};

// Checks the static form. The dialog is a modeless top-level window without minimise or maximise
// buttons, with two tabs, selling first and buying current on opening, each control on its proper
// tab, the schedule captions, and right-aligned number boxes.
void tst_kokunaitesuuryo::form()
{
    Fixture f({u"1"_qs, u""_qs, u""_qs, u"1"_qs, u""_qs, u""_qs, u"1"_qs, u"0.001"_qs});
    QCOMPARE(f.dialog->windowTitle(), u"国内株手数料設定 - 個別銘柄名ごと -"_qs);
    QVERIFY(!f.dialog->isModal());
    QVERIFY(f.dialog->isWindow());
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    auto *tabs = f.child<QTabWidget>("SSTab1");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), u"売却時"_qs);
    QCOMPARE(tabs->tabText(1), u"購入時"_qs);
    QCOMPARE(tabs->currentIndex(), 1);

    // Each tab holds its own controls.
    const QWidget *selling = tabs->widget(0);
    const QWidget *buying = tabs->widget(1);
    // The tax options Option5 and Option6 and the yuuka box sit on the selling tab together with
    // the selling fee controls.
    for (const char *name : {"Frame4(0)", "Option3", "Option4", "percents", "kingakus", "Frame1",
                             "Option5", "Option6", "Frame2", "yuuka", "Label27(0)"})
        QVERIFY2(selling->findChild<QWidget *>(QLatin1String(name)), name);
    for (const char *name : {"Frame4(1)", "Option1", "Option2", "percent", "kingaku", "Label27(1)"})
        QVERIFY2(buying->findChild<QWidget *>(QLatin1String(name)), name);
    QCOMPARE(f.child<QLabel>("Label27(0)")->text(),
             u"＊最低手数料は2,500円に設定されています。"_qs);
    QCOMPARE(f.child<QLabel>("Label27(1)")->text(),
             u"＊最低手数料は2,500円に設定されています。"_qs);
    QCOMPARE(f.child<QRadioButton>("Option5")->text(), u"源泉分離課税"_qs);
    QCOMPARE(f.child<QRadioButton>("Option6")->text(), u"申告分離課税"_qs);
    QVERIFY(f.child<QRadioButton>("Option1")->text().isEmpty());
    QCOMPARE(f.child<QLineEdit>("percent")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(f.child<QLineEdit>("yuuka")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The schedule's captions are all there.
    QStringList captions;
    // Only labels under the selling page are gathered, so the schedule's tier captions must live
    // on that tab.
    for (const QLabel *label : selling->findChildren<QLabel *>())
        captions.append(label->text());
    for (const QString &caption :
         {u"約定代金"_qs, u"手数料（パーセント）"_qs, u"+"_qs, u"手数料（金額）"_qs,
          u"100万円以下"_qs, u"約定代金の1.150%"_qs, u"5000万円超1億円以下"_qs,
          u"約定代金の0.225%"_qs, u"160,000円"_qs, u"自由設定"_qs, u"%"_qs, u"円"_qs})
        QVERIFY2(captions.contains(caption), qPrintable(caption));

    // Option buttons of one frame exclude each other, not those of another frame.
    f.choose("Option4");
    QVERIFY(f.checked("Option4"));
    QVERIFY(!f.checked("Option3"));
    QVERIFY(f.checked("Option1"));
    QVERIFY(f.checked("Option5"));
}

// Each row gives the eight stored texts, the option buttons expected checked (space-separated, in
// Option1 to Option6 order), and the five boxes expected after loading. Percent boxes show the
// stored fraction times 100, so 0.005 shows as 0.5 and 0.001 as 0.1, while amounts are shown as
// stored.
void tst_kokunaitesuuryo::load_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("checked");   // option buttons that are selected
    QTest::addColumn<QStringList>("boxes"); // percent, kingaku, percents, kingakus, yuuka

    // Kind 1 on both sides selects the schedule options, so the stored free rates and amounts are
    // not shown. Only yuuka is filled: 0.001 shows as 0.1.
    QTest::newRow("schedule on both sides, tax withheld, 0.1 %")
        << QStringList{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0.001"_qs}
        << u"Option1 Option3 Option5"_qs << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.1"_qs};
    QTest::newRow("free buying of 0.5 % shows as 0.5 with its amount as stored")
        << QStringList{u"2"_qs, u"0.005"_qs, u"1,000"_qs, u"1"_qs,
                       u""_qs,  u""_qs,      u"2"_qs,     u"0.001"_qs}
        << u"Option2 Option3 Option6"_qs
        << QStringList{u"0.5"_qs, u"1,000"_qs, u""_qs, u""_qs, u"0.1"_qs};
    QTest::newRow("free selling side")
        << QStringList{u"1"_qs,      u""_qs,    u""_qs,  u"2"_qs,
                       u"0.0021"_qs, u"250"_qs, u"1"_qs, u"0.003"_qs}
        << u"Option1 Option4 Option5"_qs
        << QStringList{u""_qs, u""_qs, u"0.21"_qs, u"250"_qs, u"0.3"_qs};
    // 1.0 and " 2 " count as kinds 1 and 2. The selling rate 0.01 shows as 1 and the amount 0 as
    // 0.
    QTest::newRow("kinds are read as numbers")
        << QStringList{u"1.0"_qs, u""_qs, u""_qs, u" 2 "_qs, u"0.01"_qs, u"0"_qs, u"1"_qs, u"0"_qs}
        << u"Option1 Option4 Option5"_qs << QStringList{u""_qs, u""_qs, u"1"_qs, u"0"_qs, u"0"_qs};
    // With every field empty, neither fee option on either side is checked, the tax kind falls to
    // Option6, and yuuka shows 0.
    QTest::newRow("a record nobody set selects no kind, declared tax and no transaction tax")
        << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}
        << u"Option6"_qs << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0"_qs};
    // Kinds 3 and x match neither fee option, and tax kind 3 selects Option6 just as an empty tax
    // kind does.
    QTest::newRow("other kinds select neither option and fill nothing")
        << QStringList{u"3"_qs,     u"0.005"_qs, u"100"_qs, u"x"_qs,
                       u"0.005"_qs, u"100"_qs,   u"3"_qs,   u"0.001"_qs}
        << u"Option6"_qs << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.1"_qs};
    // Unparsable texts are copied into their boxes unscaled: abc stays abc in percent and x stays
    // x in yuuka.
    QTest::newRow("settings that are not numbers are shown as they stand")
        << QStringList{u"2"_qs, u"abc"_qs, u""_qs, u"1"_qs, u""_qs, u""_qs, u"1"_qs, u"x"_qs}
        << u"Option2 Option3 Option5"_qs << QStringList{u"abc"_qs, u""_qs, u""_qs, u""_qs, u"x"_qs};
}

void tst_kokunaitesuuryo::load()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, checked);
    QFETCH(QStringList, boxes);
    Fixture f(settings);
    QStringList selected;
    // Names are collected in a fixed order so the joined string can be compared with the row's
    // list.
    for (const char *name : {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"}) {
        if (f.checked(name))
            selected.append(QLatin1String(name));
    }
    QCOMPARE(selected.join(u' '), checked);
    QCOMPARE((QStringList{f.box("percent"), f.box("kingaku"), f.box("percents"), f.box("kingakus"),
                          f.box("yuuka")}),
             boxes);
    QCOMPARE(f.settings(), settings); // loading writes nothing
}

// Each row starts from stored texts, clicks the listed options on their tabs, types the five boxes
// and presses OK. stored is the expected content of all eight fields afterwards. Percentages go
// back divided by 100, and accepted amounts are stored as typed.
void tst_kokunaitesuuryo::ok_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("choices"); // option buttons to click
    QTest::addColumn<QStringList>("boxes");   // percent, kingaku, percents, kingakus, yuuka
    QTest::addColumn<QStringList>("stored");

    const QStringList scheduled{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                                u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0.001"_qs};
    // 0.5 % becomes 0.005. The selling side and the tax keep their loaded values because Option3
    // and Option5 remain selected.
    QTest::newRow("free buying of 0.5 % and 1,000 yen stores 0.005 and 1000")
        << scheduled << QStringList{u"Option2"_qs}
        << QStringList{u"0.5"_qs, u"1000"_qs, u""_qs, u""_qs, u"0.1"_qs}
        << QStringList{u"2"_qs,     u"0.005"_qs, u"1000"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,  u"1"_qs,    u"0.001"_qs};
    // Empty free boxes count as 0 on both sides, and yuuka 0.1 is written back as 0.001.
    QTest::newRow("empty free boxes store 0 and 0")
        << scheduled << QStringList{u"Option2"_qs, u"Option4"_qs}
        << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.1"_qs}
        << QStringList{u"2"_qs, u"0"_qs, u"0"_qs, u"2"_qs, u"0"_qs, u"0"_qs, u"1"_qs, u"0.001"_qs};
    // ¥1,000 passes the number check, yet the field receives the text exactly as typed, sign and
    // grouping included.
    QTest::newRow("the amount goes in as typed")
        << scheduled << QStringList{u"Option4"_qs}
        << QStringList{u""_qs, u""_qs, u"0.21"_qs, u"¥1,000"_qs, u"0.1"_qs}
        << QStringList{u"1"_qs,      u"0.0115"_qs, u"0"_qs, u"2"_qs,
                       u"0.0021"_qs, u"¥1,000"_qs, u"1"_qs, u"0.001"_qs};
    // With the schedule chosen on both sides, the kinds become 1 while the rate and amount fields
    // end as 0.005 and 1000. yuuka 0.10 is written as 0.001.
    QTest::newRow("the schedule keeps the last tier's rate and amount")
        << QStringList{u"2"_qs,     u"0.005"_qs, u"1000"_qs, u"2"_qs,
                       u"0.005"_qs, u"1000"_qs,  u"2"_qs,    u"0.001"_qs}
        << QStringList{u"Option1"_qs, u"Option3"_qs, u"Option5"_qs}
        << QStringList{u"0.5"_qs, u"1000"_qs, u"0.5"_qs, u"1000"_qs, u"0.10"_qs}
        << QStringList{u"1"_qs,     u"0.005"_qs, u"1000"_qs, u"1"_qs,
                       u"0.005"_qs, u"1000"_qs,  u"1"_qs,    u"0.001"_qs};
    // Kind 9 and an empty selling kind select no fee option, so OK writes none of fields 0 to 5.
    // Only the tax kind changes, becoming 2 from Option6.
    QTest::newRow("a side with neither option stays as it was")
        << QStringList{u"9"_qs, u"r"_qs, u"a"_qs, u""_qs, u"r2"_qs, u"a2"_qs, u"1"_qs, u"0.001"_qs}
        << QStringList{u"Option6"_qs} << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.1"_qs}
        << QStringList{u"9"_qs, u"r"_qs, u"a"_qs, u""_qs, u"r2"_qs, u"a2"_qs, u"2"_qs, u"0.001"_qs};
    QTest::newRow("an empty transaction tax stores 0")
        << scheduled << QStringList{} << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}
        << QStringList{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0"_qs};
    // Full-width 0.5 and 0.1 are converted to 0.005 and 0.001, but the full-width amount is stored
    // exactly as typed.
    QTest::newRow("full-width digits are read as the numbers they are")
        << scheduled << QStringList{u"Option2"_qs}
        << QStringList{u"０．５"_qs, u"１，０００"_qs, u""_qs, u""_qs, u"０．１"_qs}
        << QStringList{u"2"_qs,     u"0.005"_qs, u"１，０００"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,  u"1"_qs,          u"0.001"_qs};
    QTest::newRow("a transaction tax of 0.3 % stores 0.003")
        << scheduled << QStringList{} << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.3"_qs}
        << QStringList{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0.003"_qs};
    QTest::newRow("declared separately stores 2")
        << scheduled << QStringList{u"Option6"_qs}
        << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.1"_qs}
        << QStringList{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                       u"0.009"_qs, u"2500"_qs,   u"2"_qs, u"0.001"_qs};
    // On an empty record, clicking Option1, Option3 and Option5 writes kinds 1 and 1, tax kind 1
    // and 0.001. The four rate and amount fields are left empty.
    QTest::newRow("a record nobody set gets schedule, withheld tax and 0.1 %")
        << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs}
        << QStringList{u"Option1"_qs, u"Option3"_qs, u"Option5"_qs}
        << QStringList{u""_qs, u""_qs, u""_qs, u""_qs, u"0.10"_qs}
        << QStringList{u"1"_qs, u""_qs, u""_qs, u"1"_qs, u""_qs, u""_qs, u"1"_qs, u"0.001"_qs};
}

void tst_kokunaitesuuryo::ok()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, stored);
    // Records every message raised during the test. The list must stay empty for an accepted OK.
    FakeDialogs dialogs;
    Fixture f(settings);
    for (const QString &choice : choices)
        f.choose(qPrintable(choice));
    const char *names[] = {"percent", "kingaku", "percents", "kingakus", "yuuka"};
    for (int i = 0; i < 5; ++i)
        f.child<QLineEdit>(names[i])->setText(boxes.at(i));

    // The fields are already written when the click returns, so they are compared at once. Only
    // the deletion is deferred, which is why QTRY_VERIFY follows.
    QTest::mouseClick(f.child<QPushButton>("OKButton"), Qt::LeftButton);
    QCOMPARE(f.settings(), stored);
    QVERIFY(dialogs.messages.isEmpty());
    QTRY_VERIFY(!f.dialog); // closed and gone
}

// Each row names the option that makes a box be read, the text typed into that box, and the exact
// message expected. The messages distinguish non-numbers, negatives and values that are too large.
void tst_kokunaitesuuryo::okRefusesWhatIsNotAUsableNumber_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("a buying percentage in words")
        << u"Option2"_qs << u"percent"_qs << u"半"_qs
        << u"購入時の自由設定の手数料（パーセント）を数値で入力してください。"_qs;
    QTest::newRow("a buying amount with a unit")
        << u"Option2"_qs << u"kingaku"_qs << u"1000円"_qs
        << u"購入時の自由設定の手数料（金額）を数値で入力してください。"_qs;
    QTest::newRow("a selling percentage with a sign")
        << u"Option4"_qs << u"percents"_qs << u"0.5%"_qs
        << u"売却時の自由設定の手数料（パーセント）を数値で入力してください。"_qs;
    QTest::newRow("a selling amount of spaces")
        << u"Option4"_qs << u"kingakus"_qs << u" "_qs
        << u"売却時の自由設定の手数料（金額）を数値で入力してください。"_qs;
    QTest::newRow("a transaction tax in words") << u"Option5"_qs << u"yuuka"_qs << u"なし"_qs
                                                << u"有価証券取引税を数値で入力してください。"_qs;
    QTest::newRow("a transaction tax below zero")
        << u"Option5"_qs << u"yuuka"_qs << u"-5"_qs
        << u"有価証券取引税に0以上の数値を入力してください。"_qs;
    // Three hundred nines parse as a number far beyond the limit, so the range message is given
    // rather than the not-a-number one.
    QTest::newRow("a transaction tax of 300 nines")
        << u"Option5"_qs << u"yuuka"_qs << QString(300, u'9')
        << u"有価証券取引税に1,000兆より小さい数値を入力してください。"_qs;
    // The full-width minus and digits read as -1000, so the refusal is the one for negatives.
    QTest::newRow("a buying amount below zero in full-width")
        << u"Option2"_qs << u"kingaku"_qs << u"－１０００"_qs
        << u"購入時の自由設定の手数料（金額）に0以上の数値を入力してください。"_qs;
}

void tst_kokunaitesuuryo::okRefusesWhatIsNotAUsableNumber()
{
    QFETCH(QString, option);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FakeDialogs dialogs;
    const QStringList settings{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                               u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0.001"_qs};
    Fixture f(settings);
    f.choose(qPrintable(option));
    f.child<QLineEdit>(qPrintable(box))->setText(text);
    QTest::mouseClick(f.child<QPushButton>("OKButton"), Qt::LeftButton);
    // A refused OK records only this message, under the title Kanelogica. It writes none of the
    // fields and leaves the dialog open.
    QCOMPARE(dialogs.messages, QStringList{message});
    QCOMPARE(dialogs.titles, QStringList{u"Kanelogica"_qs});
    QCOMPARE(f.settings(), settings);
    QVERIFY(f.dialog && f.dialog->isVisible());

    // A free side that is not selected is not read.
    if (option != u"Option5") {
        f.choose(option == u"Option2" ? "Option1" : "Option3");
        QTest::mouseClick(f.child<QPushButton>("OKButton"), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QTRY_VERIFY(!f.dialog);
    }
}

// Edits on both tabs, including a tax-kind change, are discarded when the dialog is closed without
// OK. All eight fields keep their loaded text.
void tst_kokunaitesuuryo::theCloseBoxDiscards()
{
    const QStringList settings{u"1"_qs,     u"0.0115"_qs, u"0"_qs, u"1"_qs,
                               u"0.009"_qs, u"2500"_qs,   u"1"_qs, u"0.001"_qs};
    Fixture f(settings);
    f.choose("Option2");
    f.child<QLineEdit>("percent")->setText(u"0.5"_qs);
    f.choose("Option6");
    f.dialog->close();
    QTRY_VERIFY(!f.dialog);
    QCOMPARE(f.settings(), settings);
}

void tst_kokunaitesuuryo::todaysRulesDisableTheOldTaxSettings()
{
    // Withheld, 0.3 % transaction tax: both shown as stored, disabled, with the note; a click
    // on 申告分離課税 changes nothing, and OK keeps both stored values.
    const QStringList settings{u"1"_qs, u"0.0115"_qs, u"0"_qs,    u"1"_qs,
                               u"0.0115"_qs, u"0"_qs, u"1"_qs, u"0.003"_qs};
    FakeDialogs dialogs;
    Fixture f(settings, RuleSet::Current);
    QVERIFY(!f.child<QRadioButton>("Option5")->isEnabled());
    QVERIFY(!f.child<QLineEdit>("yuuka")->isEnabled());
    QCOMPARE(f.box("yuuka"), u"0.3"_qs);
    // A disabled radio button ignores the click, so Option5 keeps its check.
    f.choose("Option6");
    QVERIFY(f.checked("Option5"));
    auto *note = f.child<QLabel>("lblDescribedRulesOnly");
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(u"1999年以前の制度でのみ使います"_qs));
    QTest::mouseClick(f.child<QPushButton>("OKButton"), Qt::LeftButton);
    QCOMPARE(f.settings().at(6), u"1"_qs);
    QCOMPARE(f.settings().at(7), u"0.003"_qs);
    QVERIFY(dialogs.messages.isEmpty());

    // Under the rules of the program's time they can be changed and the note is hidden.
    Fixture described(settings);
    QVERIFY(described.child<QRadioButton>("Option6")->isEnabled());
    // isVisible is false for the hidden note even though its dialog is shown.
    QVERIFY(!described.child<QLabel>("lblDescribedRulesOnly")->isVisible());
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(tst_kokunaitesuuryo)
#include "tst_kokunaitesuuryo.moc"
