#include "taxyearwindow/taxyearwindow.h"

#include "support/fakedialogs.h"
#include "support/smalldisk.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The window 年間損益と税金 over a small ledger: a loss filed in 2024 and carried, a withheld
// account in 2025 with a gain, a larger gain and a loss, and NISA purchases.
namespace {

Trade trade(qint64 id, QDate date, AccountKind account, const QString &broker, const QString &code,
            TradeSide side, int quantity, int price, std::optional<int> tax = std::nullopt)
{
    Trade t;
    t.id = id;
    t.tradeDate = date;
    t.settlementDate = date.addDays(2);
    t.account = account;
    t.broker = broker;
    t.code = code;
    t.name = u"銘柄"_qs + code;
    t.side = side;
    t.quantity = Decimal::fromInteger(quantity);
    t.unitPrice = Decimal::fromInteger(price);
    if (tax)
        t.withheldTax = Decimal::fromInteger(*tax);
    return t;
}

QList<Trade> ledger()
{
    const QString a = u"A証券"_qs;
    const QString b = u"B証券"_qs;
    const auto buy = TradeSide::Buy;
    const auto sell = TradeSide::Sell;
    const auto w = AccountKind::SpecifiedWithholding;
    const auto g = AccountKind::General;
    const auto growth = AccountKind::NisaGrowth;
    return {
        // 2024: 一般 100 bought at 10,000 and sold at 7,000: a loss of 300,000.
        trade(1, QDate(2024, 2, 1), g, b, u"9984"_qs, buy, 100, 10'000),
        trade(2, QDate(2024, 10, 1), g, b, u"9984"_qs, sell, 100, 7'000),
        trade(3, QDate(2024, 4, 1), growth, a, u"1306"_qs, buy, 500, 2'400),
        // 2025, withheld: 300 at 2,500; 100 sold at 3,000 (+50,000), at 3,400 (+90,000), at
        // 2,200 (-30,000). The broker reported 10,157, 18,284 and -6,095.
        trade(4, QDate(2025, 1, 8), w, a, u"7203"_qs, buy, 300, 2'500),
        trade(5, QDate(2025, 3, 3), w, a, u"7203"_qs, sell, 100, 3'000, 10'157),
        trade(6, QDate(2025, 6, 2), w, a, u"7203"_qs, sell, 100, 3'400, 18'284),
        trade(7, QDate(2025, 9, 1), w, a, u"7203"_qs, sell, 100, 2'200, -6'095),
        trade(8, QDate(2025, 5, 1), growth, a, u"2914"_qs, buy, 1'000, 2'000),
        trade(9, QDate(2025, 7, 1), growth, a, u"1306"_qs, sell, 250, 2'600),
    };
}

QString cell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The row of a table whose first column is `caption`.
QStringList rowOf(QTableWidget *table, const QString &caption)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (cell(table, r, 0) == caption) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row.append(cell(table, r, c));
            return row;
        }
    }
    return {};
}

} // namespace

class tst_TaxYearWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aYearWorkedThroughTheWindow();
    void plannedSaleOfAHolding();
    void aFullDiskIsNamedWhenTheCsvIsSaved();

private:
    QTemporaryDir m_folder;
};

void tst_TaxYearWindow::initTestCase()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
    QCoreApplication::setOrganizationName(u"kanelogica-test"_qs);
    QCoreApplication::setApplicationName(u"tst_taxyearwindow"_qs);
}

void tst_TaxYearWindow::aYearWorkedThroughTheWindow()
{
    FakeDialogs dialogs;
    TaxYearWindow window;
    window.setTrades(ledger());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // 2024 filed: its 300,000 loss is carried.
    window.showYear(2024);
    auto *filed = window.findChild<QCheckBox *>(u"chkShinkoku"_qs);
    filed->click();
    window.showYear(2025);
    filed->click();

    // Dividends typed as a person types them: 50,000 gross, 7,657 and 2,500 withheld.
    // The full-width figure is typed as an input method gives it; Tab moves on to the next box.
    Typing::typeOver(window.findChild<QLineEdit *>(u"txtHaitou"_qs), u"５００００"_qs);
    Typing::pressTab();
    QCOMPARE(QApplication::focusWidget()->objectName(), u"txtHaitouKokuzei"_qs);
    QTest::keyClicks(QApplication::focusWidget(), u"7,657"_qs);
    Typing::pressTab();
    QTest::keyClicks(QApplication::focusWidget(), u"2500"_qs);
    Typing::pressTab();
    QVERIFY(dialogs.messages.isEmpty());

    auto table = [&](int tab) {
        return qobject_cast<QTableWidget *>(window.tabs()->widget(tab));
    };
    // Withheld sale by sale: G 50,000 -> 7,657 + 2,500; G 140,000 -> 21,441 (+13,784) and 7,000
    // (+4,500); G 110,000 -> 16,846 (-4,595) and 5,500 (-1,500). The broker agrees.
    QTableWidget *withheld = table(0);
    QCOMPARE(cell(withheld, 0, 7), u"¥10,157"_qs);
    QCOMPARE(cell(withheld, 1, 7), u"¥18,284"_qs);
    QCOMPARE(cell(withheld, 2, 4), u"¥110,000"_qs);
    QCOMPARE(cell(withheld, 2, 7), u"-¥6,095"_qs);
    QCOMPARE(cell(withheld, 2, 9), u"¥0"_qs);

    // Filed: 110,000 of the 2024 loss takes the gain, 50,000 the dividends; nothing is taxed, and
    // 16,846 + 7,657 = 24,503 and 5,500 + 2,500 = 8,000 come back; 140,000 is carried on.
    QTableWidget *filing = table(2);
    QCOMPARE(rowOf(filing, u"繰越損失の控除"_qs).at(2), u"¥160,000"_qs);
    QCOMPARE(rowOf(filing, u"還付・追加納付 (所得税・復興特別所得税)"_qs).at(2),
             u"還付 ¥24,503"_qs);
    QCOMPARE(rowOf(filing, u"還付・追加納付 (住民税)"_qs).at(2), u"還付 ¥8,000"_qs);
    QCOMPARE(rowOf(filing, u"翌年へ繰り越す損失"_qs).at(2), u"¥140,000"_qs);
    QCOMPARE(rowOf(table(3), u"2024"_qs), (QStringList{u"2024"_qs, u"¥300,000"_qs, u"¥160,000"_qs,
                                                       u"¥140,000"_qs, QString(), u"2027"_qs}));
    // NISA 2025: growth 2,000,000 of 2,400,000; lifetime 1,200,000 + 2,000,000 (the sale's
    // 600,000 is free only from 2026).
    QCOMPARE(rowOf(table(4), u"成長投資枠 (年間)"_qs).mid(2),
             (QStringList{u"¥2,000,000"_qs, u"¥400,000"_qs}));
    QCOMPARE(rowOf(table(4), u"生涯投資枠 (簿価)"_qs).mid(2),
             (QStringList{u"¥3,200,000"_qs, u"¥14,800,000"_qs}));

    // The inputs are kept for the next opening.
    {
        TaxYearWindow again;
        again.setTrades(ledger());
        again.showYear(2025);
        QCOMPARE(again.findChild<QLineEdit *>(u"txtHaitou"_qs)->text(), u"50000"_qs);
        QVERIFY(again.findChild<QCheckBox *>(u"chkShinkoku"_qs)->isChecked());
    }

    // The report as CSV and as PDF holds the figures.
    const QString csvPath = m_folder.filePath(u"nenkan.csv"_qs);
    dialogs.fileNames = {csvPath};
    window.findChild<QPushButton *>(u"cmdCsv"_qs)->click();
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    QVERIFY(csvText.contains(u"\"還付 ¥24,503\""_qs));

    if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the printed text back");
    dialogs.pdfFile = m_folder.filePath(u"nenkan.pdf"_qs);
    dialogs.printAnswers = {true};
    window.findChild<QPushButton *>(u"cmdPrint"_qs)->click();
    QProcess process;
    process.start(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, dialogs.pdfFile, u"-"_qs});
    QVERIFY(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &figure :
         {u"¥10,157"_qs, u"-¥6,095"_qs, u"還付 ¥24,503"_qs, u"¥140,000"_qs, u"¥14,800,000"_qs})
        QVERIFY2(text.contains(figure), qPrintable(figure));
}

void tst_TaxYearWindow::plannedSaleOfAHolding()
{
    FakeDialogs dialogs;
    TaxYearWindow window;
    // Withheld: 300 at 2,500, 100 sold at 3,000 (+50,000): 200 held at a book value of 500,000.
    window.setTrades(ledger().mid(3, 2));
    window.show();
    auto *holding = window.findChild<QComboBox *>(u"cboHoyuu"_qs);
    QCOMPARE(holding->count(), 1);
    QVERIFY(holding->currentText().contains(u"特定・源泉徴収あり"_qs));
    // 100 at 3,400 on 2025-10-01: a gain of 90,000; G 140,000 -> 21,441 (+13,784) and 7,000
    // (+4,500): 18,284 withheld; 340,000 - 18,284 = 321,716 in hand.
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtSuuryou"_qs), u"100"_qs);
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtTanka"_qs), u"3,400"_qs);
    window.findChild<QDateEdit *>(u"dtpUkewatashibi"_qs)->setDate(QDate(2025, 10, 1));
    window.findChild<QPushButton *>(u"cmdShisan"_qs)->click();
    const QString result = window.findChild<QLabel *>(u"lblShisan"_qs)->text();
    // The sale's own tax is what the account withholds; the return's figures stand apart, under
    // their own words (their arithmetic is worked in the year's tests).
    for (
        const QString &figure :
        {u"譲渡損益 ¥90,000"_qs,
         u"この売却の税 (2025年、口座で源泉徴収): 所得税・復興特別所得税 ¥13,784 / 住民税 ¥4,500 (計 ¥18,284)"_qs,
         u"\n確定申告した場合の年間の納税額の変化: 所得税・復興特別所得税 "_qs,
         u"\n    申告でこの売却にかかる税: 所得税・復興特別所得税 "_qs,
         u"税引後の手取り: ¥321,716"_qs})
        QVERIFY2(result.contains(figure), qPrintable(result));

    // More than is held is refused in words.
    QLineEdit *quantity = window.findChild<QLineEdit *>(u"txtSuuryou"_qs);
    quantity->clear();
    QTest::keyClicks(quantity, u"201"_qs);
    window.findChild<QPushButton *>(u"cmdShisan"_qs)->click();
    QVERIFY(window.findChild<QLabel *>(u"lblShisan"_qs)->text().contains(u"保有数量 200 以下"_qs));
}

void tst_TaxYearWindow::aFullDiskIsNamedWhenTheCsvIsSaved()
{
    SmallDisk disk;
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    disk.fill();
    FakeDialogs dialogs;
    TaxYearWindow window;
    window.setTrades(ledger());
    window.showYear(2025);
    const QString target = disk.filePath(u"nenkan.csv"_qs);
    dialogs.fileNames = {target};
    window.findChild<QPushButton *>(u"cmdCsv"_qs)->click();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY2(dialogs.messages[0].startsWith(
                 u"%1 に保存できませんでした。ディスクの空き容量が足りません"_qs.arg(target)),
             qPrintable(dialogs.messages[0]));
    QVERIFY(!QFile::exists(target));
}

QTEST_MAIN(tst_TaxYearWindow)
#include "tst_taxyearwindow.moc"
