// Times the windows 取引履歴 and 年間損益と税金 opening on a long history of trades (100,000 unless
// a count is given), until their tables are filled and painted, each the median of three
// rounds, beside the anchor measured in the same run: the table `torihiki` read by a bare
// QSqlQuery loop into a list of strings. Then a sort by a header and a filter of 取引履歴.
// The trades are made for the run in a temporary folder: a few hundred issues, yen and dollars,
// four brokers, every kind of account, bought and sold over fifteen years, never more sold than
// held. Prints the figures; checks nothing but that the windows worked the ledger.
#include "ledger/costbasis.h"
#include "ledger/tradestore.h"
#include "ledgerwindows/torihiki.h"
#include "ledgerwindows/tradetablemodel.h"
#include "taxyearwindow/taxyearwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include <time.h>

namespace {

constexpr int rounds = 3;

struct Issue
{
    QString code;
    QString name;
    bool foreign = false;
    qint64 priceCents = 0; // yen or dollar cents, walking from trade to trade
    QList<int> brokers;    // the brokers it is traded at
};

// A history as a person's ledger holds it, the same for every run (a fixed seed).
QList<Trade> makeHistory(int count)
{
    std::mt19937 random(20261214);
    const auto below = [&](int n) { return int(random() % quint32(n)); };
    const QStringList brokers{u"SBI証券"_qs, u"楽天証券"_qs, u"マネックス証券"_qs, u"松井証券"_qs};

    QList<Issue> issues;
    for (int i = 0; i < 300; ++i) {
        Issue issue;
        issue.foreign = i % 7 == 6;
        issue.code = issue.foreign ? u"US"_qs + QString::number(i).rightJustified(3, u'0') : QString::number(1301 + i * 29);
        issue.name = issue.foreign ? u"米国株%1"_qs.arg(i) : u"銘柄%1"_qs.arg(i);
        issue.priceCents = issue.foreign ? 2'000 + below(38'000) : (300 + below(8'000)) * 100;
        issue.brokers.append(below(4));
        if (i % 3 == 0)
            issue.brokers.append((issue.brokers.constFirst() + 1) % 4);
        issues.append(issue);
    }

    QHash<QString, qint64> held; // by the pool a trade belongs to, in whole shares
    QHash<std::pair<int, int>, qint64> nisaUsed; // yen bought by year and NISA allowance
    const QDate first(2011, 1, 4);
    const qint64 span = first.daysTo(QDate(2026, 11, 30));
    QList<Trade> trades;
    trades.reserve(count);
    for (int i = 0; i < count; ++i) {
        Issue &issue = issues[below(300)];
        Trade t;
        t.tradeDate = first.addDays(span * i / count);
        t.settlementDate = t.tradeDate.addDays(2);
        const int broker = issue.brokers.at(below(int(issue.brokers.size())));
        t.broker = brokers.at(broker);
        const int kind = below(100);
        t.account = kind < 50   ? AccountKind::SpecifiedWithholding
                    : kind < 60 ? AccountKind::SpecifiedNoWithholding
                    : kind < 75 ? AccountKind::General
                    : kind < 90 ? AccountKind::NisaGrowth
                                : AccountKind::NisaTsumitate;
        t.code = issue.code;
        t.name = issue.name;
        const qint64 lot = issue.foreign ? 1 : 100;
        issue.priceCents = std::max<qint64>(
            issue.priceCents + issue.priceCents * (below(101) - 50) / 1000,
            issue.foreign ? 100 : 5'000);
        const auto poolOf = [&] {
            const int pool = t.account == AccountKind::SpecifiedNoWithholding
                                 ? int(AccountKind::SpecifiedWithholding)
                                 : int(t.account);
            return issue.code + u'/' + QString::number(pool) + u'/'
                   + (t.account == AccountKind::General ? QString() : t.broker);
        };
        qint64 *shares = &held[poolOf()];
        if (*shares > 0 && below(100) < 40) {
            t.side = TradeSide::Sell;
            const qint64 lots = 1 + below(int(std::min<qint64>(*shares / lot, 20)));
            t.quantity = Decimal::fromInteger(lots * lot);
            *shares -= lots * lot;
        } else {
            t.side = TradeSide::Buy;
            const qint64 lots = 1 + below(issue.foreign ? 50 : 10);
            if (AccountKinds::isNisa(t.account)) {
                // NISA is bought within its yearly room; beyond it, in the specified account.
                const qint64 yen = lots * lot * issue.priceCents / 100 * (issue.foreign ? 150 : 1);
                qint64 &used = nisaUsed[{t.tradeDate.year(), int(t.account)}];
                const qint64 room = t.account == AccountKind::NisaGrowth ? 2'400'000 : 1'200'000;
                if (used + yen <= room) {
                    used += yen;
                } else {
                    t.account = AccountKind::SpecifiedWithholding;
                    shares = &held[poolOf()];
                }
            }
            t.quantity = Decimal::fromInteger(lots * lot);
            *shares += lots * lot;
        }
        if (issue.foreign) {
            t.currency = u"USドル"_qs;
            t.unitPrice = Decimal::fromUnits(issue.priceCents * 10'000);
            t.rate = Decimal::fromUnits(qint64(100 + below(50)) * Decimal::Scale
                                        + qint64(below(100)) * 10'000);
            t.fee = Decimal::fromUnits(qint64(below(2'200)) * 10'000);
        } else {
            t.unitPrice = Decimal::fromInteger(issue.priceCents / 100);
            t.fee = Decimal::fromInteger(AccountKinds::isNisa(t.account) ? 0 : 55 * (1 + below(5)));
        }
        if (t.side == TradeSide::Sell && t.account == AccountKind::SpecifiedWithholding
            && below(2) == 0)
            t.withheldTax = Decimal::fromInteger(below(50'000));
        if (below(20) == 0)
            t.memo = u"メモ%1"_qs.arg(i);
        trades.append(t);
    }
    return trades;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 cpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The median of `rounds` runs of a step, in microseconds of the clock on the wall and of the
// processor's time this thread had (on a machine that others share, the wall counts their
// work too).
struct Timing
{
    qint64 wall = 0;
    qint64 cpu = 0;
};

Timing timed(const std::function<void()> &step)
{
    QList<qint64> walls;
    QList<qint64> cpus;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        const qint64 cpu = cpuMicroseconds();
        timer.start();
        step();
        walls.append(timer.nsecsElapsed() / 1000);
        cpus.append(cpuMicroseconds() - cpu);
    }
    return {median(walls), median(cpus)};
}

// The anchor: every column of the table read by a bare query into a list of strings.
qsizetype readBare(const QString &path)
{
    qsizetype cells = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"anchor"_qs);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(u"SELECT rowid, "_qs + TradeStore::columns().join(u", "_qs)
                   + u" FROM torihiki"_qs);
        const int width = int(TradeStore::columns().size()) + 1;
        QList<QString> values;
        while (query.next()) {
            for (int i = 0; i < width; ++i)
                values.append(query.value(i).toString());
        }
        cells = values.size();
    }
    QSqlDatabase::removeDatabase(u"anchor"_qs);
    return cells;
}

void print(const char *what, Timing t, Timing anchor)
{
    std::printf("  %-44s %8.1f ms %6.2f x   cpu %8.1f ms %6.2f x\n", what, double(t.wall) / 1000.0,
                double(t.wall) / double(anchor.wall), double(t.cpu) / 1000.0,
                double(t.cpu) / double(anchor.cpu));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    QTemporaryDir folder;
    // The year's dividends and returns filed are read from settings: an empty store of the run's.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    const QString path = folder.filePath(u"kanelogica.db"_qs);

    QList<Trade> trades = makeHistory(count);
    {
        TradeStore store;
        if (!store.open(path) || !store.insertAll(trades)) {
            std::fprintf(stderr, "%s\n", qPrintable(store.errorString()));
            return 1;
        }
    }

    qsizetype cells = 0;
    const Timing anchor = timed([&] { cells = readBare(path); });

    // The parts of an opening on their own: the read and the cost basis.
    QList<Trade> read;
    const Timing readUs = timed([&] {
        TradeStore store;
        store.open(path);
        store.readAll(&read);
    });
    CostBasis::Result worked;
    const Timing computeUs = timed([&] { worked = CostBasis::compute(read); });

    qsizetype holdings = 0;
    qsizetype sales = 0;
    const Timing ledgerUs = timed([&] {
        torihiki window(path);
        window.resize(1280, 600);
        window.show();
        QCoreApplication::processEvents();
        holdings = window.costBasis().holdings.size();
        sales = window.costBasis().sales.size();
    });
    const Timing taxYearUs = timed([&] {
        auto *window = new TaxYearWindow;
        window->load(path);
        window->show();
        QCoreApplication::processEvents();
        delete window;
    });

    torihiki window(path);
    window.resize(1280, 600);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.filterModel()->sort(TradeTableModel::UnitPrice, Qt::DescendingOrder);
    QCoreApplication::processEvents();
    const qint64 sorted = timer.elapsed();
    timer.restart();
    window.filterModel()->setSecurityText(u"1330"_qs);
    QCoreApplication::processEvents();
    const qint64 filtered = timer.elapsed();

    std::printf("%d trades (%lld sales, %lld holdings%s), %lld cells; median of %d rounds:\n",
                count,
                static_cast<long long>(sales), static_cast<long long>(holdings),
                worked.error.isEmpty() ? "" : qPrintable(u"; "_qs + worked.error),
                static_cast<long long>(cells), rounds);
    std::printf("  %-44s %8s    %6s     %12s    %6s\n", "", "wall", "ratio", "cpu", "ratio");
    print("anchor: bare QSqlQuery into a QList<QString>", anchor, anchor);
    print("TradeStore::readAll", readUs, anchor);
    print("CostBasis::compute", computeUs, anchor);
    print("取引履歴 opened, tables filled, shown", ledgerUs, anchor);
    print("年間損益と税金 opened, tables filled, shown", taxYearUs, anchor);
    std::printf("  取引履歴: sort by 単価 %lld ms; filter by 銘柄 %lld ms (%d rows)\n",
                static_cast<long long>(sorted), static_cast<long long>(filtered),
                window.filterModel()->rowCount());
    return worked.error.isEmpty() && holdings > 0 && sales > 0 ? 0 : 1;
}
