// Times insertAll of 10,000 trades into a new file's table of trades, reading them back, and
// the cost basis over 100,000 trades in 200 issues and three accounts. Prints the figures; checks
// nothing but that each step succeeded.
#include "ledger/costbasis.h"
#include "ledger/tradestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Trade `i` of a ledger of `issues` issues: mostly purchases, a sale of part of what a purchase
// added every third trade of an issue, some in dollars.
Trade trade(int i, int issues)
{
    const int issue = i % issues;
    const int round = i / issues;
    Trade t;
    t.tradeDate = QDate(2015, 1, 5).addDays(round);
    t.settlementDate = t.tradeDate.addDays(2);
    t.broker = issue % 2 ? u"A証券"_qs : u"B証券"_qs;
    t.account = issue % 3 == 0 ? AccountKind::General : AccountKind::SpecifiedWithholding;
    t.code = QString::number(1300 + issue);
    t.name = u"銘柄%1"_qs.arg(issue);
    t.side = round % 3 == 2 ? TradeSide::Sell : TradeSide::Buy;
    t.quantity = Decimal::fromInteger(100);
    t.unitPrice = Decimal::fromUnits(qint64(1000 + (i * 37) % 900) * Decimal::Scale + 500'000);
    t.fee = Decimal::fromInteger(275);
    if (issue % 10 == 9) {
        t.currency = u"USドル"_qs;
        t.rate = Decimal::fromUnits(qint64(140'000'000 + (i % 2000) * 10'000));
        t.unitPrice = Decimal::fromUnits(qint64(50 + i % 200) * Decimal::Scale + 250'000);
        t.fee = Decimal::fromUnits(2'500'000);
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kanelogica.db"_qs);

    QList<Trade> trades;
    for (int i = 0; i < 10'000; ++i)
        trades.append(trade(i, 50));
    TradeStore store;
    if (!store.open(path)) {
        std::printf("open failed: %s\n", qPrintable(store.errorString()));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    int progressCalls = 0;
    const bool written = store.insertAll(trades, [&](int, int) { return ++progressCalls > 0; });
    const qint64 insertMs = timer.elapsed();
    timer.restart();
    QList<Trade> read;
    const bool readBack = store.readAll(&read);
    const qint64 readMs = timer.elapsed();
    std::printf("insertAll of %lld trades: %lld ms (%s, %d progress calls)\n",
                qlonglong(trades.size()), qlonglong(insertMs), written ? "written" : "FAILED",
                progressCalls);
    std::printf("readAll of %lld trades: %lld ms (%s)\n", qlonglong(read.size()), qlonglong(readMs),
                readBack ? "read" : "FAILED");

    QList<Trade> ledger;
    for (int i = 0; i < 100'000; ++i)
        ledger.append(trade(i, 200));
    timer.restart();
    const CostBasis::Result result = CostBasis::compute(ledger);
    const qint64 computeMs = timer.elapsed();
    std::printf("CostBasis::compute over %lld trades: %lld ms (%lld sales, %lld holdings%s)\n",
                qlonglong(ledger.size()), qlonglong(computeMs), qlonglong(result.sales.size()),
                qlonglong(result.holdings.size()),
                result.error.isEmpty() ? "" : qPrintable(u", "_qs + result.error));
    return written && readBack && result.error.isEmpty() ? 0 : 1;
}
