/*
 * Turns a cost-basis result and the ledger's trades into a flat table of holdings, one row per
 * holding. setHoldings matches each holding to the latest trades of its pool, fixes the texts that
 * depend only on the ledger, and resets the model. Current prices and TTB rates are typed into the
 * table and kept in m_prices and m_rates under keyOf(pool); setHoldings never clears them, so a
 * value stays with its pool across resets. Market value and the two gains are worked out on each
 * call from those hashes and the row's holding.
 */
#include "ledgerwindows/holdingsmodel.h"

#include "numbers/boxtext.h"
#include "rules/withholding.h"
#include "taxyear/taxrules.h"

#include <QColor>

namespace {

QString yenText(qint64 yen)
{
    return BoxText::formatValue(double(yen), BoxText::Pattern::Currency);
}

// Adds thousands separators to the whole part only, keeping sign and fraction: "-1234567.5" gives
// whole "1234567", commas go in at 4 then 1, giving "-1,234,567.5"; "123" starts at i = 0 and
// gains none.
QString grouped(const Decimal &amount)
{
    QString plain = amount.toString();
    const bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    QString whole = point < 0 ? plain : plain.left(point);
    const QString fraction = point < 0 ? QString() : plain.mid(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return (negative ? u"-"_qs : QString()) + whole + fraction;
}

bool isYen(const QString &currency)
{
    // An empty currency counts as yen, just like "円".
    return currency.isEmpty() || currency == u"円"_qs;
}

// A pool in views of the texts that name it: the trades of a long ledger are matched to their
// holdings without a string made for each.
struct PoolView
{
    // The views point into the strings of the Trade or PoolKey they came from, so those must
    // outlive any hash holding a PoolView.
    QStringView security;
    int account = 0;
    QStringView broker;
    bool operator==(const PoolView &) const = default;
};

size_t qHash(const PoolView &key, size_t seed = 0)
{
    return qHashMulti(seed, key.security, key.account, key.broker);
}

PoolView viewOf(const CostBasis::PoolKey &pool)
{
    return {pool.security, int(pool.account), pool.broker};
}

// The views of poolOf(trade).
PoolView viewOf(const Trade &trade)
{
    PoolView view;
    view.security = trade.code.isEmpty() ? trade.name : trade.code;
    // Must fold pools exactly as poolOf does; otherwise a holding's pool would not find its trades
    // in setHoldings. Both kinds of specified account share one pool, and a general account's pool
    // ignores the broker.
    view.account = int(trade.account == AccountKind::SpecifiedNoWithholding
                           ? AccountKind::SpecifiedWithholding
                           : trade.account);
    if (trade.account != AccountKind::General)
        view.broker = trade.broker;
    return view;
}

} // namespace

CostBasis::PoolKey poolOf(const Trade &trade)
{
    CostBasis::PoolKey key;
    key.security = trade.code.isEmpty() ? trade.name : trade.code;
    key.account = trade.account == AccountKind::SpecifiedNoWithholding
                      ? AccountKind::SpecifiedWithholding
                      : trade.account;
    key.broker = trade.account == AccountKind::General ? QString() : trade.broker;
    return key;
}

HoldingsModel::HoldingsModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

QString HoldingsModel::keyOf(const CostBasis::PoolKey &pool)
{
    // Joined with the unit separator 0x1f, so a code that contains digits cannot merge with the
    // account number; this is the key for m_prices and m_rates.
    return pool.security + u'\x1f' + QString::number(int(pool.account)) + u'\x1f' + pool.broker;
}

void HoldingsModel::setHoldings(const CostBasis::Result &result, const QList<Trade> &trades)
{
    // The latest trade of each pool (by 約定日, then as stored) names its account and code; its
    // latest purchase gives the rate a foreign holding was last bought at.
    struct Latest
    {
        const Trade *trade = nullptr;
        const Trade *purchase = nullptr;
    };
    QHash<PoolView, Latest> latest; // views of the texts of `trades`
    // The hash keys views of the texts in `trades`, so `trades` must stay alive and unchanged
    // until the loop below is done.
    latest.reserve(result.holdings.size() * 2);
    for (const Trade &trade : trades) {
        Latest &l = latest[viewOf(trade)];
        // With `<=`, a later trade in the list wins between trades of the same date, which is the
        // "as stored" tie-break.
        if (!l.trade || l.trade->tradeDate <= trade.tradeDate)
            l.trade = &trade;
        if (trade.side == TradeSide::Buy
            && (!l.purchase || l.purchase->tradeDate <= trade.tradeDate))
            l.purchase = &trade;
    }

    beginResetModel();
    m_rows.clear();
    m_shown.clear();
    m_rows.reserve(result.holdings.size());
    m_shown.reserve(result.holdings.size());
    for (const CostBasis::Holding &holding : result.holdings) {
        Row row;
        row.holding = holding;
        // A pool with no matching trade keeps the pool's own account, which is already folded; a
        // matched row takes the trade's unfolded account.
        row.account = holding.pool.account;
        const Latest l = latest.value(viewOf(holding.pool));
        if (l.trade) {
            row.account = l.trade->account;
            row.code = l.trade->code;
        }
        if (l.purchase) {
            row.lastPurchaseRate = l.purchase->rate;
            row.lastPurchaseDate = l.purchase->tradeDate;
        }
        // What a holding shows of the ledger is fixed until the trades change.
        m_shown.append({keyOf(holding.pool), grouped(holding.quantity),
                        yenText(holding.averageCost()), yenText(holding.bookValue)});
        m_rows.append(row);
    }
    endResetModel();
}

std::optional<qint64> HoldingsModel::marketValue(int row) const
{
    const Row &r = m_rows.at(row);
    const QString &key = m_shown.at(row).key;
    // Without a price there is no value; a foreign holding also needs a rate, checked below.
    if (!m_prices.contains(key))
        return std::nullopt;
    // A yen's fraction is never received: the worth is cut to the yen.
    const Decimal amount = Decimal::multiply(r.holding.quantity, m_prices.value(key),
                                             Decimal::Rounding::Down);
    // Example: 3 shares at 1234.5 multiply to 3703.5, and cutting down gives 3703 yen.
    if (isYen(r.holding.currency))
        return amount.toInteger(Decimal::Rounding::Down);
    if (!m_rates.contains(key))
        return std::nullopt;
    // The foreign amount is cut down once in the currency and again after conversion at the
    // entered rate.
    return Decimal::multiply(amount, m_rates.value(key), Decimal::Rounding::Down)
        .toInteger(Decimal::Rounding::Down);
}

std::optional<qint64> HoldingsModel::gainBeforeTax(int row) const
{
    const auto value = marketValue(row);
    if (!value)
        return std::nullopt;
    return *value - m_rows.at(row).holding.bookValue;
}

std::optional<qint64> HoldingsModel::gainAfterTax(int row) const
{
    const auto gain = gainBeforeTax(row);
    if (!gain)
        return std::nullopt;
    // Real holdings are taxed by the law in force, whatever rules the calculators simulate: a
    // NISA holding's gain is not taxed; any other pays the withholding in force today on a
    // gain, in its two parts each cut to the yen (the account's other gains and losses are not
    // offset here).
    if (AccountKinds::isNisa(m_rows.at(row).account))
        return gain;
    // The rates are looked up for today's date on every call, so the figure can change across a
    // change of law without the model being reset.
    const TaxRules::Rates rates = TaxRules::ratesOn(QDate::currentDate());
    return *gain - Withholding::cutPart(*gain, rates.nationalPer100000)
           - Withholding::cutPart(*gain, rates.localPer100000);
}

QString HoldingsModel::caption(int column)
{
    // ColumnCount and any number outside the enum give an empty caption.
    switch (Column(column)) {
    case Code: return u"銘柄コード"_qs;
    case Name: return u"銘柄名"_qs;
    case Account: return u"口座区分"_qs;
    case Broker: return u"証券会社"_qs;
    case Currency: return u"通貨"_qs;
    case Quantity: return u"数量"_qs;
    case AverageCost: return u"平均取得単価"_qs;
    case BookValue: return u"簿価"_qs;
    case CurrentPrice: return u"現在値"_qs;
    case CurrentRate: return u"為替レート(TTB)"_qs;
    case MarketValue: return u"評価額"_qs;
    case GainBeforeTax: return u"評価損益(税引前)"_qs;
    case GainAfterTax: return u"評価損益(税引後)"_qs;
    case ColumnCount: break;
    }
    return {};
}

int HoldingsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HoldingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HoldingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows.at(index.row());
    const Shown &shown = m_shown.at(index.row());
    const auto column = Column(index.column());
    const QString &key = shown.key;
    const bool foreign = !isYen(r.holding.currency);
    if (role == Qt::TextAlignmentRole) {
        // Columns from Quantity onward in the Column order hold numbers and are aligned right.
        return int((column >= Quantity ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role == Qt::BackgroundRole) {
        // White marks exactly the cells flags() makes editable.
        if (column == CurrentPrice || (column == CurrentRate && foreign))
            return QColor(Qt::white);
        if (column == GainBeforeTax || column == GainAfterTax) {
            const auto gain = column == GainBeforeTax ? gainBeforeTax(index.row())
                                                      : gainAfterTax(index.row());
            if (gain)
                return *gain > 0 ? QColor(0xC8, 0xF0, 0xC8) : QColor(0xF8, 0xC8, 0xC8);
        }
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const auto optionalYen = [](std::optional<qint64> yen) {
        return yen ? yenText(*yen) : QString();
    };
    switch (column) {
    case Code: return r.code;
    case Name: return r.holding.name;
    case Account: return AccountKinds::caption(r.account);
    case Broker: return r.holding.pool.broker;
    case Currency: return r.holding.currency;
    case Quantity: return shown.quantity;
    case AverageCost: return shown.averageCost;
    case BookValue: return shown.bookValue;
    case CurrentPrice:
        // The entered Decimal is shown as Decimal::toString gives it, not grouped.
        return m_prices.contains(key) ? m_prices.value(key).toString() : QString();
    case CurrentRate:
        if (!foreign)
            return QString();
        return m_rates.contains(key) ? m_rates.value(key).toString() : QString();
    case MarketValue: return optionalYen(marketValue(index.row()));
    case GainBeforeTax: return optionalYen(gainBeforeTax(index.row()));
    case GainAfterTax: return optionalYen(gainAfterTax(index.row()));
    case ColumnCount: break;
    }
    return {};
}

QVariant HoldingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HoldingsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // flags() is also setData's gate, so invalid indexes are never editable.
    if (!index.isValid())
        return flags;
    const bool foreign = !isYen(m_rows.at(index.row()).holding.currency);
    // Price is editable on every row; the rate only where the currency is not yen, since yen rows
    // never read it.
    if (index.column() == CurrentPrice || (index.column() == CurrentRate && foreign))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool HoldingsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString key = m_shown.at(index.row()).key;
    QHash<QString, Decimal> &values = index.column() == CurrentPrice ? m_prices : m_rates;
    const QString text = value.toString();
    // Blank input removes the entry, returning the cell and its derived columns to empty.
    if (text.trimmed().isEmpty()) {
        values.remove(key);
    } else {
        const auto number = Decimal::parse(text);
        const QString column = caption(index.column());
        if (!number) {
            emit inputRefused(column + u"を数値で入力してください。"_qs);
            return false;
        }
        // A zero price is accepted (a worthless holding), but a zero rate is refused along with
        // any negative value.
        if (number->isNegative() || (index.column() == CurrentRate && number->isZero())) {
            emit inputRefused(column + u"は0より大きい数で入力してください。"_qs);
            return false;
        }
        values.insert(key, *number);
    }
    // Covers CurrentPrice through the last column, so the rate, market value and both gains
    // repaint along with the edited cell; this relies on those columns following CurrentPrice in
    // the enum.
    emit dataChanged(this->index(index.row(), CurrentPrice),
                     this->index(index.row(), ColumnCount - 1));
    return true;
}
