// Times the import of a broker's history of 10,000 trades: the reading and checking of the
// file (its preview) and the writing of the trades into a new ledger in one transaction. Prints
// the figures; checks nothing else.
#include "brokers/brokerimport.h"
#include "ledger/tradestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int trades = 10000;

// A history in the domestic form of one broker: purchases and sales of 50 銘柄 on the working
// days of about forty years, every price and quantity different so that no row repeats.
QByteArray history()
{
    QString text
        = u"\"約定日\",\"受渡日\",\"銘柄コード\",\"銘柄名\",\"市場名称\",\"口座区分\",\"取引区分\","
          u"\"売買区分\",\"信用区分\",\"弁済期限\",\"数量［株］\",\"単価［円］\",\"手数料［円］\","
          u"\"税金等［円］\",\"諸費用［円］\",\"税区分\",\"受渡金額［円］\"\r\n"_qs;
    QDate day(1990, 1, 4);
    for (int i = 0; i < trades; ++i) {
        day = day.addDays(day.dayOfWeek() == 5 ? 3 : 1);
        const int code = 1300 + (i % 50) * 100;
        const int quantity = 100 * (1 + i % 9);
        const QString price = QString::number(1000 + i % 997) + u".5"_qs;
        text += u"\"%1\",\"%2\",\"%3\",\"銘柄%3\",\"東証\",\"特定\",\"現物\",\"%4\",\"-\",\"-\",\"%"
                u"5\","
                u"\"%6\",\"0\",\"0\",\"0\",\"源泉\",\"1,000\"\r\n"_qs
                    .arg(day.toString(u"yyyy/M/d"_qs), day.addDays(2).toString(u"yyyy/M/d"_qs))
                    .arg(code)
                    .arg(i % 3 == 2 ? u"売付"_qs : u"買付"_qs)
                    .arg(quantity)
                    .arg(price);
    }
    return text.toUtf8();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray bytes = history();
    TradeStore store;
    if (!store.open(dir.filePath(u"kanelogica.db"_qs))) {
        std::printf("%s\n", qPrintable(store.errorString()));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const BrokerImport::Preview preview = BrokerImport::preview(bytes, {});
    const double previewSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!preview.ok) {
        std::printf("%s\n", qPrintable(preview.problem));
        return 1;
    }
    timer.restart();
    QList<Trade> rows = preview.trades;
    if (!store.insertAll(rows)) {
        std::printf("%s\n", qPrintable(store.errorString()));
        return 1;
    }
    const double writeSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%-28s %9s %10s %10s %10s\n", "broker import", "trades", "preview s", "write s",
                "total s");
    std::printf("%-28s %9lld %10.3f %10.3f %10.3f\n", "domestic history, UTF-8",
                static_cast<long long>(preview.trades.size()), previewSeconds, writeSeconds,
                previewSeconds + writeSeconds);
    return 0;
}
