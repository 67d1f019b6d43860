/*
 * Drives RecordTransfer's export, import and backup commands the way a user goes through them.
 * Before each command a test sets FakeDialogs' choices, file names and queued answers; afterwards
 * it checks the dialogs and messages recorded there. init points ProgramFolder at a fresh
 * temporary folder and makes a main window named frmMain as the commands' parent, and cleanup
 * undoes both. DepositWindow keeps a table open through a RecordNavigator, so the tests can check
 * that an open window blocks an import and that export stores the text shown in it.
 */
#include "ledger/tradestore.h"
#include "rules/rulesetchoice.h"
#include "store/programfolder.h"
#include "store/recordnavigator.h"
#include "store/simdatabase.h"
#include "support/fakedialogs.h"
#include "support/smalldisk.h"
#include "support/typing.h"
#include "transfer/recordtransfer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The three file commands as a user goes through them: which table is proposed, what is asked,
// what is said at the end, and what happens to the records a window shows.
class tst_RecordTransfer : public QObject
{
    Q_OBJECT

private slots:
    // The fake dialogs are made after the folder is set, so each test starts with no queued
    // choices and nothing recorded.
    void init();
    // Destroys the main window before the fake dialogs and then clears the folder, so nothing left
    // over can show in the next test.
    void cleanup();
    void exportProposesTheCalculatorUsedLastAndStoresWhatIsShown();
    void importAsksWhereAndRefusesATableWithAnOpenWindow();
    void backupProposesADatedNameAndSaysWhereItWent();
    void importShowsItsProgressAndStopsWithNothingWritten();
    void theLedgerIsImportedAfterAPreviewAndExported();
    void fileFailuresAreNamedInJapanese_data();
    void fileFailuresAreNamedInJapanese();
    void exportShowsItsProgressAndStopsWithTheFileUnchanged();
    void aFullDiskIsNamedByEveryFileCommand_data();
    void aFullDiskIsNamedByEveryFileCommand();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<QWidget> m_main;
};

namespace {

// A calculator-like window: the name box of a deposit table and its navigator.
class DepositWindow : public QWidget
{
public:
    // The object name identifies the window: a window named kokunaiteiki on table teikij makes the
    // deposit import refuse.
    DepositWindow(const QString &objectName, const QString &table)
    {
        setObjectName(objectName);
        auto *layout = new QVBoxLayout(this);
        meisyo = new QLineEdit(this);
        layout->addWidget(meisyo);
        navigator = new RecordNavigator(this);
        // Binds the box to the meisyo column, so text typed into it belongs to the current record.
        navigator->bind(meisyo, u"meisyo"_qs);
        navigator->setDatabaseName(SimDatabase::programFile());
        navigator->setRecordSource(table);
        layout->addWidget(navigator);
        // Opens the record source on the program's database file, keeping that table in use while
        // the window lives.
        navigator->open();
    }

    QLineEdit *meisyo;
    RecordNavigator *navigator;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    // Empty when the file can't be opened, so a missing file compares unequal to any content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_RecordTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ProgramFolder::setPath(m_dir->path());
    m_dialogs = std::make_unique<FakeDialogs>();
    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(u"frmMain"_qs);
}

void tst_RecordTransfer::cleanup()
{
    m_main.reset();
    m_dialogs.reset();
    ProgramFolder::setPath({});
}

void tst_RecordTransfer::exportProposesTheCalculatorUsedLastAndStoresWhatIsShown()
{
    RuleSetChoice ruleSets;
    RecordTransfer transfer(m_main.get(), &ruleSets);
    // -1 cancels the table choice, so no save dialog follows.
    m_dialogs->choices = {-1};
    transfer.exportTable();
    QCOMPARE(m_dialogs->choiceDialogs.size(), 1);
    QCOMPARE(m_dialogs->choiceDialogs[0].options,
             (QStringList{u"国内株 (kokunaikabu)"_qs, u"国内定期預金 (teikij)"_qs,
                          u"外国株 (gaikokukabu)"_qs, u"外貨預金 (gaikayokin)"_qs,
                          u"取引履歴 (torihiki)"_qs}));
    // With no calculator used yet, the first table is proposed.
    QCOMPARE(m_dialogs->choiceDialogs[0].proposed, 0);
    QVERIFY(m_dialogs->saveDialogs.isEmpty());

    // The user types a name in the foreign-currency deposit window and, without leaving the
    // record, goes to the main window's menu.
    DepositWindow window(u"gaikayokin"_qs, u"gaikayokin"_qs);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The name is only typed, not saved by leaving the record. The CSV check below expects it, so
    // export first stores what the window shows.
    Typing::typeOver(window.meisyo, u"米ドル定期"_qs);
    m_main->show();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));

    // The results follow the rule set chosen in the menu.
    ruleSets.setRules(RuleSet::CurrentNisa);
    const QString target = m_dir->filePath(u"deposits.csv"_qs);
    m_dialogs->choices = {3};
    m_dialogs->fileNames = {target};
    transfer.exportTable();
    // Index 3 is proposed because the foreign-currency deposit window was the last calculator
    // active.
    QCOMPARE(m_dialogs->choiceDialogs.last().proposed, 3);
    QCOMPARE(m_dialogs->saveDialogs.last().fileName, u"gaikayokin.csv"_qs);
    QCOMPARE(m_dialogs->messages.last(),
             u"外貨預金の 50 件のレコードをファイル「%1」に書き出しました。"_qs.arg(target));
    const QByteArray csv = contents(target);
    QVERIFY(csv.startsWith("\xEF\xBB\xBFmeisyo,yonyuubi,yokintsuuka,gankin,"));
    QVERIFY(csv.contains(u"\r\n米ドル定期,"_qs.toUtf8()));
    QVERIFY(csv.contains(u",ttb,計算ルール,元本(外貨),"_qs.toUtf8()));
    QCOMPARE(csv.count(u",現行制度・NISA,"_qs.toUtf8()), 50);
}

void tst_RecordTransfer::importAsksWhereAndRefusesATableWithAnOpenWindow()
{
    RecordTransfer transfer(m_main.get());
    const QString csv = m_dir->filePath(u"in.csv"_qs);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("meisyo,gannkinn\r\n一,1\r\n二,2\r\n");
    file.close();

    {
        DepositWindow window(u"kokunaiteiki"_qs, u"teikij"_qs);
        window.show();
        // Index 1 is the deposit table. Its window is open, so the command stops before any open
        // dialog.
        m_dialogs->choices = {1};
        transfer.importTable();
        QCOMPARE(
            m_dialogs->messages.last(),
            u"国内定期預金のウィンドウが開いています。ウィンドウを閉じてから読み込んでください。"_qs);
        QVERIFY(m_dialogs->openDialogs.isEmpty());
    }

    // The second choice, 0, fills empty records first: the message counts two filled and none
    // appended, while 1 later appends.
    m_dialogs->choices = {1, 0};
    m_dialogs->fileNames = {csv};
    transfer.importTable();
    QCOMPARE(m_dialogs->openDialogs.size(), 1);
    QCOMPARE(m_dialogs->choiceDialogs.last().options.size(), 2);
    QCOMPARE(
        m_dialogs->messages.last(),
        u"国内定期預金に 2 件のレコードを読み込みました（空のレコードへ 2 件、追加 0 件）。"_qs);
    SimDatabase db;
    QVERIFY(db.open(SimDatabase::programFile(), u"teikij"_qs));
    const auto second = db.fetch(SimDatabase::Step::Same, 2, {u"meisyo"_qs});
    QVERIFY(second);
    // Record 1 holds the example, so the first row goes into record 2.
    QCOMPARE(second->values[0].toString(), u"一"_qs);
    // The count stays at 50 because both rows went into empty records.
    QCOMPARE(db.count(), 50);
}

void tst_RecordTransfer::backupProposesADatedNameAndSaysWhereItWent()
{
    RecordTransfer transfer(m_main.get());
    SimDatabase db;
    // The backup is taken while this connection keeps the file open.
    QVERIFY(db.open(SimDatabase::programFile(), u"teikij"_qs)); // a window has it open
    const QString target = m_dir->filePath(u"copy.db"_qs);
    m_dialogs->fileNames = {target};
    transfer.backup();
    QCOMPARE(m_dialogs->saveDialogs.size(), 1);
    QCOMPARE(m_dialogs->saveDialogs[0].fileName,
             u"kanelogica-%1.db"_qs.arg(QDate::currentDate().toString(u"yyyyMMdd"_qs)));
    QCOMPARE(m_dialogs->messages.last(),
             u"データベースをファイル「%1」にバックアップしました。"_qs.arg(target));
    SimDatabase copy;
    // Another table opens in the copy with its 50 records, so the whole database was copied, not
    // one table.
    QVERIFY(copy.open(target, u"gaikokukabu"_qs));
    QCOMPARE(copy.count(), 50);

    // A folder that doesn't exist makes the backup fail with a message that the file can't be
    // created.
    m_dialogs->fileNames = {m_dir->filePath(u"missing/copy.db"_qs)};
    transfer.backup();
    QVERIFY2(m_dialogs->messages.last().contains(u"作成できません"_qs),
             qPrintable(m_dialogs->messages.last()));
}

void tst_RecordTransfer::importShowsItsProgressAndStopsWithNothingWritten()
{
    RecordTransfer transfer(m_main.get());
    const QString csv = m_dir->filePath(u"large.csv"_qs);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("meisyo,gannkinn\r\n");
    for (int i = 0; i < 3000; ++i)
        file.write("預金 " + QByteArray::number(i) + "," + QByteArray::number(i * 1000) + "\r\n");
    file.close();
    // Created first so the bytes compared later exist before the import.
    SimDatabase::create(SimDatabase::programFile(), nullptr);
    const QByteArray before = contents(SimDatabase::programFile());

    // 中止 while the records are being written.
    m_dialogs->choices = {1, 1};
    m_dialogs->fileNames = {csv};
    // The fake dialogs stop at the third progress step, after reading has moved on to writing.
    m_dialogs->stopAtStep = 3;
    transfer.importTable();
    QCOMPARE(m_dialogs->progressDialogs.size(), 1);
    QCOMPARE(m_dialogs->progressDialogs[0].cancelText, u"中止"_qs);
    QCOMPARE(m_dialogs->progressDialogs[0].title, u"CSV 読み込み"_qs);
    QCOMPARE(m_dialogs->progressSteps, 3);
    QCOMPARE(m_dialogs->messages.last(),
             u"読み込みを中止しました。データベースは変更していません。"_qs);
    // Identical bytes show the records written before the stop were rolled back.
    QCOMPARE(contents(SimDatabase::programFile()), before);

    m_dialogs->choices = {1, 1};
    m_dialogs->fileNames = {csv};
    m_dialogs->stopAtStep = 0;
    // stopAtStep 0 lets the import finish: all 3,000 rows are appended.
    transfer.importTable();
    QCOMPARE(
        m_dialogs->messages.last(),
        u"国内定期預金に 3000 件のレコードを読み込みました（空のレコードへ 0 件、追加 3000 件）。"_qs);
}

void tst_RecordTransfer::theLedgerIsImportedAfterAPreviewAndExported()
{
    RecordTransfer transfer(m_main.get());
    const QString sbi = QFINDTESTDATA("../brokers/sbi-yakujou.csv");
    {
        // A bare widget with the ledger's object name is enough to block the ledger import.
        QWidget window;
        window.setObjectName(u"torihiki"_qs);
        window.show();
        m_dialogs->choices = {4};
        transfer.importTable();
        QCOMPARE(
            m_dialogs->messages.last(),
            u"取引履歴のウィンドウが開いています。ウィンドウを閉じてから読み込んでください。"_qs);
        QVERIFY(m_dialogs->openDialogs.isEmpty());
        // Cleared so the No case below can check that it shows no message at all.
        m_dialogs->messages.clear();
    }

    // The preview is answered No: nothing is written.
    m_dialogs->choices = {4};
    m_dialogs->fileNames = {sbi};
    // Answering No to the preview writes nothing and shows no message.
    m_dialogs->queueAnswer(QMessageBox::No);
    transfer.importTable();
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY2(m_dialogs->questions[0].startsWith(
                 u"SBI証券 約定履歴 のファイルです。\n\n取り込む取引: 5 件\n"_qs),
             qPrintable(m_dialogs->questions[0]));
    QVERIFY(m_dialogs->questions[0].endsWith(u"5 件の取引を取引履歴に追加しますか。"_qs));
    QVERIFY(m_dialogs->messages.isEmpty());
    TradeStore store;
    QVERIFY(store.open(SimDatabase::programFile()));
    QCOMPARE(store.count(), 0);

    m_dialogs->choices = {4};
    m_dialogs->fileNames = {sbi};
    m_dialogs->queueAnswer(QMessageBox::Yes);
    transfer.importTable();
    QCOMPARE(m_dialogs->messages.last(), u"取引履歴に 5 件の取引を追加しました。"_qs);
    QCOMPARE(store.count(), 5);

    // The same file again: the preview says why nothing is added, and asks nothing.
    m_dialogs->choices = {4};
    m_dialogs->fileNames = {sbi};
    transfer.importTable();
    // Still two questions: the third import found only duplicates and showed a message instead of
    // asking.
    QCOMPARE(m_dialogs->questions.size(), 2);
    QVERIFY(m_dialogs->messages.last().contains(u"重複して取り込まない取引: 5 件"_qs));
    QCOMPARE(store.count(), 5);

    const QString target = m_dir->filePath(u"ledger.csv"_qs);
    m_dialogs->choices = {4};
    m_dialogs->fileNames = {target};
    transfer.exportTable();
    // Index 4, the ledger, proposes its own file name.
    QCOMPARE(m_dialogs->saveDialogs.last().fileName, u"torihiki.csv"_qs);
    QCOMPARE(m_dialogs->messages.last(),
             u"取引履歴の 5 件の取引をファイル「%1」に書き出しました。"_qs.arg(target));
    const QByteArray csv = contents(target);
    // The QString starts with U+FEFF, which UTF-8 encodes as the same three bytes the calculator
    // export starts with.
    QVERIFY(csv.startsWith(u"\uFEFF約定日,受渡日,証券会社,口座区分,"_qs.toUtf8()));
    QVERIFY(
        csv.contains(u"\r\n2025-06-18,2025-06-20,SBI証券,特定・源泉徴収あり,7203,トヨタ自動車,売,"
                     u"100,2900,円,,0,5078,\r\n"_qs.toUtf8()));
}

void tst_RecordTransfer::fileFailuresAreNamedInJapanese_data()
{
    QTest::addColumn<QString>("command");
    // Message templates take the native form of the full path as %1.
    QTest::addColumn<QString>("file"); // in the temporary folder
    QTest::addColumn<QString>("message");

    QTest::newRow("an import of a file that is not there")
        << u"import"_qs << u"missing.csv"_qs
        << u"ファイル「%1」を読み込めません。ファイルまたはフォルダーが見つかりません（"_qs;
    QTest::newRow("an import of a folder")
        << u"import"_qs << u"folder"_qs
        << u"ファイル「%1」を読み込めません。その名前はフォルダーです"_qs;
    QTest::newRow("an export into a folder that is not there")
        << u"export"_qs << u"missing/out.csv"_qs
        << u"ファイル「%1」に書き出せません。ファイルまたはフォルダーが見つかりません"_qs;
    QTest::newRow("an export onto a folder")
        << u"export"_qs << u"folder"_qs
        << u"ファイル「%1」に書き出せません。その名前はフォルダーです"_qs;
    QTest::newRow("a backup onto a folder")
        << u"backup"_qs << u"folder"_qs
        << u"バックアップ ファイル「%1」を作成できません。その名前はフォルダーです。"_qs;
}

void tst_RecordTransfer::fileFailuresAreNamedInJapanese()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, message);
    // Made in every row; the folder rows use it as a target that is a folder.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_qs));
    // A real database, so the export and backup reach the file step and fail only there.
    SimDatabase::create(SimDatabase::programFile(), nullptr);
    RecordTransfer transfer(m_main.get());
    const QString path = m_dir->filePath(file);
    m_dialogs->fileNames = {path};
    if (command == u"import") {
        m_dialogs->choices = {1, 0};
        transfer.importTable();
    } else if (command == u"export") {
        m_dialogs->choices = {1};
        transfer.exportTable();
    } else {
        transfer.backup();
    }
    // Exactly one message: the failure is reported once, with no success message after it.
    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString shown = m_dialogs->messages[0];
    QVERIFY2(shown.startsWith(message.arg(QDir::toNativeSeparators(path))), qPrintable(shown));
}

void tst_RecordTransfer::exportShowsItsProgressAndStopsWithTheFileUnchanged()
{
    RecordTransfer transfer(m_main.get());
    // 3,000 records give the export several progress steps.
    QVERIFY(SimDatabase::create(SimDatabase::programFile(), nullptr, 3000));
    const QString target = m_dir->filePath(u"teikij.csv"_qs);
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    // 中止 half way: the earlier file stays as it was and nothing else is written.
    m_dialogs->choices = {1};
    m_dialogs->fileNames = {target};
    // The fake dialogs stop at the second progress step, half way through the records.
    m_dialogs->stopAtStep = 2;
    transfer.exportTable();
    QCOMPARE(m_dialogs->progressDialogs.size(), 1);
    QCOMPARE(m_dialogs->progressDialogs[0].cancelText, u"中止"_qs);
    QCOMPARE(m_dialogs->progressDialogs[0].title, u"CSV 書き出し"_qs);
    QCOMPARE(m_dialogs->progressDialogs[0].objectName, u"exportProgress"_qs);
    QCOMPARE(m_dialogs->progressSteps, 2);
    QCOMPARE(m_dialogs->messages.last(),
             u"書き出しを取り消しました。ファイル「%1」は変更していません。"_qs.arg(target));
    QCOMPARE(contents(target), QByteArray("earlier\r\n"));
    // The listing is unchanged, so the stopped export left no scratch file next to the target.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);

    // To the end: the bar moves forward as the records go out and ends at the whole.
    m_dialogs->stopAtStep = 0;
    m_dialogs->progressSteps = 0;
    m_dialogs->progressShown.clear();
    m_dialogs->choices = {1};
    m_dialogs->fileNames = {target};
    transfer.exportTable();
    QCOMPARE(m_dialogs->messages.last(),
             u"国内定期預金の 3000 件のレコードをファイル「%1」に書き出しました。"_qs.arg(target));
    const auto &shown = m_dialogs->progressShown;
    QVERIFY(shown.size() >= 3);
    // The last report is the whole, and the done counts never go back.
    QCOMPARE(shown.last(), (std::pair<qint64, qint64>(3000, 3000)));
    for (qsizetype i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i].first >= shown[i - 1].first);
}

void tst_RecordTransfer::aFullDiskIsNamedByEveryFileCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message"); // %1 the target

    const QString full = u"ディスクの空き容量が足りません"_qs;
    QTest::newRow("the export of a calculator table")
        << u"export"_qs << u"ファイル「%1」に書き出せません。"_qs + full;
    QTest::newRow("the export of the ledger")
        << u"ledger"_qs << u"ファイル「%1」に書き出せません。"_qs + full;
    QTest::newRow("the backup") << u"backup"_qs
                                << u"バックアップ ファイル「%1」を作成できません。"_qs + full;
}

void tst_RecordTransfer::aFullDiskIsNamedByEveryFileCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    SmallDisk disk;
    // Without a small disk mounted, the test is skipped with the reason.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why()));
    // More than the 64 KiB the disk holds, whichever way it is written.
    QVERIFY(SimDatabase::create(SimDatabase::programFile(), nullptr, 3000));
    if (command == u"ledger") {
        TradeStore store;
        QVERIFY(store.open(SimDatabase::programFile()));
        QList<Trade> trades;
        // 2,000 trades push the ledger export past what the small disk holds.
        for (int i = 0; i < 2000; ++i) {
            Trade trade;
            trade.tradeDate = QDate(2025, 6, 18);
            trade.settlementDate = QDate(2025, 6, 20);
            trade.broker = u"SBI証券"_qs;
            trade.code = u"7203"_qs;
            trade.name = u"トヨタ自動車"_qs;
            trade.quantity = *Decimal::parse(u"100"_qs);
            trade.unitPrice = *Decimal::parse(QString::number(2900 + i));
            trade.memo = u"取引 %1"_qs.arg(i);
            trades.append(trade);
        }
        QVERIFY(store.insertAll(trades));
    }
    // The target lies on the small disk, so the write runs out of room.
    const QString target = disk.filePath(command == u"backup" ? u"copy.db"_qs : u"out.csv"_qs);
    RecordTransfer transfer(m_main.get());
    m_dialogs->fileNames = {target};
    if (command == u"backup") {
        transfer.backup();
    } else {
        m_dialogs->choices = {command == u"ledger" ? 4 : 1};
        transfer.exportTable();
    }
    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString shown = m_dialogs->messages[0];
    QVERIFY2(shown.startsWith(message.arg(QDir::toNativeSeparators(target))), qPrintable(shown));
    // The message names the full disk, not a generic error text.
    QVERIFY2(!shown.contains(u"Unknown error"_qs), qPrintable(shown));
    // Nothing is left on the small disk, so a failed write removes its partial file.
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList());
}

// QTEST_MAIN makes a QApplication, which the widgets in these tests need.
QTEST_MAIN(tst_RecordTransfer)
#include "tst_recordtransfer.moc"
