#include "ledger/costbasis.h"

#include <QTest>

namespace {

// One sale's figures as the ledger works them, in yen.
struct SaleFigures
{
    qint64 unitCost;
    qint64 cost;
    qint64 proceeds;
    qint64 fee;
    qint64 gain;
    int taxYear;
    bool operator==(const SaleFigures &) const = default;
};

// What is held at the end: quantity, book value and the average shown, in yen.
struct HoldingFigures
{
    QString quantity;
    qint64 bookValue;
    qint64 averageCost;
    bool operator==(const HoldingFigures &) const = default;
};

// Trades are written compactly: date, side, quantity, price, fee; a settlement two days later
// unless given; one broker's specified account unless changed.
struct TradeBuilder
{
    Trade trade;
    TradeBuilder(const char *date, TradeSide side, const char *quantity, const char *price,
                 const char *fee = "0")
    {
        static qint64 nextId = 1;
        trade.id = nextId++;
        trade.tradeDate = QDate::fromString(QLatin1StringView(date), Qt::ISODate);
        trade.settlementDate = trade.tradeDate.addDays(2);
        trade.broker = u"A証券"_qs;
        trade.code = u"7203"_qs;
        trade.name = u"トヨタ自動車"_qs;
        trade.side = side;
        trade.quantity = *Decimal::parse(QLatin1StringView(quantity));
        trade.unitPrice = *Decimal::parse(QLatin1StringView(price));
        trade.fee = *Decimal::parse(QLatin1StringView(fee));
    }
    TradeBuilder &settled(const char *date)
    {
        trade.settlementDate = QDate::fromString(QLatin1StringView(date), Qt::ISODate);
        return *this;
    }
    TradeBuilder &dollars(const char *rate)
    {
        trade.currency = u"USドル"_qs;
        trade.code = u"AAPL"_qs;
        trade.name = u"アップル"_qs;
        trade.rate = Decimal::parse(QLatin1StringView(rate));
        return *this;
    }
    TradeBuilder &in(AccountKind account, const QString &broker)
    {
        trade.account = account;
        trade.broker = broker;
        return *this;
    }
    operator Trade() const { return trade; }
};

TradeBuilder buy(const char *date, const char *quantity, const char *price, const char *fee = "0")
{
    return {date, TradeSide::Buy, quantity, price, fee};
}

TradeBuilder sell(const char *date, const char *quantity, const char *price, const char *fee = "0")
{
    return {date, TradeSide::Sell, quantity, price, fee};
}

} // namespace

Q_DECLARE_METATYPE(QList<SaleFigures>)
Q_DECLARE_METATYPE(QList<HoldingFigures>)

class TestCostBasis : public QObject
{
    Q_OBJECT

private slots:
    void workedSequences_data();
    void workedSequences();
    void saleOfMoreThanHeldIsRefused();
};

void TestCostBasis::workedSequences_data()
{
    QTest::addColumn<QList<Trade>>("trades");
    QTest::addColumn<QList<SaleFigures>>("sales");
    QTest::addColumn<QList<HoldingFigures>>("holdings");

    // 1,000 shares at 800 with 500 fee: 800,500; 4,000 at 818 with 1,100 fee: 3,273,100.
    // Held 5,000 at 4,073,600: 814.72 a share, rounded up to 815.
    // Sold 1,000 at 900 with 600 fee: 900,000 - 600 - 815 x 1,000 = 84,400.
    // The 4,000 left are carried at 815 x 4,000 = 3,260,000 (not 4,073,600 - 815,000).
    QTest::newRow("the tax office's sequence carries 815 x 4,000")
        << QList<Trade>{buy("2025-04-01", "1000", "800", "500"),
                        buy("2025-05-12", "4000", "818", "1100"),
                        sell("2025-07-01", "1000", "900", "600")}
        << QList<SaleFigures>{{815, 815'000, 900'000, 600, 84'400, 2025}}
        << QList<HoldingFigures>{{u"4000"_qs, 3'260'000, 815}};

    // 100 at 1,500 = 150,000 and 200 at 1,200 = 240,000: 390,000 / 300 = 1,300.
    // Sold 150 at 1,400 with 550 fee: 210,000 - 550 - 195,000 = 14,450; 150 left at 195,000.
    QTest::newRow("two purchases at different prices and a partial sale")
        << QList<Trade>{buy("2025-04-01", "100", "1500"), buy("2025-04-08", "200", "1200"),
                        sell("2025-06-02", "150", "1400", "550")}
        << QList<SaleFigures>{{1300, 195'000, 210'000, 550, 14'450, 2025}}
        << QList<HoldingFigures>{{u"150"_qs, 195'000, 1300}};

    // 100 at 1,000 = 100,000. Sold 40 at 1,100: 44,000 - 40,000 = 4,000; 60 carried at 60,000.
    // Bought 40 at 1,300 = 52,000: (60,000 + 52,000) / 100 = 1,120.
    // Sold 100 at 1,200: 120,000 - 112,000 = 8,000; nothing left.
    QTest::newRow("a purchase after a sale joins the carried book value")
        << QList<Trade>{buy("2025-04-01", "100", "1000"), sell("2025-05-01", "40", "1100"),
                        buy("2025-06-02", "40", "1300"), sell("2025-07-01", "100", "1200")}
        << QList<SaleFigures>{{1000, 40'000, 44'000, 0, 4'000, 2025},
                              {1120, 112'000, 120'000, 0, 8'000, 2025}}
        << QList<HoldingFigures>{};

    // 3 at 100 + 3 at 101 = 603; 603 / 6 = 100.5, rounded up to 101.
    // Sold 2 at 150: 300 - 202 = 98; the 4 left are carried at 101 x 4 = 404 (not 401).
    // Sold 4 at 150: 404 / 4 = 101; 600 - 404 = 196.
    QTest::newRow("an average that rounds up is carried rounded up")
        << QList<Trade>{buy("2025-04-01", "3", "100"), buy("2025-04-02", "3", "101"),
                        sell("2025-04-10", "2", "150"), sell("2025-04-11", "4", "150")}
        << QList<SaleFigures>{{101, 202, 300, 0, 98, 2025}, {101, 404, 600, 0, 196, 2025}}
        << QList<HoldingFigures>{};

    // The sale is listed before the purchase of the same day, and still counts after it:
    // 100 at 500 = 50,000, then on 4/10 100 at 560 = 56,000: 106,000 / 200 = 530.
    // Sold 150 at 600: 90,000 - 79,500 = 10,500; 50 left at 530 x 50 = 26,500.
    // (Taken in the listed order the sale of 150 would exceed the 100 held.)
    QTest::newRow("a day's purchase counts before its sale")
        << QList<Trade>{buy("2025-04-01", "100", "500"), sell("2025-04-10", "150", "600"),
                        buy("2025-04-10", "100", "560")}
        << QList<SaleFigures>{{530, 79'500, 90'000, 0, 10'500, 2025}}
        << QList<HoldingFigures>{{u"50"_qs, 26'500, 530}};

    // Bought 10 at $100 with $5 fee at TTS 150.25: 1,005 x 150.25 = 151,001.25, cut: 151,001.
    // Unit cost 15,100.1 rounded up: 15,101; cost 151,010.
    // Sold 10 at $110 with $5 fee at TTB 130.375: 1,100 x 130.375 = 143,412.5, cut: 143,412;
    // fee 5 x 130.375 = 651.875, cut: 651. Gain 143,412 - 651 - 151,010 = -8,249 yen, while in
    // dollars the sale made 1,100 - 5 - 1,005 = +90.
    QTest::newRow("a dollar gain that is a yen loss")
        << QList<Trade>{buy("2025-03-03", "10", "100", "5").dollars("150.25"),
                        sell("2025-09-01", "10", "110", "5").dollars("130.375")}
        << QList<SaleFigures>{{15'101, 151'010, 143'412, 651, -8'249, 2025}}
        << QList<HoldingFigures>{};

    // A fraction of a share: 0.5 at $200 at TTS 150 = 15,000; 1.5 held at 15,000 + 1 x 200 x
    // 150 = 45,000: 30,000 a share. Sold 0.25 at $220 at TTB 149: 8,195 - 30,000 x 0.25 = 695.
    QTest::newRow("fractions of a share are worked exactly")
        << QList<Trade>{buy("2025-03-03", "0.5", "200").dollars("150"),
                        buy("2025-03-04", "1", "200").dollars("150"),
                        sell("2025-03-05", "0.25", "220").dollars("149")}
        << QList<SaleFigures>{{30'000, 7'500, 8'195, 0, 695, 2025}}
        << QList<HoldingFigures>{{u"1.25"_qs, 37'500, 30'000}};

    // Sold on 2025-12-29, delivered on 2026-01-05: a gain of 110,000 - 100,000 in 2026.
    QTest::newRow("a sale delivered in the next year belongs to that year")
        << QList<Trade>{buy("2025-12-01", "100", "1000"),
                        sell("2025-12-29", "100", "1100").settled("2026-01-05")}
        << QList<SaleFigures>{{1000, 100'000, 110'000, 0, 10'000, 2026}} << QList<HoldingFigures>{};

    // Broker A's specified account holds 100 at 1,000; broker B's 100 at 2,000. A specified
    // account without withholding at A is the same account: its 100 at 1,300 join A's pool,
    // (100,000 + 130,000) / 200 = 1,150. The sale at A costs A's average, not B's:
    // 150,000 - 115,000 = 35,000; A carries 100 at 115,000, B keeps its 200,000.
    QTest::newRow("specified accounts are averaged per broker")
        << QList<Trade>{buy("2025-04-01", "100", "1000"),
                        buy("2025-04-01", "100", "2000")
                            .in(AccountKind::SpecifiedWithholding, u"B証券"_qs),
                        buy("2025-04-02", "100", "1300")
                            .in(AccountKind::SpecifiedNoWithholding, u"A証券"_qs),
                        sell("2025-05-01", "100", "1500")}
        << QList<SaleFigures>{{1150, 115'000, 150'000, 0, 35'000, 2025}}
        << QList<HoldingFigures>{{u"100"_qs, 115'000, 1150}, {u"100"_qs, 200'000, 2000}};

    // General accounts at two brokers are one pool: (100,000 + 200,000) / 200 = 1,500.
    // The NISA purchase at 500 keeps a book value of its own.
    QTest::newRow("general accounts are pooled across brokers and NISA apart")
        << QList<Trade>{buy("2025-04-01", "100", "1000").in(AccountKind::General, u"A証券"_qs),
                        buy("2025-04-01", "100", "2000").in(AccountKind::General, u"B証券"_qs),
                        buy("2025-04-01", "100", "500").in(AccountKind::NisaGrowth, u"A証券"_qs),
                        sell("2025-05-01", "100", "1600").in(AccountKind::General, u"A証券"_qs)}
        << QList<SaleFigures>{{1500, 150'000, 160'000, 0, 10'000, 2025}}
        << QList<HoldingFigures>{{u"100"_qs, 150'000, 1500}, {u"100"_qs, 50'000, 500}};
}

void TestCostBasis::workedSequences()
{
    QFETCH(QList<Trade>, trades);
    QFETCH(QList<SaleFigures>, sales);
    QFETCH(QList<HoldingFigures>, holdings);

    const CostBasis::Result result = CostBasis::compute(trades);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QList<SaleFigures> worked;
    for (const CostBasis::Sale &sale : result.sales)
        worked.append({sale.unitCost, sale.cost, sale.proceeds, sale.fee, sale.gain, sale.taxYear});
    QCOMPARE(worked, sales);
    QList<HoldingFigures> held;
    for (const CostBasis::Holding &holding : result.holdings)
        held.append({holding.quantity.toString(), holding.bookValue, holding.averageCost()});
    QCOMPARE(held, holdings);
}

void TestCostBasis::saleOfMoreThanHeldIsRefused()
{
    const Trade oversell = sell("2025-06-02", "200", "1000");
    const CostBasis::Result result
        = CostBasis::compute({buy("2025-04-01", "100", "900"), oversell});
    QCOMPARE(result.errorTradeId, oversell.id);
    QVERIFY2(
        result.error.contains(u"約定日 2025/06/02、銘柄 トヨタ自動車（7203）、数量 200 の売り"_qs),
        qPrintable(result.error));
    QVERIFY(result.sales.isEmpty());
    QVERIFY(result.holdings.isEmpty());
}

QTEST_APPLESS_MAIN(TestCostBasis)
#include "tst_costbasis.moc"
