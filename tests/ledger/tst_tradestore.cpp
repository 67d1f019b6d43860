/*
 * Checks TradeStore against the SQLite file it shares with SimDatabase. Opening adds the trades
 * table to a file the calculators made without touching their tables or rows, a new file gets
 * both, and a file that is no database is refused and left as it was. Further tests round-trip
 * every field and check that insertAll writes all rows or none when a row lacks a date, the file
 * refuses one, progress cancels, or the file and its journal are copied mid-import. The helpers
 * read the file through their own named connections, so they see what is on disk rather than what
 * the store holds. init gives each test a new empty folder.
 */
#include "ledger/tradestore.h"

#include "store/simdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every row of the calculator tables as SQLite quotes its values (type and all), with the
// statement that made each table: what must not change when the table of trades is added.
QStringList calculatorTables(const QString &path)
{
    // Opened read-only so taking the dump cannot change the file it compares. quote() makes each
    // value carry its type, so text "12.5" and real 12.5 dump differently.
    QStringList dump;
    const QString connection = u"dump"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, connection);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_qs);
        if (!db.open())
            return {u"cannot open"_qs};
        QSqlQuery query(db);
        for (const SimDatabase::Table &table : SimDatabase::tables()) {
            query.exec(u"SELECT sql FROM sqlite_master WHERE name = '%1'"_qs.arg(table.name));
            while (query.next())
                dump.append(query.value(0).toString());
            QStringList quotes;
            for (const QString &column : table.columns)
                quotes.append(u"quote(\"%1\")"_qs.arg(column));
            query.exec(u"SELECT rowid, %1 FROM %2 ORDER BY rowid"_qs.arg(quotes.join(u", "_qs),
                                                                         table.name));
            while (query.next()) {
                QStringList row;
                // i runs to quotes.size() inclusive because column 0 is the rowid and the quoted
                // columns follow: three columns give four values a row.
                for (int i = 0; i <= quotes.size(); ++i)
                    row.append(query.value(i).toString());
                dump.append(table.name + u": "_qs + row.join(u"|"_qs));
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return dump;
}

// Gives the declared types of torihiki's columns, joined by commas, as its first item, then each
// row with its values joined by "|". NULL is written out so a null stays apart from empty text.
QStringList rawTrades(const QString &path)
{
    QStringList rows;
    const QString connection = u"raw"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, connection);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(u"SELECT * FROM torihiki ORDER BY rowid"_qs);
        while (query.next()) {
            QStringList row;
            // Reads the first TradeStore::columns().size() columns of SELECT * by position, in the
            // table's own column order.
            for (int i = 0; i < TradeStore::columns().size(); ++i)
                row.append(query.isNull(i) ? u"NULL"_qs : query.value(i).toString());
            rows.append(row.join(u"|"_qs));
        }
        // Prepended so index 0 is the type line and rows start at index 1, as the callers'
        // raw.at(1) expects.
        query.exec(u"SELECT group_concat(type) FROM pragma_table_info('torihiki')"_qs);
        query.next();
        rows.prepend(query.value(0).toString());
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

Trade plainTrade(int n)
{
    Trade trade;
    // n % 300 keeps trade dates within 300 days of the first, even for the 5000-trade import. The
    // price 2000 + n makes each trade differ. Fields not set keep Trade's defaults, which the raw
    // row of plainTrade(1) shows as 買, 円, a fee of 0 and NULL rate, tax and memo.
    trade.tradeDate = QDate(2025, 1, 6).addDays(n % 300);
    trade.settlementDate = trade.tradeDate.addDays(2);
    trade.broker = u"A証券"_qs;
    trade.code = u"7203"_qs;
    trade.name = u"トヨタ自動車"_qs;
    trade.quantity = Decimal::fromInteger(100);
    trade.unitPrice = Decimal::fromInteger(2000 + n);
    return trade;
}

} // namespace

class TestTradeStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tableIsAddedToAnOlderFile();
    void newFileIsMadeWithTheTable();
    void fileThatIsNoDatabaseIsLeftAlone();
    void everyColumnRoundTrips();
    void insertAllIsAllOrNothing_data();
    void insertAllIsAllOrNothing();
    void killedImportLeavesTheTableAsItWas();

private:
    // Recreated in init; replacing it deletes the previous test's folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestTradeStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"kanelogica.db"_qs);
}

void TestTradeStore::tableIsAddedToAnOlderFile()
{
    // A file as the calculators made it before the ledger existed.
    QString error;
    QVERIFY2(SimDatabase::create(m_path, &error, 3, QDate(2024, 11, 5)), qPrintable(error));
    {
        SimDatabase calculator;
        QVERIFY(calculator.open(m_path, u"kokunaikabu"_qs));
        // A changed row, so the dump holds more than a new file's starting rows.
        QVERIFY(
            calculator.update(2, {{u"meigaramei"_qs, u"ソニー"_qs}, {u"kaine"_qs, u"12.5"_qs}}));
    }
    const QStringList before = calculatorTables(m_path);
    // More than eight lines shows the dump read real tables and rows, not the one-line "cannot
    // open".
    QVERIFY(before.size() > 8);

    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    QCOMPARE(store.count(), 0);
    Trade trade = plainTrade(0);
    QVERIFY2(store.insert(trade), qPrintable(store.errorString()));
    store.close();
    // Compared after close. Each calculator table's statement and each quoted value, type
    // included, must be what it was.
    QCOMPARE(calculatorTables(m_path), before);
    // Each of the 14 columns is declared TEXT; index 0 of rawTrades is this type line.
    QCOMPARE(rawTrades(m_path).constFirst(), QStringList(14, u"TEXT"_qs).join(u","_qs));

    // Opened again, the table is there and the calculators still open their tables.
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    QCOMPARE(store.count(), 1);
    SimDatabase calculator;
    QVERIFY2(calculator.open(m_path, u"gaikayokin"_qs), qPrintable(calculator.errorString()));
}

void TestTradeStore::newFileIsMadeWithTheTable()
{
    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    QCOMPARE(store.count(), 0);
    SimDatabase calculator;
    QVERIFY(calculator.open(m_path, u"kokunaikabu"_qs));
    // A new file also gets the calculators' starting rows, SimDatabase::newFileRows of them in
    // kokunaikabu.
    QCOMPARE(calculator.count(), SimDatabase::newFileRows);
}

void TestTradeStore::fileThatIsNoDatabaseIsLeftAlone()
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("約定日,銘柄\n");
    file.close();
    TradeStore store;
    // The open must fail with the SQLite message, and the bytes read back below show the file was
    // not rewritten.
    QVERIFY(!store.open(m_path));
    QVERIFY2(store.errorString().contains(u"SQLite のデータベース ファイルではありません"_qs),
             qPrintable(store.errorString()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("約定日,銘柄\n"));
}

void TestTradeStore::everyColumnRoundTrips()
{
    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    Trade foreign;
    foreign.tradeDate = QDate(2025, 12, 29);
    foreign.settlementDate = QDate(2026, 1, 5);
    foreign.broker = u"B証券, \"米国株\""_qs;
    foreign.account = AccountKind::NisaGrowth;
    foreign.code = u"AAPL"_qs;
    foreign.name = u"アップル"_qs;
    foreign.side = TradeSide::Sell;
    // parse returns an optional: the amounts a trade must have are dereferenced, while rate and
    // tax are kept as optionals.
    foreign.quantity = *Decimal::parse(u"0.5"_qs);
    foreign.unitPrice = *Decimal::parse(u"195.123456"_qs);
    foreign.currency = u"USドル"_qs;
    foreign.rate = Decimal::parse(u"150.25"_qs);
    foreign.fee = *Decimal::parse(u"0.48"_qs);
    foreign.withheldTax = Decimal::parse(u"1234"_qs);
    foreign.memo = u"一部売却\n二行目"_qs;
    Trade yen = plainTrade(1);
    yen.account = AccountKind::General;
    QVERIFY(store.insert(foreign));
    QVERIFY(store.insert(yen));
    // insert writes the new id back into the trade, and ids rise in the order of insertion.
    QVERIFY(foreign.id > 0 && yen.id > foreign.id);

    QList<Trade> read;
    QVERIFY2(store.readAll(&read), qPrintable(store.errorString()));
    // List equality compares every field, ids included, in the order the trades were inserted.
    QCOMPARE(read, (QList<Trade>{foreign, yen}));
    // Stored as plain text: ISO dates, amounts as written, kinds by their captions, NULL for
    // what the yen trade lacks (its rate, its tax, its memo).
    const QStringList raw = rawTrades(m_path);
    // The broker's comma and quotes and the memo's line break are stored as they are, with no
    // escaping.
    QCOMPARE(raw.at(1),
             u"2025-12-29|2026-01-05|B証券, \"米国株\"|NISA成長投資枠|AAPL|アップル|売|0.5|"
             u"195.123456|USドル|150.25|0.48|1234|一部売却\n二行目"_qs);
    QCOMPARE(raw.at(2), u"2025-01-07|2025-01-09|A証券|一般|7203|トヨタ自動車|買|100|2001|円|NULL|0|"
                        u"NULL|NULL"_qs);

    yen.quantity = Decimal::fromInteger(300);
    QVERIFY(store.update(yen));
    QVERIFY(store.remove(foreign.id));
    // A second remove of the same id finds no row and returns false.
    QVERIFY(!store.remove(foreign.id));
    QVERIFY(store.readAll(&read));
    QCOMPARE(read, QList<Trade>{yen});
}

void TestTradeStore::insertAllIsAllOrNothing_data()
{
    QTest::addColumn<int>("badRow");   // a row without a trade date, or -1
    QTest::addColumn<bool>("refused"); // the file refuses row 1000
    QTest::addColumn<int>("cancelAt"); // progress says stop at this count, or -1
    QTest::addColumn<bool>("written");

    QTest::newRow("every row is written") << -1 << false << -1 << true;
    QTest::newRow("a row without a trade date leaves nothing") << 700 << false << -1 << false;
    QTest::newRow("a row the file refuses leaves nothing") << -1 << true << -1 << false;
    QTest::newRow("a cancel half way leaves nothing") << -1 << false << 1000 << false;
    // 1200 is the last progress call, after every row is handled; a cancel there must still roll
    // back.
    QTest::newRow("a cancel at the last progress leaves nothing") << -1 << false << 1200 << false;
}

void TestTradeStore::insertAllIsAllOrNothing()
{
    QFETCH(int, badRow);
    QFETCH(bool, refused);
    QFETCH(int, cancelAt);
    QFETCH(bool, written);

    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    Trade first = plainTrade(0);
    QVERIFY(store.insert(first));
    // A separate connection adds a trigger that aborts any insert whose memo is 'refuse'. That
    // memo goes on trades[999], the 1000th trade, so the message names "1000 件目".
    if (refused) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"trigger"_qs);
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(
            query.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON torihiki "
                       u"WHEN NEW.memo = 'refuse' BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs),
            qPrintable(query.lastError().text()));
        query.finish();
        db.close();
    }
    // In its own if so db has left its block and closed before removeDatabase.
    if (refused)
        QSqlDatabase::removeDatabase(u"trigger"_qs);

    QList<Trade> trades;
    for (int n = 0; n < 1200; ++n)
        trades.append(plainTrade(n));
    if (badRow >= 0)
        trades[badRow].tradeDate = QDate();
    if (refused)
        trades[999].memo = u"refuse"_qs;
    int lastDone = 0;
    // Returns false, asking to stop, when done reaches cancelAt; with cancelAt -1 it never does.
    const auto progress = [&](int done, int total) {
        // QCOMPARE returns from the function it is in, so it sits in a void lambda; the
        // bool-returning progress could not hold it.
        [&] {
            QCOMPARE(total, 1200);
        }();
        lastDone = done;
        return done != cancelAt;
    };
    bool cancelled = false;
    QCOMPARE(store.insertAll(trades, progress, &cancelled), written);
    // cancelled is set only when progress asked to stop, not for a bad or refused row.
    QCOMPARE(cancelled, cancelAt >= 0);
    if (written) {
        QCOMPARE(lastDone, 1200);
        QCOMPARE(store.count(), 1201);
        // ids are written back into the list and follow first's. With first.id 1, the new ones run
        // from 2 to 1201.
        QCOMPARE(trades.constFirst().id, first.id + 1);
        QCOMPARE(trades.constLast().id, first.id + 1200);
        return;
    }
    QCOMPARE(store.count(), 1);
    // On failure no id is written back, so every trade keeps 0.
    QVERIFY(std::all_of(trades.cbegin(), trades.cend(), [](const Trade &t) { return t.id == 0; }));
    if (badRow >= 0)
        QVERIFY2(store.errorString().contains(u"701 件目の取引に約定日がありません"_qs),
                 qPrintable(store.errorString()));
    if (refused)
        QVERIFY2(store.errorString().contains(u"1000 件目の取引"_qs),
                 qPrintable(store.errorString()));
    // The store still works after the rollback.
    QList<Trade> one{plainTrade(5)};
    // insertAll with only the list, no progress or flag.
    QVERIFY2(store.insertAll(one), qPrintable(store.errorString()));
    QCOMPARE(store.count(), 2);
}

// What a program killed in the middle of an import leaves on the disk is the file as it is at
// that moment with its journal beside it: a copy of both taken half way through a long import
// opens with the table as it was before.
void TestTradeStore::killedImportLeavesTheTableAsItWas()
{
    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
    Trade first = plainTrade(0);
    QVERIFY(store.insert(first));
    const qint64 sizeBefore = QFileInfo(m_path).size();

    // Long memos, so that the import outgrows SQLite's cache and writes into the file before it
    // commits.
    QList<Trade> trades;
    for (int n = 0; n < 5000; ++n) {
        trades.append(plainTrade(n));
        // 5000 memos of 2000 characters each; the character cycles through 50 values as n grows.
        trades.last().memo = QString(2000, QChar(u'あ' + n % 50));
    }
    const QString killed = m_dir->filePath(u"killed.db"_qs);
    // At 4000 it copies the file and its "-journal" rollback journal as they stand
    // mid-transaction. Returning false from 4000 on cancels the import.
    const auto copyHalfWay = [&](int done, int) {
        if (done == 4000) {
            QFile::copy(m_path, killed);
            QFile::copy(m_path + u"-journal"_qs, killed + u"-journal"_qs);
        }
        return done < 4000;
    };
    bool cancelled = false;
    QVERIFY(!store.insertAll(trades, copyHalfWay, &cancelled));
    QVERIFY(cancelled);
    store.close();
    // The journal existed when copied, so the copy is the file of a transaction that never
    // committed.
    QVERIFY(QFileInfo::exists(killed + u"-journal"_qs));
    QVERIFY(QFileInfo(killed).size() > sizeBefore); // the half-done import reached the file

    // SQLite treats the journal beside the copy as hot and rolls the half import back before the
    // read, so only the first trade remains.
    QVERIFY2(store.open(killed), qPrintable(store.errorString()));
    QList<Trade> read;
    QVERIFY2(store.readAll(&read), qPrintable(store.errorString()));
    QCOMPARE(read, QList<Trade>{first});
}

QTEST_GUILESS_MAIN(TestTradeStore)
#include "tst_tradestore.moc"
