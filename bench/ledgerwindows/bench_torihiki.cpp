// Times the window 取引履歴 opening on 100,000 trades (read, cost basis, first paint), a sort by
// a header and a filter, on a file made for the run in a temporary folder. Prints the figures;
// checks nothing.
#include "ledger/costbasis.h"
#include "ledger/tradestore.h"
#include "ledgerwindows/torihiki.h"
#include "ledgerwindows/tradetablemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    QTemporaryDir folder;
    const QString path = folder.filePath(u"kanelogica.db"_qs);

    // Buys and sells of 200 issues over the years, never more sold than held.
    QList<Trade> trades;
    trades.reserve(count);
    const QDate start(2010, 1, 4);
    for (int i = 0; i < count; ++i) {
        Trade t;
        t.tradeDate = start.addDays(i / 40);
        t.settlementDate = t.tradeDate.addDays(2);
        // Each issue at one broker, so that a sale draws on the purchases before it.
        t.broker = (i % 200) % 3 == 0 ? u"楽天証券"_qs : u"SBI証券"_qs;
        t.account = AccountKind::SpecifiedWithholding;
        t.code = QString::number(1300 + i % 200);
        t.name = u"銘柄"_qs + t.code;
        t.side = (i / 200) % 3 == 2 ? TradeSide::Sell : TradeSide::Buy;
        t.quantity = Decimal::fromInteger(100);
        t.unitPrice = Decimal::fromInteger(1000 + i % 997);
        t.fee = Decimal::fromInteger(55);
        trades.append(t);
    }
    {
        TradeStore store;
        if (!store.open(path) || !store.insertAll(trades)) {
            std::fprintf(stderr, "%s\n", qPrintable(store.errorString()));
            return 1;
        }
    }

    // The two parts of the opening on their own: the read and the cost basis.
    QElapsedTimer timer;
    timer.start();
    QList<Trade> read;
    {
        TradeStore store;
        store.open(path);
        store.readAll(&read);
    }
    const qint64 readMs = timer.elapsed();
    timer.restart();
    const CostBasis::Result worked = CostBasis::compute(read);
    const qint64 computeMs = timer.elapsed();
    std::printf("read %lld trades %lld ms; cost basis %lld ms%s\n",
                static_cast<long long>(read.size()), static_cast<long long>(readMs),
                static_cast<long long>(computeMs),
                worked.error.isEmpty() ? "" : qPrintable(u" ("_qs + worked.error + u")"_qs));

    timer.restart();
    torihiki window(path);
    const qint64 built = timer.elapsed();
    window.resize(1000, 560);
    window.show();
    QCoreApplication::processEvents();
    const qint64 shown = timer.elapsed();
    timer.restart();
    window.filterModel()->sort(TradeTableModel::UnitPrice, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    const qint64 sorted = timer.elapsed();
    timer.restart();
    window.filterModel()->setSecurityText(u"1399"_qs);
    QCoreApplication::processEvents();
    const qint64 filtered = timer.elapsed();

    std::printf("%d trades: window made (read and cost basis) %lld ms, shown %lld ms; "
                "sort by 単価 %lld ms; filter by 銘柄 %lld ms (%d rows); %lld holdings, %lld "
                "sales\n",
                count, static_cast<long long>(built), static_cast<long long>(shown),
                static_cast<long long>(sorted), static_cast<long long>(filtered),
                window.filterModel()->rowCount(),
                static_cast<long long>(window.costBasis().holdings.size()),
                static_cast<long long>(window.costBasis().sales.size()));
    return 0;
}
