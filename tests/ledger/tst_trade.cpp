/*
 * Tests the caption tables for account kinds and trade sides, and Trade::duplicateKey. Captions
 * must map both ways for every kind that AccountKinds::all lists, and fromCaption returns
 * std::nullopt for any text that is not an exact caption. Each duplicateKey row starts from one
 * trade, changes a single field in a copy, and states whether the two keys compare equal.
 */
#include "ledger/trade.h"

#include <QTest>

class TestTrade : public QObject
{
    Q_OBJECT

private slots:
    void captionsReadBack();
    void duplicateKey_data();
    void duplicateKey();
};

void TestTrade::captionsReadBack()
{
    QStringList captions;
    for (AccountKind kind : AccountKinds::all()) {
        captions.append(AccountKinds::caption(kind));
        // Every caption must map back to the kind that produced it.
        QCOMPARE(AccountKinds::fromCaption(captions.last()), kind);
    }
    // Comparing the whole list also fixes the order in which all() yields the kinds.
    QCOMPARE(captions, (QStringList{u"特定・源泉徴収あり"_qs, u"特定・源泉徴収なし"_qs, u"一般"_qs,
                                    u"NISA成長投資枠"_qs, u"NISAつみたて投資枠"_qs}));
    // A caption prefix that two kinds share is not accepted as either kind.
    QCOMPARE(AccountKinds::fromCaption(u"特定"_qs), std::nullopt);
    QCOMPARE(TradeSides::fromCaption(u"買"_qs), TradeSide::Buy);
    QCOMPARE(TradeSides::fromCaption(u"売"_qs), TradeSide::Sell);
    QCOMPARE(TradeSides::fromCaption(u"買付"_qs), std::nullopt);
}

void TestTrade::duplicateKey_data()
{
    QTest::addColumn<QString>("field"); // what the second trade changes
    QTest::addColumn<bool>("same");

    QTest::newRow("the same trade is a duplicate") << QString() << true;
    QTest::newRow("another broker is still a duplicate") << u"broker"_qs << true;
    QTest::newRow("another fee or memo is still a duplicate") << u"fee"_qs << true;
    QTest::newRow("the name does not count when there is a code") << u"name"_qs << true;
    QTest::newRow("another date is another trade") << u"date"_qs << false;
    QTest::newRow("another code is another trade") << u"code"_qs << false;
    QTest::newRow("the name counts when there is no code") << u"name without code"_qs << false;
    QTest::newRow("another side is another trade") << u"side"_qs << false;
    QTest::newRow("another quantity is another trade") << u"quantity"_qs << false;
    QTest::newRow("another price is another trade") << u"price"_qs << false;
    QTest::newRow("another account is another trade") << u"account"_qs << false;
}

void TestTrade::duplicateKey()
{
    QFETCH(QString, field);
    QFETCH(bool, same);
    Trade a;
    a.tradeDate = QDate(2025, 5, 16);
    a.broker = u"A証券"_qs;
    a.code = u"7203"_qs;
    a.name = u"トヨタ自動車"_qs;
    a.quantity = Decimal::fromInteger(100);
    a.unitPrice = *Decimal::parse(u"2800.5"_qs);
    // b starts as an exact copy, so the only difference is the field the row names.
    Trade b = a;
    if (field == u"broker")
        b.broker = u"B証券"_qs;
    else if (field == u"fee") {
        b.fee = Decimal::fromInteger(99);
        b.memo = u"メモ"_qs;
    } else if (field == u"name")
        b.name = u"トヨタ"_qs;
    else if (field == u"date")
        b.tradeDate = a.tradeDate.addDays(1);
    else if (field == u"code")
        b.code = u"7201"_qs;
    else if (field == u"name without code") {
        // Both codes are cleared, so the name is the only thing left to tell the two stocks apart.
        a.code.clear();
        b.code.clear();
        b.name = u"トヨタ"_qs;
    } else if (field == u"side")
        b.side = TradeSide::Sell;
    else if (field == u"quantity")
        b.quantity = Decimal::fromInteger(200);
    else if (field == u"price")
        b.unitPrice = *Decimal::parse(u"2800.25"_qs);
    else if (field == u"account")
        b.account = AccountKind::NisaGrowth;
    // Only equality of the keys is compared; how a key is built is left to Trade.
    QCOMPARE(a.duplicateKey() == b.duplicateKey(), same);
}

QTEST_APPLESS_MAIN(TestTrade)
#include "tst_trade.moc"
