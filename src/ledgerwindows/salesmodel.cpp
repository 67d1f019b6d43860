/*
 * Turns the cost basis's sales into a read-only table and a list of per-year, per-account sums.
 * setSales replaces the sales, drops the cached row texts inside one model reset and rebuilds the
 * totals. data answers alignment and the gain colour straight from the sale; display text comes
 * from a per-row cache that holds every column's text, filled from textOf the first time any cell
 * of that row is asked for.
 */
#include "ledgerwindows/salesmodel.h"

#include "numbers/boxtext.h"

#include <QColor>
#include <QMap>

namespace {

QString yenText(qint64 yen)
{
    return BoxText::formatValue(double(yen), BoxText::Pattern::Currency);
}

} // namespace

SalesModel::SalesModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void SalesModel::setSales(const QList<CostBasis::Sale> &sales)
{
    // The cached texts belong to the old rows, so they are cleared inside the reset; otherwise a
    // reused row number would show the old sale's text.
    beginResetModel();
    m_sales = sales;
    m_shown.clear();
    // The key negates the year so that QMap's ascending order puts the newest year first: sales of
    // 2023 and 2024 get keys -2023 and -2024, so 2024 comes first. Within a year, accounts follow
    // their enum value.
    QMap<std::pair<int, int>, Total> sums;
    for (const CostBasis::Sale &sale : sales) {
        // Newest year first, accounts in their order.
        Total &total = sums[{-sale.taxYear, int(sale.account)}];
        total.year = sale.taxYear;
        total.account = sale.account;
        total.gain += sale.gain;
        ++total.sales;
    }
    // values() returns the sums in key order, which is the order totals() promises.
    m_totals = sums.values();
    endResetModel();
}

int SalesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sales.size());
}

int SalesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SalesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sales.size())
        return {};
    const CostBasis::Sale &s = m_sales.at(index.row());
    const auto column = Column(index.column());
    if (role == Qt::TextAlignmentRole)
        return int((column >= Quantity ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && column == Gain)
        return s.gain > 0 ? QColor(0xC8, 0xF0, 0xC8) : QColor(0xF8, 0xC8, 0xC8);
    if (role != Qt::DisplayRole || column < 0 || column >= ColumnCount)
        return {};
    // A row is set out once, when it is first painted: a long list is never formatted whole.
    if (m_shown.size() > 4096)
        m_shown.clear();
    auto found = m_shown.constFind(index.row());
    if (found == m_shown.cend()) {
        std::array<QString, ColumnCount> texts;
        for (int c = 0; c < ColumnCount; ++c)
            texts[c] = textOf(s, Column(c));
        found = m_shown.insert(index.row(), texts);
    }
    // column was checked against ColumnCount above, so at() stays in range.
    return found->at(column);
}

QString SalesModel::textOf(const CostBasis::Sale &s, Column column)
{
    switch (column) {
    case SettlementDate: return s.settlementDate.toString(u"yyyy/MM/dd"_qs);
    case TradeDate: return s.tradeDate.toString(u"yyyy/MM/dd"_qs);
    case Name: return s.name;
    case Account: return AccountKinds::caption(s.account);
    case Broker: return s.broker;
    case Quantity: return s.quantity.toString();
    case Proceeds: return yenText(s.proceeds);
    case Fee: return yenText(s.fee);
    case UnitCost: return yenText(s.unitCost);
    case Cost: return yenText(s.cost);
    case Gain: return yenText(s.gain);
    // ColumnCount is not a real column; naming it keeps the switch covering every enumerator, and
    // it falls through to an empty string.
    case ColumnCount: break;
    }
    return {};
}

QVariant SalesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (Column(section)) {
    case SettlementDate: return u"受渡日"_qs;
    case TradeDate: return u"約定日"_qs;
    case Name: return u"銘柄名"_qs;
    case Account: return u"口座区分"_qs;
    case Broker: return u"証券会社"_qs;
    case Quantity: return u"数量"_qs;
    case Proceeds: return u"譲渡価額"_qs;
    case Fee: return u"手数料"_qs;
    case UnitCost: return u"取得単価"_qs;
    case Cost: return u"取得費"_qs;
    case Gain: return u"譲渡損益"_qs;
    case ColumnCount: break;
    }
    return {};
}
