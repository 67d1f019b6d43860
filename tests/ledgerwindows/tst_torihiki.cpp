/*
 * Drives the torihiki window through its buttons, its TradeEditDialog and its holdings view. Each
 * step is checked twice: in the window's trade and holdings models, and in the file as a separate
 * TradeStore reads it through stored(). FakeDialogs records every message, title and question the
 * window shows and hands it queued answers and file names, so the test can both answer and count
 * them. Trades a test needs beforehand are written with store() before the window is made on the
 * same path(). init and cleanup give each test its own temporary folder, removed after that test's
 * window has gone.
 */
#include "ledger/tradestore.h"
#include "ledgerwindows/holdingsmodel.h"
#include "ledgerwindows/salesmodel.h"
#include "ledgerwindows/torihiki.h"
#include "ledgerwindows/tradeeditdialog.h"
#include "ledgerwindows/tradetablemodel.h"
#include "support/fakedialogs.h"
#include "support/typing.h"
#include "transfer/ledgercsv.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The window 取引履歴 as a person works it: trades typed into the edit dialog, edited, deleted
// after a question and taken back, bad input refused with nothing written, and the holdings
// with their worth at a typed price.
class tst_Torihiki : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addEditDeleteAndUndo();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void aSaleOfMoreThanIsHeldIsRefused();
    void holdingsAtATypedPrice();
    void holdingHandedToAStockWindow();
    void importAsksBeforeWriting();

private:
    // The same name in each test's folder, so the window, stored() and store() all reach one file.
    QString path() const { return m_folder->filePath(u"kanelogica.db"_qs); }
    // The trades the file holds now, read by a store of the test's own.
    QList<Trade> stored() const;
    // Taken by value because insertAll is given a list it may fill with ids; the caller's list
    // stays as it was.
    void store(QList<Trade> trades);
    // Returns the first visible TradeEditDialog among the window's children and passes over hidden
    // ones; nullptr means none is open.
    static TradeEditDialog *dialogOf(torihiki &window);
    // The selected row is what cmdEdit and cmdDelete act on in the tests below.
    static void select(torihiki &window, int row);

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

Trade buy(const QString &date, AccountKind account, const QString &code, const QString &name,
          const QString &quantity, const QString &price, const QString &fee)
{
    Trade t;
    t.tradeDate = QDate::fromString(date, Qt::ISODate);
    // Settlement is two days after the trade and the broker is fixed. The amount texts are parsed
    // and dereferenced, so each must be a valid number.
    t.settlementDate = t.tradeDate.addDays(2);
    t.broker = u"SBI証券"_qs;
    t.account = account;
    t.code = code;
    t.name = name;
    t.quantity = *Decimal::parse(quantity);
    t.unitPrice = *Decimal::parse(price);
    t.fee = *Decimal::parse(fee);
    return t;
}

QPushButton *button(QWidget &window, const QString &name)
{
    auto *b = window.findChild<QPushButton *>(name);
    // Q_ASSERT checks only in debug builds; elsewhere a missing button gives a null pointer.
    Q_ASSERT(b);
    return b;
}

} // namespace

void tst_Torihiki::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void tst_Torihiki::cleanup()
{
    // Resetting deletes the folder and the file in it. Each test's window is a local and has gone
    // by then.
    m_folder.reset();
}

QList<Trade> tst_Torihiki::stored() const
{
    // A new store on every call, so it reads what is on disk at that moment. On a failed open or
    // read it warns and returns what it has, so the count comparison that follows fails.
    TradeStore store;
    QList<Trade> trades;
    if (!store.open(path()) || !store.readAll(&trades))
        qWarning() << store.errorString();
    return trades;
}

void tst_Torihiki::store(QList<Trade> trades)
{
    TradeStore store;
    QVERIFY2(store.open(path()), qPrintable(store.errorString()));
    QVERIFY2(store.insertAll(trades), qPrintable(store.errorString()));
}

TradeEditDialog *tst_Torihiki::dialogOf(torihiki &window)
{
    for (auto *dialog : window.findChildren<TradeEditDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void tst_Torihiki::select(torihiki &window, int row)
{
    auto *view = window.findChild<QTableView *>(u"tradesView"_qs);
    view->selectRow(row);
}

void tst_Torihiki::addEditDeleteAndUndo()
{
    FakeDialogs dialogs;
    torihiki window(path());
    window.show();
    // Nothing to undo before the first change.
    QVERIFY(!button(window, u"cmdUndo"_qs)->isEnabled());

    // 追加: typed as a person types, full-width digits and grouping included.
    QTest::mouseClick(button(window, u"cmdAdd"_qs), Qt::LeftButton);
    TradeEditDialog *dialog = dialogOf(window);
    QVERIFY(dialog);
    const auto box = [&](const QString &name) { return dialog->findChild<QWidget *>(name); };
    // Slashes with an unpadded month and day; the stored trade must still get a valid date.
    Typing::typeOver(box(u"yakujoubi"_qs), u"2025/5/16"_qs);
    Typing::typeOver(box(u"ukewatashibi"_qs), u"2025/05/20"_qs);
    Typing::typeOver(box(u"shoukengaisha"_qs), u"楽天証券"_qs);
    Typing::typeOver(box(u"meigaracode"_qs), u"7203"_qs);
    Typing::typeOver(box(u"meigaramei"_qs), u"トヨタ自動車"_qs);
    // The full-width "１００" is stored as 100 and "2,800" as 2800, as the comparisons below check.
    Typing::typeOver(box(u"suuryou"_qs), u"１００"_qs);
    Typing::typeOver(box(u"tanka"_qs), u"2,800"_qs);
    Typing::typeOver(box(u"tesuuryou"_qs), u"535"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdOK"_qs), Qt::LeftButton);
    // No message means the dialog accepted every box.
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(window.tradeModel()->rowCount(), 1);
    QList<Trade> trades = stored();
    QCOMPARE(trades.size(), 1);
    QCOMPARE(trades.at(0).broker, u"楽天証券"_qs);
    QCOMPARE(trades.at(0).quantity.toString(), u"100"_qs);
    QCOMPARE(trades.at(0).unitPrice.toString(), u"2800"_qs);
    QCOMPARE(trades.at(0).settlementDate, QDate(2025, 5, 20));
    // One purchase gives one holding.
    QCOMPARE(window.holdingsModel()->rowCount(), 1);

    // 編集: the quantity of the chosen trade.
    select(window, 0);
    QTest::mouseClick(button(window, u"cmdEdit"_qs), Qt::LeftButton);
    dialog = dialogOf(window);
    QVERIFY(dialog);
    Typing::typeOver(dialog->findChild<QWidget *>(u"suuryou"_qs), u"200"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdOK"_qs), Qt::LeftButton);
    QCOMPARE(stored().at(0).quantity.toString(), u"200"_qs);
    // The model shows the new quantity without the window being reopened.
    QCOMPARE(window.tradeModel()->index(0, TradeTableModel::Quantity).data().toString(),
             u"200"_qs);

    // 削除 asks first: "いいえ" keeps the trade, "はい" deletes it.
    select(window, 0);
    // The queued "No" answers the question the delete asks, and the question text names the issue.
    dialogs.queueAnswer(QMessageBox::No);
    QTest::mouseClick(button(window, u"cmdDelete"_qs), Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dialogs.questions.at(0).contains(u"削除しますか"_qs));
    QVERIFY(dialogs.questions.at(0).contains(u"トヨタ自動車"_qs));
    QCOMPARE(stored().size(), 1);
    dialogs.queueAnswer(QMessageBox::Yes);
    QTest::mouseClick(button(window, u"cmdDelete"_qs), Qt::LeftButton);
    QCOMPARE(stored().size(), 0);
    QCOMPARE(window.tradeModel()->rowCount(), 0);
    QCOMPARE(window.holdingsModel()->rowCount(), 0);

    // 元に戻す takes back the deletion, then the edit, then the addition.
    QPushButton *undo = button(window, u"cmdUndo"_qs);
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().at(0).quantity.toString(), u"200"_qs);
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(stored().at(0).quantity.toString(), u"100"_qs);
    QCOMPARE(window.tradeModel()->index(0, TradeTableModel::Quantity).data().toString(),
             u"100"_qs);
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(stored().size(), 0);
    QCOMPARE(window.tradeModel()->rowCount(), 0);
    // After three undos nothing is left to take back and the button is off again.
    QVERIFY(!undo->isEnabled());
    QVERIFY(dialogs.messages.isEmpty());
}

void tst_Torihiki::badInputIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a quantity that is no number names 数量")
        << u"suuryou"_qs << u"百株"_qs << u"数量を数値で入力してください。"_qs;
    QTest::newRow("a quantity of nothing")
        << u"suuryou"_qs << u"0"_qs << u"数量は0より大きい数で入力してください。"_qs;
    QTest::newRow("a price with a word after it names 単価")
        << u"tanka"_qs << u"2800円"_qs << u"単価を数値で入力してください。"_qs;
    QTest::newRow("a date that does not exist names 約定日")
        << u"yakujoubi"_qs << u"2025/02/30"_qs
        << u"約定日を日付で入力してください。（例 2025/05/16）"_qs;
    QTest::newRow("a settlement before the trade")
        << u"ukewatashibi"_qs << u"2025/05/15"_qs
        << u"受渡日は約定日と同じ日かそれより後にしてください。"_qs;
    QTest::newRow("a fee that is no number names 手数料")
        << u"tesuuryou"_qs << u"無料"_qs << u"手数料を数値で入力してください。"_qs;
    // Only the currency is changed, to dollars, with no rate typed.
    QTest::newRow("a dollar trade without its rate names 為替レート")
        << u"tsuuka"_qs << u"USドル"_qs << u"為替レートを数値で入力してください。"_qs;
    // An empty typed text makes the test clear the box instead of typing over it, leaving neither
    // code nor name.
    QTest::newRow("no code and no name")
        << u"meigaracode"_qs << QString() << u"銘柄コードか銘柄名を入力してください。"_qs;
}

void tst_Torihiki::badInputIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    FakeDialogs dialogs;
    torihiki window(path());
    window.show();
    QTest::mouseClick(button(window, u"cmdAdd"_qs), Qt::LeftButton);
    TradeEditDialog *dialog = dialogOf(window);
    QVERIFY(dialog);
    const auto boxNamed = [&](const QString &name) { return dialog->findChild<QWidget *>(name); };
    // A good trade first, then the one bad box.
    Typing::typeOver(boxNamed(u"yakujoubi"_qs), u"2025/05/16"_qs);
    Typing::typeOver(boxNamed(u"ukewatashibi"_qs), u"2025/05/20"_qs);
    Typing::typeOver(boxNamed(u"meigaracode"_qs), u"7203"_qs);
    Typing::typeOver(boxNamed(u"suuryou"_qs), u"100"_qs);
    Typing::typeOver(boxNamed(u"tanka"_qs), u"2800"_qs);
    if (typed.isEmpty()) {
        Typing::editOf(boxNamed(box))->clear();
    } else {
        Typing::typeOver(boxNamed(box), typed);
    }
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdOK"_qs), Qt::LeftButton);

    // Exactly one message, under the program's title.
    QCOMPARE(dialogs.messages, QStringList({message}));
    QCOMPARE(dialogs.titles, QStringList({u"Kanelogica"_qs}));
    // The dialog stays open on what was typed, and nothing is written.
    QVERIFY(dialog->isVisible());
    QCOMPARE(stored().size(), 0);
    QCOMPARE(window.tradeModel()->rowCount(), 0);
    // A refused OK leaves nothing to undo.
    QVERIFY(!button(window, u"cmdUndo"_qs)->isEnabled());
}

void tst_Torihiki::aSaleOfMoreThanIsHeldIsRefused()
{
    // 100 shares are held; the sale below is of 200 at a later date.
    store({buy(u"2025-04-01"_qs, AccountKind::SpecifiedWithholding, u"7203"_qs,
               u"トヨタ自動車"_qs, u"100"_qs, u"2500"_qs, u"0"_qs)});
    FakeDialogs dialogs;
    torihiki window(path());
    window.show();
    QTest::mouseClick(button(window, u"cmdAdd"_qs), Qt::LeftButton);
    TradeEditDialog *dialog = dialogOf(window);
    QVERIFY(dialog);
    const auto boxNamed = [&](const QString &name) { return dialog->findChild<QWidget *>(name); };
    Typing::typeOver(boxNamed(u"yakujoubi"_qs), u"2025/06/02"_qs);
    Typing::typeOver(boxNamed(u"ukewatashibi"_qs), u"2025/06/04"_qs);
    Typing::typeOver(boxNamed(u"shoukengaisha"_qs), u"SBI証券"_qs);
    Typing::typeOver(boxNamed(u"meigaracode"_qs), u"7203"_qs);
    // The side is chosen in its combo box directly rather than typed.
    dialog->findChild<QComboBox *>(u"baibai"_qs)->setCurrentText(u"売"_qs);
    Typing::typeOver(boxNamed(u"suuryou"_qs), u"200"_qs);
    Typing::typeOver(boxNamed(u"tanka"_qs), u"2800"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cmdOK"_qs), Qt::LeftButton);

    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages.at(0).contains(u"取引は保存していません。"_qs));
    QCOMPARE(stored().size(), 1);
    QCOMPARE(window.tradeModel()->rowCount(), 1);
    // The holding still shows the 100 shares held before.
    QCOMPARE(window.holdingsModel()->index(0, HoldingsModel::Quantity).data().toString(),
             u"100"_qs);
}

// Two purchases in a specified account and one in NISA:
//   7203: 100 x 1,000 + 550 = 100,550 and 200 x 1,100 + 550 = 220,550; book 321,100 for 300
//         shares, average 1,070.33... rounded up to 1,071. At 1,200 the shares are worth
//         360,000: 38,900 before tax. Today's tax: 38,900 x 15.315 % = 5,957.535, cut to 5,957,
//         and 38,900 x 5 % = 1,945; after tax 38,900 - 7,902 = 30,998.
//   8306 in NISA: 10 x 3,000 = 30,000; at 3,500 worth 35,000, 5,000 with no tax at all.
void tst_Torihiki::holdingsAtATypedPrice()
{
    store({buy(u"2025-04-01"_qs, AccountKind::SpecifiedWithholding, u"7203"_qs,
               u"トヨタ自動車"_qs, u"100"_qs, u"1000"_qs, u"550"_qs),
           buy(u"2025-05-01"_qs, AccountKind::SpecifiedWithholding, u"7203"_qs,
               u"トヨタ自動車"_qs, u"200"_qs, u"1100"_qs, u"550"_qs),
           buy(u"2025-05-02"_qs, AccountKind::NisaGrowth, u"8306"_qs,
               u"三菱UFJフィナンシャル・グループ"_qs, u"10"_qs, u"3000"_qs, u"0"_qs)});
    FakeDialogs dialogs;
    // Whatever rules the calculators simulate (the program's own time by default), real
    // holdings are taxed by the law in force, and the window says so.
    torihiki window(path());
    window.show();
    QCOMPARE(window.findChild<QLabel *>(u"lblTaxLaw"_qs)->text(),
             u"税引後の評価損益は現行の税制で計算します（所得税・復興特別所得税 15.315%、住民税 5%、"
             u"NISAは非課税）。"_qs);
    QVERIFY(!window.findChild<QLabel *>(u"lblRuleSet"_qs));
    // Waits for the window to become active so the key clicks below reach the focused editor.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    HoldingsModel *holdings = window.holdingsModel();
    QCOMPARE(holdings->rowCount(), 2);
    // The order of the two holdings is not assumed: row 0 is checked for code 7203, and the other
    // row is the NISA holding.
    const int toyota
        = holdings->index(0, HoldingsModel::Code).data().toString() == u"7203"_qs ? 0 : 1;
    const int ufj = 1 - toyota;
    const auto text = [&](int row, int column) {
        return holdings->index(row, column).data().toString();
    };
    QCOMPARE(text(toyota, HoldingsModel::Name), u"トヨタ自動車"_qs);
    QCOMPARE(text(toyota, HoldingsModel::Account), u"特定・源泉徴収あり"_qs);
    QCOMPARE(text(toyota, HoldingsModel::Broker), u"SBI証券"_qs);
    QCOMPARE(text(toyota, HoldingsModel::Quantity), u"300"_qs);
    QCOMPARE(text(toyota, HoldingsModel::AverageCost), u"\u00A51,071"_qs);
    QCOMPARE(text(toyota, HoldingsModel::BookValue), u"\u00A5321,100"_qs);
    // Without a current price the gain cell is empty.
    QCOMPARE(text(toyota, HoldingsModel::GainBeforeTax), QString());

    // The current price is typed into its cell, full-width digits as a person may.
    auto *view = window.findChild<QTableView *>(u"holdingsView"_qs);
    // Tab 1 holds holdingsView; it is shown so the cell editor can open and take focus.
    window.findChild<QTabWidget *>(u"tabs"_qs)->setCurrentIndex(1);
    const auto typePrice = [&](int row, const QString &price) {
        view->setCurrentIndex(holdings->index(row, HoldingsModel::CurrentPrice));
        view->edit(view->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, price);
        // Return commits the typed text to the model, which recomputes the row's values.
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate takes the typed text once the key is through.
        QCoreApplication::processEvents();
    };
    typePrice(toyota, u"1200"_qs);
    // The comma-grouped price is accepted and shown back as 3500.
    typePrice(ufj, u"3,500"_qs);
    QCOMPARE(text(toyota, HoldingsModel::MarketValue), u"\u00A5360,000"_qs);
    QCOMPARE(text(toyota, HoldingsModel::GainBeforeTax), u"\u00A538,900"_qs);
    QCOMPARE(text(toyota, HoldingsModel::GainAfterTax), u"\u00A530,998"_qs);
    QCOMPARE(text(ufj, HoldingsModel::CurrentPrice), u"3500"_qs);
    QCOMPARE(text(ufj, HoldingsModel::GainBeforeTax), u"\u00A55,000"_qs);
    // The NISA holding's gain is the same before and after tax.
    QCOMPARE(text(ufj, HoldingsModel::GainAfterTax), u"\u00A55,000"_qs);


    // A price that is no number is refused, naming the column, and the last one stays.
    typePrice(toyota, u"abc"_qs);
    QCOMPARE(dialogs.messages, QStringList({u"現在値を数値で入力してください。"_qs}));
    QCOMPARE(text(toyota, HoldingsModel::CurrentPrice), u"1200"_qs);
}

void tst_Torihiki::holdingHandedToAStockWindow()
{
    Trade dollars = buy(u"2025-04-01"_qs, AccountKind::SpecifiedWithholding, u"AAPL"_qs,
                        u"アップル"_qs, u"10"_qs, u"200"_qs, u"0"_qs);
    dollars.currency = u"USドル"_qs;
    dollars.rate = *Decimal::parse(u"150"_qs);
    store({buy(u"2025-04-01"_qs, AccountKind::SpecifiedWithholding, u"7203"_qs,
               u"トヨタ自動車"_qs, u"300"_qs, u"1070"_qs, u"100"_qs),
           dollars});
    // The window is not shown; holdingMenu builds the menu for a holdings row directly.
    torihiki window(path());
    HoldingsModel *holdings = window.holdingsModel();
    QCOMPARE(holdings->rowCount(), 2);
    const int toyota
        = holdings->index(0, HoldingsModel::Code).data().toString() == u"7203"_qs ? 0 : 1;
    const int apple = 1 - toyota;

    // 300 x 1,070 + 100 = 321,100: 1,070.33... rounded up to 1,071 a share.
    QSignalSpy domestic(&window, &torihiki::domesticSimulationRequested);
    // The test owns the menu through unique_ptr. A yen holding gets the 国内株 action and a dollar
    // holding the 外国株 one.
    std::unique_ptr<QMenu> menu(window.holdingMenu(toyota, &window));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), u"国内株で試算"_qs);
    menu->actions().at(0)->trigger();
    QCOMPARE(domestic.size(), 1);
    // The signal's one argument is a HoldingSimulation holding the figures as texts.
    const auto yen = domestic.at(0).at(0).value<HoldingSimulation>();
    QCOMPARE(yen.name, u"トヨタ自動車"_qs);
    QCOMPARE(yen.price, u"1071"_qs);
    QCOMPARE(yen.shares, u"300"_qs);
    QCOMPARE(yen.purchased, QDate(2025, 4, 1));
    // A yen holding sends no currency.
    QCOMPARE(yen.currency, QString());

    // 10 x 200 dollars x 150 yen = 300,000 yen, 30,000 a share: 200.00 dollars at 150.
    QSignalSpy foreign(&window, &torihiki::foreignSimulationRequested);
    // reset deletes the first menu before the second is taken.
    menu.reset(window.holdingMenu(apple, &window));
    QCOMPARE(menu->actions().at(0)->text(), u"外国株で試算"_qs);
    menu->actions().at(0)->trigger();
    QCOMPARE(foreign.size(), 1);
    const auto usd = foreign.at(0).at(0).value<HoldingSimulation>();
    QCOMPARE(usd.name, u"アップル"_qs);
    // The price stays in dollars, with the rate given apart, rather than the 30,000 yen a share.
    QCOMPARE(usd.price, u"200"_qs);
    QCOMPARE(usd.shares, u"10"_qs);
    QCOMPARE(usd.rate, u"150"_qs);
    QCOMPARE(usd.purchased, QDate(2025, 4, 1));
    QCOMPARE(usd.currency, u"USドル"_qs);
}

void tst_Torihiki::importAsksBeforeWriting()
{
    // Two trades in different accounts, written as CSV by LedgerCsv::write.
    const QList<Trade> history{buy(u"2025-04-01"_qs, AccountKind::SpecifiedWithholding,
                                   u"7203"_qs, u"トヨタ自動車"_qs, u"100"_qs, u"2500"_qs,
                                   u"0"_qs),
                               buy(u"2025-04-02"_qs, AccountKind::General, u"9984"_qs,
                                   u"ソフトバンクグループ"_qs, u"10"_qs, u"9000"_qs, u"99"_qs)};
    const QString file = m_folder->filePath(u"history.csv"_qs);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // out closes at the end of the block, before the window reads the file.
        out.write(LedgerCsv::write(history));
    }
    FakeDialogs dialogs;
    torihiki window(path());
    window.show();

    // The preview is asked about; "いいえ" writes nothing.
    dialogs.fileNames = {file, file};
    dialogs.queueAnswer(QMessageBox::No);
    QTest::mouseClick(button(window, u"cmdImport"_qs), Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 1);
    // The preview question counts the trades in the file.
    QVERIFY(dialogs.questions.at(0).contains(u"2 件の取引を取引履歴に追加しますか。"_qs));
    QCOMPARE(stored().size(), 0);

    dialogs.queueAnswer(QMessageBox::Yes);
    QTest::mouseClick(button(window, u"cmdImport"_qs), Qt::LeftButton);
    QCOMPARE(stored().size(), 2);
    QCOMPARE(window.tradeModel()->rowCount(), 2);
    // Two issues give two holdings.
    QCOMPARE(window.holdingsModel()->rowCount(), 2);

    // The same file again adds nothing and asks nothing.
    dialogs.fileNames = {file};
    // The same two trades again: questions stays at 2, the two asked before, and the file still
    // holds two trades.
    QTest::mouseClick(button(window, u"cmdImport"_qs), Qt::LeftButton);
    QCOMPARE(dialogs.questions.size(), 2);
    QCOMPARE(stored().size(), 2);
}

QTEST_MAIN(tst_Torihiki)
#include "tst_torihiki.moc"
