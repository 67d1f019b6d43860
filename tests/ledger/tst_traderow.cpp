// A row of the table of trades as a person or another program may have left it: the plain forms
// the program writes are read straight from the file's bytes, every other form as before.
#include "ledger/tradestore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A whole row of texts, a purchase of 100 shares at 2,500 yen.
QMap<QString, QVariant> plainRow()
{
    // Every column of the table is given, the rate and tax as SQL nulls and the memo as empty
    // text, so the row reads as one trade. Each data row of the test changes one column only, so a
    // refusal can come from no other cell.
    return {
        {u"yakujoubi"_qs, u"2024-01-05"_qs},   {u"ukewatashibi"_qs, u"2024-01-09"_qs},
        {u"shoukengaisha"_qs, u"SBI証券"_qs}, {u"kouzakubun"_qs, u"特定・源泉徴収あり"_qs},
        {u"meigaracode"_qs, u"7203"_qs},       {u"meigaramei"_qs, u"トヨタ自動車"_qs},
        {u"baibai"_qs, u"買"_qs},              {u"suuryou"_qs, u"100"_qs},
        {u"tanka"_qs, u"2500"_qs},             {u"tsuuka"_qs, u"円"_qs},
        {u"kawaserate"_qs, QVariant()},        {u"tesuuryou"_qs, u"55"_qs},
        {u"zeigaku"_qs, QVariant()},           {u"memo"_qs, u""_qs},
    };
}

// The value of `column` as the trade holds it: dates ISO, amounts in their plain form, none
// as "なし".
QString fieldOf(const Trade &trade, const QString &column)
{
    // An absent amount reads as "なし", which is how the data table spells a rate that read as none.
    const auto optional = [](const std::optional<Decimal> &amount) {
        return amount ? amount->toString() : u"なし"_qs;
    };
    // Columns not compared here (meigaracode, meigaramei, tsuuka) fall through to the empty text
    // at the end. An invalid date also gives empty ISO text, which is what "an empty settlement
    // date is none" expects.
    if (column == u"yakujoubi"_qs)
        return trade.tradeDate.toString(Qt::ISODate);
    if (column == u"ukewatashibi"_qs)
        return trade.settlementDate.toString(Qt::ISODate);
    if (column == u"shoukengaisha"_qs)
        return trade.broker;
    if (column == u"kouzakubun"_qs)
        return AccountKinds::caption(trade.account);
    if (column == u"baibai"_qs)
        return TradeSides::caption(trade.side);
    if (column == u"suuryou"_qs)
        return trade.quantity.toString();
    if (column == u"tanka"_qs)
        return trade.unitPrice.toString();
    if (column == u"kawaserate"_qs)
        return optional(trade.rate);
    if (column == u"tesuuryou"_qs)
        return trade.fee.toString();
    if (column == u"zeigaku"_qs)
        return optional(trade.withheldTax);
    if (column == u"memo"_qs)
        return trade.memo;
    return {};
}

} // namespace

class TestTradeRow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row, so ++m_files gives
    // every row a new file (-1.db, -2.db and so on), and no row sees another's trade. Opening a
    // store is the only thing done to the file before writeRaw inserts into torihiki, so this open
    // must leave that table in place.
    void init();
    void cellReadsAsItsColumnTakesIt_data();
    void cellReadsAsItsColumnTakesIt();
    void textsSharedByRowsStayEachRowsOwn();

private:
    // Writes `rows` as they are (texts, numbers or nulls) through a connection of the test's own.
    void writeRaw(const QList<QMap<QString, QVariant>> &rows);

    // Made once for the test object; every row's file stays in it until the object goes.
    QTemporaryDir m_dir;
    QString m_path;
    int m_files = 0;
};

void TestTradeRow::init()
{
    // A file of its own for every row of a table.
    m_path = m_dir.filePath(u"kanelogica-%1.db"_qs.arg(++m_files));
    TradeStore store;
    QVERIFY2(store.open(m_path), qPrintable(store.errorString()));
}

// The connection lives inside the inner block so the QSqlDatabase and its queries are gone before
// removeDatabase, as Qt needs for a named connection to be dropped. The store's own reading plays
// no part in what gets written.
void TestTradeRow::writeRaw(const QList<QMap<QString, QVariant>> &rows)
{
    const QString connection = u"raw"_qs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, connection);
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        for (const auto &row : rows) {
            QSqlQuery query(db);
            QStringList marks;
            // One "?" per key. keys() and the range-for over values both walk the QMap in key
            // order, so the nth value is bound to the nth column name.
            for (qsizetype i = 0; i < row.size(); ++i)
                marks.append(u"?"_qs);
            QVERIFY(query.prepare(u"INSERT INTO torihiki (%1) VALUES (%2)"_qs.arg(
                row.keys().join(u", "_qs), marks.join(u", "_qs))));
            for (const QVariant &value : row)
                query.addBindValue(value);
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// A refusal row puts in "read" the caption that TradeStore::columnOf maps back to the column under
// test, such as "数量" for suuryou. Every other row gives the text fieldOf should return.
void TestTradeRow::cellReadsAsItsColumnTakesIt_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("read"); // the field as fieldOf gives it, or the refused caption

    const auto row = [](const char *name, const QString &column, const QVariant &stored,
                        const QString &read) {
        QTest::newRow(name) << column << stored << read;
    };
    row("a plain amount reads as written", u"suuryou"_qs, u"1234.5"_qs, u"1234.5"_qs);
    row("six decimals read exactly", u"tanka"_qs, u"0.000001"_qs, u"0.000001"_qs);
    row("a negative amount reads", u"zeigaku"_qs, u"-500"_qs, u"-500"_qs);
    row("grouping commas read as a person writes them", u"tanka"_qs, u"1,234"_qs, u"1234"_qs);
    row("full-width digits read as half-width", u"tanka"_qs, u"１２３"_qs, u"123"_qs);
    row("spaces around an amount are left out", u"tesuuryou"_qs, u" 275 "_qs, u"275"_qs);
    row("a yen sign before an amount is read", u"tesuuryou"_qs, u"¥275"_qs, u"275"_qs);
    row("a trailing point reads as the whole number", u"suuryou"_qs, u"5."_qs, u"5"_qs);
    row("thirteen whole digits read", u"tanka"_qs, u"1234567890123"_qs, u"1234567890123"_qs);
    // Bound as qlonglong so SQLite stores an integer rather than text, the one row that reaches
    // the reader as a number.
    row("a number stored as a number reads", u"suuryou"_qs, QVariant(qlonglong(300)), u"300"_qs);
    row("seven decimals are refused", u"suuryou"_qs, u"1.1234567"_qs, u"数量"_qs);
    row("a text that is no number is refused", u"tanka"_qs, u"12a"_qs, u"単価"_qs);
    // An empty fee is refused while an empty rate reads as none: rate and tax are optional in
    // Trade, the fee is not.
    row("an empty amount is refused", u"tesuuryou"_qs, u""_qs, u"手数料"_qs);
    row("an empty rate is none", u"kawaserate"_qs, u""_qs, u"なし"_qs);
    row("a rate of spaces is none", u"kawaserate"_qs, u"　 "_qs, u"なし"_qs);
    row("a rate reads", u"kawaserate"_qs, u"151.25"_qs, u"151.25"_qs);
    row("an ISO date reads", u"yakujoubi"_qs, u"2024-02-29"_qs, u"2024-02-29"_qs);
    row("a date with slashes reads as the ISO reading takes it", u"ukewatashibi"_qs,
        u"2024/01/09"_qs, u"2024-01-09"_qs);
    row("an empty settlement date is none", u"ukewatashibi"_qs, u""_qs, QString());
    row("a day that no month has is refused", u"yakujoubi"_qs, u"2023-02-29"_qs, u"約定日"_qs);
    row("the year zero is refused", u"yakujoubi"_qs, u"0000-01-05"_qs, u"約定日"_qs);
    row("an account with spaces around it reads", u"kouzakubun"_qs, u" 一般 "_qs, u"一般"_qs);
    row("an account the ledger does not know is refused", u"kouzakubun"_qs, u"特定"_qs,
        u"口座区分"_qs);
    row("a side reads", u"baibai"_qs, u"売"_qs, u"売"_qs);
    row("a side the ledger does not know is refused", u"baibai"_qs, u"買い"_qs, u"売買"_qs);
    // The broker keeps its leading space, where the account's spaces in the row above were left
    // out.
    row("a broker is read as written", u"shoukengaisha"_qs, u" 楽天証券"_qs, u" 楽天証券"_qs);
    row("a memo is read as written", u"memo"_qs, u"NISA 枠の確認\n済み"_qs,
        u"NISA 枠の確認\n済み"_qs);
}

void TestTradeRow::cellReadsAsItsColumnTakesIt()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, read);

    QMap<QString, QVariant> values = plainRow();
    // insert replaces that one column's value in the otherwise plain row.
    values.insert(column, stored);
    writeRaw({values});
    TradeStore store;
    QVERIFY(store.open(m_path));
    QList<Trade> trades;
    const bool ok = store.readAll(&trades);
    // Picks the refusal branch. For "12a" in tanka, read is "単価" and columnOf gives tanka, so the
    // message must contain "1 番の取引の 単価「", as the file holds one trade.
    if (TradeStore::columnOf(read) == column) {
        QVERIFY(!ok);
        QVERIFY2(store.errorString().contains(u"1 番の取引の %1「"_qs.arg(read)),
                 qPrintable(store.errorString()));
        return;
    }
    QVERIFY2(ok, qPrintable(store.errorString()));
    QCOMPARE(trades.size(), 1);
    QCOMPARE(fieldOf(trades.constFirst(), column), read);
}

void TestTradeRow::textsSharedByRowsStayEachRowsOwn()
{
    // The same broker, issue and currency on many rows are one text each: a change to one
    // trade's copy is its own.
    QList<QMap<QString, QVariant>> rows;
    // The fourth broker differs from the first and third only by a trailing space, which must
    // survive reading.
    const QStringList brokers{u"A証券"_qs, u"B証券"_qs, u"A証券"_qs, u"A証券 "_qs};
    for (const QString &broker : brokers) {
        QMap<QString, QVariant> row = plainRow();
        row.insert(u"shoukengaisha"_qs, broker);
        rows.append(row);
    }
    writeRaw(rows);
    TradeStore store;
    QVERIFY(store.open(m_path));
    QList<Trade> trades;
    QVERIFY2(store.readAll(&trades), qPrintable(store.errorString()));
    QCOMPARE(trades.size(), brokers.size());
    for (qsizetype i = 0; i < brokers.size(); ++i)
        QCOMPARE(trades.at(i).broker, brokers.at(i));
    // Changing trade 0 must leave trade 2, whose broker text was equal, as it was. QString's copy
    // on write ensures this even if the two share data.
    trades[0].broker += u"（本店）"_qs;
    QCOMPARE(trades.at(2).broker, u"A証券"_qs);
    QCOMPARE(trades.at(0).broker, u"A証券（本店）"_qs);
}

QTEST_GUILESS_MAIN(TestTradeRow)
#include "tst_traderow.moc"
