// The cost of shares sold by the average of what is held (総平均法に準ずる方法), pool by pool.
#include "ledger/costbasis.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace CostBasis {

namespace {

using Wide = __int128;

constexpr Wide million = Decimal::Scale;
constexpr Wide wideMax = ~(Wide(1) << 127);

// n / d rounded toward minus infinity (Down) or plus infinity (Up); d > 0.
Wide divide(Wide n, Wide d, bool up)
{
    Wide q = n / d;
    const Wide r = n % d;
    if (r != 0 && (up ? n > 0 : n < 0))
        q += up ? 1 : -1;
    return q;
}

// A whole number of yen, or nothing when it does not fit.
std::optional<qint64> yen(Wide value)
{
    if (value > Wide(std::numeric_limits<qint64>::max())
        || value < Wide(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return qint64(value);
}

// a x b, or nothing when the product leaves 128 bits.
std::optional<Wide> product(Wide a, Wide b)
{
    if (a == 0 || b == 0)
        return Wide(0);
    const Wide magnitudeA = a < 0 ? -a : a;
    const Wide magnitudeB = b < 0 ? -b : b;
    if (magnitudeA > wideMax / magnitudeB)
        return std::nullopt;
    return a * b;
}

// The yen of an amount in the trade's currency (in millionths squared, 10^-12), at the trade's
// rate for a foreign one, with the fraction of a yen cut off: no fraction of a yen is ever paid
// or received.
std::optional<qint64> yenOf(Wide amountPico, const Trade &trade)
{
    constexpr Wide pico = million * million;
    if (trade.isYen())
        return yen(divide(amountPico, pico, false));
    const auto converted = product(amountPico, trade.rate->units());
    if (!converted)
        return std::nullopt;
    return yen(divide(*converted, pico * million, false));
}

// A whole number of yen per unit times a quantity, rounded up to the yen.
std::optional<qint64> times(qint64 unitYen, Decimal quantity)
{
    return yen(divide(Wide(unitYen) * quantity.units(), million, true));
}

struct Pool
{
    PoolKey key;
    QString name;
    QString currency;
    Decimal quantity;
    qint64 carried = 0;   // the book value carried from the last sale
    qint64 purchases = 0; // every purchase since the last sale, its fee included
};

PoolKey poolOf(const Trade &trade)
{
    PoolKey key;
    key.security = trade.code.trimmed().isEmpty() ? trade.name.trimmed() : trade.code.trimmed();
    switch (trade.account) {
    case AccountKind::SpecifiedWithholding:
    case AccountKind::SpecifiedNoWithholding:
        // Both kinds of a broker's specified account are one account with one average.
        key.account = AccountKind::SpecifiedWithholding;
        key.broker = trade.broker.trimmed();
        break;
    case AccountKind::General:
        // Shares of one issue held in general accounts share one average, whichever broker.
        key.account = AccountKind::General;
        break;
    case AccountKind::NisaGrowth:
    case AccountKind::NisaTsumitate:
        key.account = trade.account;
        key.broker = trade.broker.trimmed();
        break;
    }
    return key;
}

// A pool as a trade names it, in views of the trade's own texts: a long ledger is worked without
// a string made for every trade.
struct PoolRef
{
    QStringView security;
    int account = 0;
    QStringView broker;
    bool operator==(const PoolRef &) const = default;
};

size_t qHash(const PoolRef &key, size_t seed = 0)
{
    return qHashMulti(seed, key.security, key.account, key.broker);
}

// The views of poolOf(trade).
PoolRef refOf(const Trade &trade)
{
    const QStringView code = QStringView(trade.code).trimmed();
    PoolRef ref;
    ref.security = code.isEmpty() ? QStringView(trade.name).trimmed() : code;
    switch (trade.account) {
    case AccountKind::SpecifiedWithholding:
    case AccountKind::SpecifiedNoWithholding:
        ref.account = int(AccountKind::SpecifiedWithholding);
        ref.broker = QStringView(trade.broker).trimmed();
        break;
    case AccountKind::General:
        ref.account = int(AccountKind::General);
        break;
    case AccountKind::NisaGrowth:
    case AccountKind::NisaTsumitate:
        ref.account = int(trade.account);
        ref.broker = QStringView(trade.broker).trimmed();
        break;
    }
    return ref;
}

// The trade as a message names it: its date, issue and quantity.
QString rowOf(const Trade &trade)
{
    QString security = trade.name.trimmed();
    if (security.isEmpty())
        security = trade.code.trimmed();
    else if (!trade.code.trimmed().isEmpty())
        security += u"（%1）"_qs.arg(trade.code.trimmed());
    return u"約定日 %1、銘柄 %2、数量 %3 の%4"_qs.arg(
        trade.tradeDate.toString(u"yyyy/MM/dd"_qs), security, trade.quantity.toString(),
        trade.side == TradeSide::Buy ? u"買い"_qs : u"売り"_qs);
}

} // namespace

qint64 Holding::averageCost() const
{
    if (quantity.units() <= 0)
        return 0;
    return qint64(divide(Wide(bookValue) * million, quantity.units(), true));
}

Result compute(const QList<Trade> &trades)
{
    // By date; on one day the purchases count before the sales (措置法通達37の11の3-1), and
    // trades of one day and side keep the order they came in.
    QList<const Trade *> ordered;
    ordered.reserve(trades.size());
    for (const Trade &trade : trades)
        ordered.append(&trade);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Trade *a, const Trade *b) {
        if (a->tradeDate != b->tradeDate)
            return a->tradeDate < b->tradeDate;
        return a->side == TradeSide::Buy && b->side == TradeSide::Sell;
    });

    Result result;
    QList<Pool> pools;
    QHash<PoolRef, qsizetype> poolIndex; // views of the texts of `trades`
    poolIndex.reserve(1024);
    const auto refuse = [&](const Trade &trade, const QString &why) {
        result.sales.clear();
        result.holdings.clear();
        result.error = rowOf(trade) + why;
        result.errorTradeId = trade.id;
        return result;
    };

    for (const Trade *trade : ordered) {
        const PoolRef ref = refOf(*trade);
        auto found = poolIndex.constFind(ref);
        if (found == poolIndex.cend()) {
            found = poolIndex.insert(ref, pools.size());
            pools.append(Pool{poolOf(*trade), {}, {}, {}, 0, 0});
        }
        Pool &pool = pools[*found];
        const PoolKey &key = pool.key;
        if (const QString name = trade->name.trimmed(); !name.isEmpty())
            pool.name = name;
        pool.currency = trade->currency;

        if (trade->quantity.units() <= 0)
            return refuse(*trade, u"は、数量が0以下のため計算できません。"_qs);
        if (!trade->isYen() && (!trade->rate || trade->rate->units() <= 0))
            return refuse(*trade, u"は、為替レートがないため円の金額を計算できません。"_qs);
        const Wide amount = Wide(trade->quantity.units()) * trade->unitPrice.units();
        const QString tooLarge = u"は、金額が大きすぎて計算できません。"_qs;

        if (trade->side == TradeSide::Buy) {
            // A yen purchase costs its amount cut to the yen and its fee; a foreign one, its
            // amount and fee together at the selling rate (TTS), cut to the yen.
            std::optional<qint64> cost;
            if (trade->isYen()) {
                const auto price = yenOf(amount, *trade);
                const auto fee = yenOf(Wide(trade->fee.units()) * million, *trade);
                if (price && fee)
                    cost = yen(Wide(*price) + *fee);
            } else {
                cost = yenOf(amount + Wide(trade->fee.units()) * million, *trade);
            }
            const auto purchases = cost ? yen(Wide(pool.purchases) + *cost) : std::nullopt;
            if (!purchases)
                return refuse(*trade, tooLarge);
            pool.purchases = *purchases;
            pool.quantity = pool.quantity + trade->quantity;
            continue;
        }

        if (trade->quantity > pool.quantity)
            return refuse(
                *trade,
                u"は、その時点の保有数量 %1 を超えるため計算できません（空売りは扱えません）。"_qs
                    .arg(pool.quantity.toString()));
        // Proceeds and fee each at the buying rate (TTB) for a foreign sale, cut to the yen.
        const auto proceeds = yenOf(amount, *trade);
        const auto fee = yenOf(Wide(trade->fee.units()) * million, *trade);
        // The unit cost: the book value held and every purchase since the last sale over the
        // quantity held, rounded up to the yen (措置法通達37の10・37の11共-14).
        const Wide book = Wide(pool.carried) + pool.purchases;
        const auto unitCost = yen(divide(book * million, pool.quantity.units(), true));
        const auto cost = unitCost ? times(*unitCost, trade->quantity) : std::nullopt;
        const Decimal left = pool.quantity - trade->quantity;
        // What stays is carried at the rounded unit cost (タックスアンサー No.1466: 815 x 4,000).
        const auto carried = unitCost ? times(*unitCost, left) : std::nullopt;
        if (!proceeds || !fee || !cost || !carried)
            return refuse(*trade, tooLarge);

        Sale sale;
        sale.tradeId = trade->id;
        sale.pool = key;
        sale.account = trade->account;
        sale.broker = trade->broker;
        sale.name = trade->name.trimmed().isEmpty() ? pool.name : trade->name;
        sale.tradeDate = trade->tradeDate;
        sale.settlementDate = trade->settlementDate;
        // The tax year of a sale is that of its delivery (受渡日).
        sale.taxYear = trade->settlementDate.isValid() ? trade->settlementDate.year()
                                                       : trade->tradeDate.year();
        sale.quantity = trade->quantity;
        sale.proceeds = *proceeds;
        sale.fee = *fee;
        sale.unitCost = *unitCost;
        sale.cost = *cost;
        const auto gain = yen(Wide(sale.proceeds) - sale.fee - sale.cost);
        if (!gain)
            return refuse(*trade, tooLarge);
        sale.gain = *gain;
        sale.reportedTax = trade->withheldTax;
        result.sales.append(sale);

        pool.quantity = left;
        pool.carried = left.isZero() ? 0 : *carried;
        pool.purchases = 0;
    }

    for (const Pool &pool : std::as_const(pools)) {
        if (pool.quantity.units() <= 0)
            continue;
        Holding holding;
        holding.pool = pool.key;
        holding.name = pool.name;
        holding.currency = pool.currency;
        holding.quantity = pool.quantity;
        holding.bookValue
            = yen(Wide(pool.carried) + pool.purchases).value_or(std::numeric_limits<qint64>::max());
        result.holdings.append(holding);
    }
    return result;
}

} // namespace CostBasis
