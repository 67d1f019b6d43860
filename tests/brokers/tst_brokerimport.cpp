/*
 * Tests the broker import from raw bytes to the ledger. BrokerImport::preview works out a file's
 * kind and encoding, reads its rows into trades, and counts the rows it leaves out.
 * BrokerImport::write puts a preview into a TradeStore opened in a temporary directory, and
 * summary turns a preview into the text the user reads. The helpers at the top build input files
 * and flatten trades into bar-joined rows, so whole histories compare as string lists. A
 * FakeDialogs is created before each write or asking preview, and the tests read from it the
 * dialogs that were opened.
 */
#include "brokers/brokerimport.h"
#include "ledger/tradestore.h"
#include "support/fakedialogs.h"
#include "transfer/ledgercsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets QList<Trade> be a column of the data-driven withholding test.
Q_DECLARE_METATYPE(Trade)

// The import of brokers' trade histories and of the ledger's own export: what each kind of
// file gives, the rows refused, and what reaches the ledger.
class tst_BrokerImport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test slot once per row that its matching _data slot adds, and the slot
    // fetches that row's columns by name.
    void eachKindOfFileGivesItsTrades_data();
    void eachKindOfFileGivesItsTrades();
    void aBadRowIsNamedAndNothingIsTaken_data();
    void aBadRowIsNamedAndNothingIsTaken();
    void theExportReadsBackAsItWasWritten();
    void aSecondImportOfTheSameFileAddsNothing();
    void aCancelledImportWritesNothing();
    void theWithholdingLeftUnsaidIsSettledForTheBrokersYear_data();
    void theWithholdingLeftUnsaidIsSettledForTheBrokersYear();
    void theUserChoosesTheWithholdingNothingElseSettles();
    void sharesMovedInAndOutAreCountedApartAndNamedByLine();
};

namespace {

// Reads a file found by QFINDTESTDATA and returns empty bytes if it cannot be opened.
// eachKindOfFileGivesItsTrades checks for empty bytes first, so a missing fixture is not mistaken
// for a parse error.
QByteArray fixture(const QString &name)
{
    QFile file(QFINDTESTDATA(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A trade as the ledger's export writes it, its fields joined by bars.
QStringList rows(const QList<Trade> &trades)
{
    QStringList rows;
    for (const Trade &trade : trades)
        rows.append(LedgerCsv::row(trade).join(u'|'));
    return rows;
}

// A file in the ledger's own form: its header, then `lines`.
QByteArray ownFile(const QStringList &lines)
{
    // The header is joined with commas and the lines with CRLF, and no line break follows the last
    // line, so each of these files also has a last row with no line ending.
    return (LedgerCsv::header().join(u',') + u"\r\n"_qs + lines.join(u"\r\n"_qs)).toUtf8();
}

// Previews against an empty ledger. On failure the problem goes to the test log and the trades are
// still returned, so a failing compare shows its cause beside it.
QList<Trade> previewed(const QByteArray &bytes)
{
    const BrokerImport::Preview preview = BrokerImport::preview(bytes, {});
    if (!preview.ok)
        qWarning("%s", qPrintable(preview.problem));
    return preview.trades;
}

} // namespace

// Each row pairs a file with what its preview must give. In the full-width row, the repeated line
// differs from the first only in its digits and in its memo (全角 against 重複), yet it is counted as
// a duplicate. So neither the digit width nor the memo keeps a trade from matching, and ￥１，２３４．５
// must read as 1234.5.
void tst_BrokerImport::eachKindOfFileGivesItsTrades_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    // Each expected trade is an export row joined by bars, its fields in the header's order from
    // 約定日 to メモ. For example, "|円||0||" ends a yen row that has no rate, a fee of 0, no tax and no
    // memo.
    QTest::addColumn<QStringList>("trades");
    QTest::addColumn<QList<int>>("skipped"); // duplicates, margin, 入庫, 出庫
    // The number of notes in the preview, such as the one that says how withholding was taken for
    // a file that does not state it.
    QTest::addColumn<int>("notes");

    // Shift-JIS, a preamble before the header, "--" for empty, the account padded with spaces,
    // its taxation telling withheld (源泉), declared (申告) and NISA (非課税); the margin
    // purchase of 5/20 is counted, not taken.
    QTest::newRow("the SBI-style history in Shift-JIS with a preamble and a margin row")
        << fixture(u"sbi-yakujou.csv"_qs) << u"SBI証券 約定履歴"_qs
        << QStringList{u"2025-04-08|2025-04-10|SBI証券|特定・源泉徴収あり|7203|トヨタ自動車|買|100|2650|円||0||"_qs,
                       u"2025-05-13|2025-05-15|SBI証券|特定・源泉徴収あり|6758|ソニーグループ|買|100|3780.5|円||0||"_qs,
                       u"2025-06-18|2025-06-20|SBI証券|特定・源泉徴収あり|7203|トヨタ自動車|売|100|2900|円||0|5078|"_qs,
                       u"2025-06-25|2025-06-27|SBI証券|NISA成長投資枠|8306|三菱ＵＦＪフィナンシャル・グループ|買|300|1820.5|円||0||"_qs,
                       u"2025-06-26|2025-06-30|SBI証券|一般|7974|任天堂|買|100|12000|円||495||"_qs}
        << QList<int>{0, 1, 0, 0} << 1;

    // Quoted grouped numbers, dates without leading zeros, 手数料 and 諸費用 summed (99 + 11),
    // the margin columns after the last one read; the 入庫 and the margin purchase counted.
    QTest::newRow("the Rakuten-style domestic history with an 入庫 and a margin row")
        << fixture(u"rakuten-jp.csv"_qs) << u"楽天証券 取引履歴（国内株式）"_qs
        << QStringList{u"2025-04-03|2025-04-07|楽天証券|特定・源泉徴収あり|9432|ＮＴＴ|買|1000|152.3|円||0|0|"_qs,
                       u"2025-05-16|2025-05-20|楽天証券|特定・源泉徴収あり|8058|三菱商事|買|200|2800|円||0|0|"_qs,
                       u"2025-06-02|2025-06-04|楽天証券|NISA成長投資枠|1306|ＴＯＰＩＸ連動型上場投資信託|買|10|2890.5|円||0|0|"_qs,
                       u"2025-06-10|2025-06-12|楽天証券|特定・源泉徴収あり|8058|三菱商事|売|100|3050|円||0|5078|"_qs,
                       u"2025-06-11|2025-06-13|楽天証券|一般|4755|楽天グループ|買|100|880|円||110|0|"_qs}
        << QList<int>{0, 1, 1, 0} << 2;

    // Prices and fees in dollars at the row's rate; the dollar tax of the NVDA sale withheld
    // in yen: 45.03 x 144.60 = 6,511.338, cut to 6,511. The file says nothing of withholding
    // for its specified account: a note says how it was taken.
    const QStringList us = {
        u"2025-03-12|2025-03-14|楽天証券|特定・源泉徴収あり|AAPL|アップル|買|10|220.84|USドル|148.95|4.86|0|"_qs,
        u"2025-04-07|2025-04-09|楽天証券|特定・源泉徴収あり|NVDA|エヌビディア|買|20|97.64|USドル|147.2|4.3|0|"_qs,
        u"2025-04-22|2025-04-24|楽天証券|NISA成長投資枠|VOO|バンガード・S&P500 ETF|買|3|480.12|USドル|142.8|0|0|"_qs,
        u"2025-06-20|2025-06-24|楽天証券|特定・源泉徴収あり|AAPL|アップル|売|5|201|USドル|145.1|2.21|0|"_qs,
        u"2025-07-01|2025-07-03|楽天証券|特定・源泉徴収あり|NVDA|エヌビディア|売|20|157.25|USドル|144.6|6.92|6511|"_qs};
    // This file has no byte-order mark; the next row adds one.
    QTest::newRow("the Rakuten-style US history in UTF-8 without a byte-order mark")
        << fixture(u"rakuten-us.csv"_qs) << u"楽天証券 取引履歴（米国株式）"_qs << us
        << QList<int>{0, 0, 0, 0} << 1;
    // Adding the UTF-8 byte-order mark in front must change nothing: the same format, trades and
    // counts are expected as for the plain file.
    QTest::newRow("the same US history with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + fixture(u"rakuten-us.csv"_qs)
        << u"楽天証券 取引履歴（米国株式）"_qs << us << QList<int>{0, 0, 0, 0} << 1;

    // Typed by a person: full-width digits and signs, a yen sign and grouping, as the
    // calculators read them; the second row repeats the first and is counted, not taken.
    QTest::newRow("the ledger's own form typed with full-width digits and a repeated row")
        << ownFile(
               {u"２０２５/０５/１６,２０２５-０５-２０,ネット証券,一般,,架空商事,売,１，０００,￥１，２３４．５,円,,９９,１，０００,全角"_qs,
                u"2025-05-16,2025-05-20,ネット証券,一般,,架空商事,売,1000,1234.5,円,,99,1000,重複"_qs})
        << u"この取引履歴の書き出し"_qs
        << QStringList{u"2025-05-16|2025-05-20|ネット証券|一般||架空商事|売|1000|1234.5|円||99|1000|全角"_qs}
        << QList<int>{1, 0, 0, 0} << 1;
}

void tst_BrokerImport::eachKindOfFileGivesItsTrades()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QStringList, trades);
    QFETCH(QList<int>, skipped);
    QFETCH(int, notes);
    // An empty fixture fails here, before the preview could report it as an unknown kind of file.
    QVERIFY(!bytes.isEmpty());
    const BrokerImport::Preview preview = BrokerImport::preview(bytes, {});
    // If the file is refused, the preview's problem is printed as the failure message.
    QVERIFY2(preview.ok, qPrintable(preview.problem));
    QCOMPARE(preview.format, format);
    QCOMPARE(rows(preview.trades), trades);
    QCOMPARE(
        (QList<int>{preview.duplicates, preview.margin, preview.transfersIn, preview.transfersOut}),
        skipped);
    QCOMPARE(preview.notes.size(), notes);
}

void tst_BrokerImport::aBadRowIsNamedAndNothingIsTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QString good
        = u"2025-05-16,2025-05-20,ネット証券,一般,7203,トヨタ自動車,買,100,2650,円,,0,,"_qs;
    // Letters stand in the price where digits belong. The message gives the column number followed
    // by the column's name in brackets.
    QTest::newRow("a price with letters for digits in a Shift-JIS file")
        << fixture(u"rakuten-jp-bad-price.csv"_qs)
        << u"4 行目 12 列目（単価［円］）: 「2,8OO」は数として読めません"_qs;
    QTest::newRow("a day that is not in the calendar")
        << ownFile(
               {good,
                u"2025-02-30,2025-03-04,ネット証券,一般,7203,トヨタ自動車,買,100,2650,円,,0,,"_qs})
        << u"3 行目 1 列目（約定日）: 「2025-02-30」は日付ではありません"_qs;
    // A settlement on 05-14 before a trade on 05-16 is refused at column 2, the settlement date,
    // and both dates are quoted in the message.
    QTest::newRow("a settlement before the trade")
        << ownFile(
               {u"2025-05-16,2025-05-14,ネット証券,一般,7203,トヨタ自動車,買,100,2650,円,,0,,"_qs})
        << u"2 行目 2 列目（受渡日）: 受渡日 2025-05-14 が約定日 2025-05-16 より前です"_qs;
    // The ledger's own form needs an account caption as the export writes it, such as 一般 or
    // 特定・源泉徴収あり; 特定口座 is neither.
    QTest::newRow("an account the ledger does not know")
        << ownFile(
               {u"2025-05-16,2025-05-20,ネット証券,特定口座,7203,トヨタ自動車,買,100,2650,円,,0,,"_qs})
        << u"2 行目 4 列目（口座区分）: 「特定口座」は口座区分として読めません"_qs;
    // 買い is refused even though 買 is read, so the side must match exactly.
    QTest::newRow("a side that is neither purchase nor sale")
        << ownFile(
               {u"2025-05-16,2025-05-20,ネット証券,一般,7203,トヨタ自動車,買い,100,2650,円,,0,,"_qs})
        << u"2 行目 7 列目（売買）: 「買い」は売買の区分として読めません"_qs;
    // A quantity of 0 is refused; the message asks for a number greater than 0.
    QTest::newRow("no shares")
        << ownFile(
               {u"2025-05-16,2025-05-20,ネット証券,一般,7203,トヨタ自動車,買,0,2650,円,,0,,"_qs})
        << u"2 行目 8 列目（数量）: 数量は 0 より大きい数で書いてください"_qs;
    // A USドル row with an empty rate is refused at column 11. Yen rows may leave the rate empty, as
    // the good row does.
    QTest::newRow("a dollar trade without its rate")
        << ownFile(
               {u"2025-05-16,2025-05-20,ネット証券,一般,AAPL,アップル,買,10,201.5,USドル,,0,,"_qs})
        << u"2 行目 11 列目（為替レート）: 円以外の取引には 0 より大きい為替レートが要ります"_qs;
    // The row has 5 of the header's 14 fields, so the fault is named at column 6, the first field
    // that is missing.
    QTest::newRow("a row cut short")
        << ownFile({u"2025-05-16,2025-05-20,ネット証券,一般,7203"_qs})
        << u"2 行目 6 列目（銘柄名）: 欄が足りません（5 個の欄があり、見出しには 14 個あります）"_qs;
    // An SBI-style file whose 預り cell says 特定, padded with spaces, while 課税 says 非課税. The two are
    // named together at column 7, the 預り column.
    QTest::newRow("a specified account said to be tax-free")
        << (u"約定日,銘柄,銘柄コード,市場,取引,期限,預り,課税,約定数量,約定単価,手数料/"
            u"諸経費等,税額,"
            u"受渡日,受渡金額/決済損益\r\n2025/04/08,トヨタ自動車,7203,東証,株式現物買,--, 特定 ,"
            u"非課税,100,2650,0,--,2025/04/10,265000\r\n"_qs)
               .toUtf8()
        << u"2 行目 7 列目（預り）: 口座「特定」（課税「非課税」）は口座区分として読めません"_qs;
    QTest::newRow("a row with more fields than the header")
        << (u"約定日,銘柄,銘柄コード,市場,取引,期限,預り,課税,約定数量,約定単価,手数料/"
            u"諸経費等,税額,受渡日,受渡金額/決済損益\r\n"
            u"2025/04/08,トヨタ自動車,7203,東証,株式現物買,--, 特定 ,--,100,2650,0,--,2025/04/10,"
            u"265000,,\r\n"
            u"2025/04/09,トヨタ自動車,7203,東証,株式現物買,--, 特定 ,--,100,2650,0,--,2025/04/11,"
            u"265000,x,y\r\n"_qs)
               .toUtf8()
        << u"3 行目 15 列目: 欄が多すぎます（16 個の欄があり、見出しには 14 個しかありません）"_qs;
    // Only the start of the message is compared, because it goes on to list the kinds of file the
    // import reads.
    QTest::newRow("a file of no kind the import knows")
        << QByteArray("日付,金額\r\n2025/1/6,1000\r\n")
        << u"見出しの行が見つかりません（読み込めるのは SBI証券 約定履歴、"_qs;
    QTest::newRow("bytes that are neither UTF-8 nor Shift-JIS")
        << QByteArray("\x81\x20,\x80\r\n") << u"1 行目 1 列目: UTF-8 としても Shift-JIS"_qs;
}

// Every refusal must take no trades and must put the problem between a fixed opening (the file
// cannot be taken) and a fixed closing (the history was not changed). The summary must be exactly
// that problem.
void tst_BrokerImport::aBadRowIsNamedAndNothingIsTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const BrokerImport::Preview preview = BrokerImport::preview(bytes, {});
    QVERIFY(!preview.ok);
    QVERIFY(preview.trades.isEmpty());
    QVERIFY2(preview.problem.startsWith(u"このファイルは取り込めません。"_qs + problem),
             qPrintable(preview.problem));
    QVERIFY(preview.problem.endsWith(u"取引履歴は変更していません。"_qs));
    QCOMPARE(BrokerImport::summary(preview), preview.problem);
}

// Writes the five US trades with the export, then reads the bytes back through preview; the rows
// must come back unchanged.
void tst_BrokerImport::theExportReadsBackAsItWasWritten()
{
    QList<Trade> trades = previewed(fixture(u"rakuten-us.csv"_qs));
    QCOMPARE(trades.size(), 5);
    // Texts a spreadsheet would take for formulas, and a comma and quotes that need quoting.
    trades[0].memo = u"=HYPERLINK(\"x\")"_qs;
    trades[1].name = u"-架空, \"株\""_qs;
    trades[2].broker = u"@証券"_qs;
    const QByteArray csv = LedgerCsv::write(trades);
    // The export begins with the UTF-8 byte-order mark, which the BOM row in
    // eachKindOfFileGivesItsTrades shows preview reads past.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.contains(u"約定日,受渡日,証券会社,口座区分,銘柄コード,銘柄名,売買,数量,単価,通貨,"
                         u"為替レート,手数料,税額,メモ\r\n2025-03-12,"_qs.toUtf8()));
    // A text beginning with = or - is written with an apostrophe in front, quoted, and with its
    // inner quotes doubled. Because the rows read back must equal the originals, the import must
    // remove that apostrophe again.
    QVERIFY(csv.contains(u",\"'=HYPERLINK(\"\"x\"\")\"\r\n"_qs.toUtf8()));
    QVERIFY(csv.contains(u",\"'-架空, \"\"株\"\"\","_qs.toUtf8()));
    // One CRLF follows the header and each of the five rows, so the last row is terminated too.
    QCOMPARE(csv.count("\r\n"), 6);
    QCOMPARE(rows(previewed(csv)), rows(trades));
}

void tst_BrokerImport::aSecondImportOfTheSameFileAddsNothing()
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TradeStore store;
    QVERIFY2(store.open(dir.filePath(u"kanelogica.db"_qs)), qPrintable(store.errorString()));
    const QByteArray sbi = fixture(u"sbi-yakujou.csv"_qs);
    const BrokerImport::Preview first = BrokerImport::preview(sbi, {});
    const BrokerImport::Written written = BrokerImport::write(store, first, nullptr);
    QVERIFY(written.ok);
    // The message reports that 5 trades were added to the history.
    QCOMPARE(written.message, u"取引履歴に 5 件の取引を追加しました。"_qs);

    QList<Trade> stored;
    QVERIFY(store.readAll(&stored));
    QCOMPARE(rows(stored), rows(first.trades));
    // The stored trades are passed in so the second preview matches each row against them. All 5
    // trades become duplicates, and the margin row is still counted separately.
    const BrokerImport::Preview second = BrokerImport::preview(sbi, stored);
    QVERIFY(second.ok);
    QVERIFY(second.trades.isEmpty());
    QCOMPARE(second.duplicates, 5);
    QCOMPARE(second.margin, 1);
    QVERIFY2(BrokerImport::summary(second).endsWith(u"取引履歴に追加する取引はありません。"_qs),
             qPrintable(BrokerImport::summary(second)));
    // Writing a preview that has no trades still succeeds, and the count stays at 5.
    QVERIFY(BrokerImport::write(store, second, nullptr).ok);
    QCOMPARE(store.count(), 5);
}

void tst_BrokerImport::aCancelledImportWritesNothing()
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TradeStore store;
    QVERIFY(store.open(dir.filePath(u"kanelogica.db"_qs)));
    const BrokerImport::Preview preview = BrokerImport::preview(fixture(u"rakuten-jp.csv"_qs), {});
    QCOMPARE(preview.trades.size(), 5);

    // With stopAtStep at 1, the write is expected to end cancelled after a single progress dialog
    // whose cancel button reads 中止. The store must then hold none of the 5 trades, so no part of a
    // cancelled write is kept.
    dialogs.stopAtStep = 1;
    const BrokerImport::Written cancelled = BrokerImport::write(store, preview, nullptr);
    QVERIFY(!cancelled.ok);
    QVERIFY(cancelled.cancelled);
    QCOMPARE(cancelled.message, u"取り込みを中止しました。取引履歴は変更していません。"_qs);
    QCOMPARE(dialogs.progressDialogs.size(), 1);
    QCOMPARE(dialogs.progressDialogs[0].cancelText, u"中止"_qs);
    QCOMPARE(store.count(), 0);

    // Set back to 0, the same preview writes all 5 trades, so a cancelled write does not spoil a
    // later one.
    dialogs.stopAtStep = 0;
    const BrokerImport::Written written = BrokerImport::write(store, preview, nullptr);
    QVERIFY(written.ok);
    QCOMPARE(written.added, 5);
    QCOMPARE(store.count(), 5);
}

namespace {

// Turns each trade's account into its caption so accounts compare as readable text.
QStringList accounts(const QList<Trade> &trades)
{
    QStringList captions;
    for (const Trade &trade : trades)
        captions.append(AccountKinds::caption(trade.account));
    return captions;
}

// One unsaid group as "broker year trades account source".
QStringList groups(const BrokerImport::Preview &preview)
{
    // Indexed by the int value of Unsaid::source, so its order must follow that enum's order.
    static const QStringList sources = {u"file"_qs, u"ledger"_qs, u"assumed"_qs, u"chosen"_qs};
    QStringList list;
    for (const BrokerImport::Unsaid &unsaid : preview.unsaid)
        list.append(
            u"%1 %2 %3 %4 %5"_qs.arg(unsaid.broker)
                .arg(unsaid.year)
                .arg(unsaid.trades)
                .arg(AccountKinds::caption(unsaid.account), sources.at(int(unsaid.source))));
    return list;
}

// The captions the expected accounts are written in.
const QString withheld = u"特定・源泉徴収あり"_qs;
const QString declared = u"特定・源泉徴収なし"_qs;

} // namespace

void tst_BrokerImport::theWithholdingLeftUnsaidIsSettledForTheBrokersYear_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Trade>>("stored");
    QTest::addColumn<QStringList>("accounts");
    QTest::addColumn<QStringList>("groups");

    // Purchases with "--" in 課税, the sale of 2025/9/10 with 申告: the account is declared for
    // 2025. The purchase of 12/29 settles on 2026/1/5, a year no row of the file tells of.
    QTest::newRow("purchases with -- take the 申告 of the year's sale; an unknown year is withheld")
        << fixture(u"sbi-yakujou-declared.csv"_qs) << QList<Trade>()
        << QStringList{declared, declared, declared, withheld}
        << QStringList{u"SBI証券 2025 2 特定・源泉徴収なし file"_qs,
                       u"SBI証券 2026 1 特定・源泉徴収あり assumed"_qs};

    // When nothing is said anywhere, the group is taken as withheld, and its source is assumed
    // rather than file or ledger.
    QTest::newRow("-- on every row and nothing in the ledger: withheld, as most accounts are")
        << fixture(u"sbi-yakujou-unsaid.csv"_qs) << QList<Trade>()
        << QStringList{withheld, withheld}
        << QStringList{u"SBI証券 2025 2 特定・源泉徴収あり assumed"_qs};

    // The ledger holds a declared trade of the same broker settled in 2025, and a withheld one
    // of another broker, which says nothing of this one.
    Trade earlier;
    // The year follows settlement. This trade settles on 2025-01-08, within the file's 2025, so
    // its declared account settles that year.
    earlier.tradeDate = QDate(2025, 1, 6);
    earlier.settlementDate = QDate(2025, 1, 8);
    earlier.broker = u"SBI証券"_qs;
    earlier.account = AccountKind::SpecifiedNoWithholding;
    earlier.code = u"9984"_qs;
    earlier.quantity = Decimal::fromInteger(100);
    earlier.unitPrice = Decimal::fromInteger(9000);
    // A copy moved to another broker with withholding. The expected declared result shows that
    // another broker's trades do not decide this broker's year.
    Trade other = earlier;
    other.broker = u"楽天証券"_qs;
    other.account = AccountKind::SpecifiedWithholding;
    other.tradeDate = QDate(2025, 3, 3);
    other.settlementDate = QDate(2025, 3, 5);
    QTest::newRow("-- on every row, the ledger holding the broker's year as declared")
        << fixture(u"sbi-yakujou-unsaid.csv"_qs) << QList<Trade>{earlier, other}
        << QStringList{declared, declared}
        << QStringList{u"SBI証券 2025 2 特定・源泉徴収なし ledger"_qs};
}

void tst_BrokerImport::theWithholdingLeftUnsaidIsSettledForTheBrokersYear()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Trade>, stored);
    QFETCH(QStringList, accounts);
    QFETCH(QStringList, groups);
    // stored serves as the ledger's trades, from which the preview may settle a year the file
    // leaves unsaid.
    const BrokerImport::Preview preview = BrokerImport::preview(bytes, stored);
    QVERIFY2(preview.ok, qPrintable(preview.problem));
    QCOMPARE(::accounts(preview.trades), accounts);
    QCOMPARE(::groups(preview), groups);
    // Each settled year is told in the preview.
    const QString summary = BrokerImport::summary(preview);
    // Every row has a 2025 SBI group of 2 unsaid trades, so the same sentence is sought in each
    // summary.
    QVERIFY2(summary.contains(
                 u"SBI証券の 2025 年の特定口座で源泉徴収の有無が書かれていない取引 2 件は"_qs),
             qPrintable(summary));
}

void tst_BrokerImport::theUserChoosesTheWithholdingNothingElseSettles()
{
    QTemporaryDir dir;
    // previewAsking reads from a path, so the fixture is first written to a file.
    const QString path = dir.filePath(u"SaveFile_000001.csv"_qs);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture(u"sbi-yakujou-unsaid.csv"_qs));
    }
    FakeDialogs dialogs;
    // Picks option 1 of those offered, which the test expects to be 特定・源泉徴収なし, while the dialog
    // proposes option 0.
    dialogs.choices = {1};
    // Starts as true, so the check below shows that previewAsking set it to false.
    bool cancelled = true;
    const BrokerImport::Preview chosen = BrokerImport::previewAsking(path, {}, nullptr, &cancelled);
    QVERIFY(!cancelled);
    // The whole 2025 group is asked about once, not once per trade.
    QCOMPARE(dialogs.choiceDialogs.size(), 1);
    QCOMPARE(dialogs.choiceDialogs[0].options, (QStringList{withheld, declared}));
    QCOMPARE(dialogs.choiceDialogs[0].proposed, 0);
    QCOMPARE(accounts(chosen.trades), (QStringList{declared, declared}));
    QVERIFY(chosen.notes.contains(u"SBI証券の 2025 年の特定口座で源泉徴収の有無が書かれていない"
                                  u"取引 2 件は、選んだとおり「特定・源泉徴収なし」として取り込み"
                                  u"ます。"_qs));

    // Cancelling the question cancels the import.
    BrokerImport::previewAsking(path, {}, nullptr, &cancelled);
    // The question is asked again, and this time the import must report itself cancelled.
    QVERIFY(cancelled);
}

// The fixture's margin row and its transfers are counted in separate fields, and only 1 trade is
// taken. The summary names each skipped kind with its count and its file lines, with two lines
// joined by 、 as in 5、6.
void tst_BrokerImport::sharesMovedInAndOutAreCountedApartAndNamedByLine()
{
    const BrokerImport::Preview preview
        = BrokerImport::preview(fixture(u"rakuten-jp-transfers.csv"_qs), {});
    QVERIFY2(preview.ok, qPrintable(preview.problem));
    QCOMPARE(preview.trades.size(), 1);
    QCOMPARE((QList<int>{preview.margin, preview.transfersIn, preview.transfersOut}),
             (QList<int>{1, 1, 2}));
    const QString summary = BrokerImport::summary(preview);
    for (const QString &said : {u"取り込まない入庫: 1 件"_qs, u"取り込まない出庫: 2 件"_qs,
                                u"信用取引の 1 件（4 行目）は取り込みません"_qs,
                                u"入庫の 1 件（3 行目）は"_qs, u"出庫の 2 件（5、6 行目）は"_qs})
        QVERIFY2(summary.contains(said), qPrintable(summary));
}

QTEST_MAIN(tst_BrokerImport)
#include "tst_brokerimport.moc"
