/*
 * Presents the ledger's trades as a table, then narrows and orders them for the view.
 * TradeTableModel keeps the list in the order given, with new trades at the end. It turns fields
 * into text on demand and caches the texts of rows already painted, clearing that cache on every
 * change to the list. Its SortRole gives dates and exact amount units instead of texts.
 * TradeFilterModel sits over it and keeps only the rows that pass the year, account and
 * security-text filters. It compares date and amount columns directly on the Trade values and
 * leaves text columns to the base comparison.
 */
#include "ledgerwindows/tradetablemodel.h"

namespace {

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(u"yyyy/MM/dd"_qs) : QString();
}

// An amount as the table shows it: the exact figure with its thousands grouped.
QString amountText(const Decimal &amount)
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

QString optionalAmountText(const std::optional<Decimal> &amount)
{
    return amount ? amountText(*amount) : QString();
}

QVariant optionalUnits(const std::optional<Decimal> &amount)
{
    // An empty amount sorts before every figure.
    return amount ? QVariant(amount->units()) : QVariant(std::numeric_limits<qint64>::min());
}

} // namespace

TradeTableModel::TradeTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

// A reset, since the whole list is new. The cache is cleared because its row keys no longer match.
void TradeTableModel::setTrades(QList<Trade> trades)
{
    beginResetModel();
    m_trades = std::move(trades);
    m_shown.clear();
    endResetModel();
}

// A linear scan; the first row with that id wins.
int TradeTableModel::rowOf(qint64 id) const
{
    for (qsizetype row = 0; row < m_trades.size(); ++row) {
        if (m_trades.at(row).id == id)
            return int(row);
    }
    return -1;
}

void TradeTableModel::append(const Trade &trade)
{
    const int row = int(m_trades.size());
    beginInsertRows({}, row, row);
    m_trades.append(trade);
    m_shown.clear();
    endInsertRows();
}

void TradeTableModel::replace(const Trade &trade)
{
    const int row = rowOf(trade.id);
    // An id not in the list is ignored, here and in remove().
    if (row < 0)
        return;
    m_trades[row] = trade;
    // Cleared so the row's old texts are not painted again. Every column of the row is reported
    // changed.
    m_shown.clear();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TradeTableModel::remove(qint64 id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_trades.removeAt(row);
    // Removing a row moves every later row up, so texts cached by row would belong to other
    // trades.
    m_shown.clear();
    endRemoveRows();
}

// A column outside the enum, or ColumnCount itself, gives an empty caption.
QString TradeTableModel::caption(int column)
{
    switch (Column(column)) {
    case TradeDate: return u"約定日"_qs;
    case SettlementDate: return u"受渡日"_qs;
    case Broker: return u"証券会社"_qs;
    case Account: return u"口座区分"_qs;
    case Code: return u"銘柄コード"_qs;
    case Name: return u"銘柄名"_qs;
    case Side: return u"売買"_qs;
    case Quantity: return u"数量"_qs;
    case UnitPrice: return u"単価"_qs;
    case Currency: return u"通貨"_qs;
    case Rate: return u"為替レート"_qs;
    case Fee: return u"手数料"_qs;
    case WithheldTax: return u"税額"_qs;
    case Memo: return u"メモ"_qs;
    case ColumnCount: break;
    }
    return {};
}

int TradeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_trades.size());
}

int TradeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TradeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_trades.size())
        return {};
    const Trade &t = m_trades.at(index.row());
    const auto column = Column(index.column());
    // Amounts are right-aligned so their digits line up; every other column is left-aligned.
    if (role == Qt::TextAlignmentRole) {
        switch (column) {
        case Quantity: case UnitPrice: case Rate: case Fee: case WithheldTax:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // Dates and amounts sort by value, and optionalUnits puts an absent rate or tax first. Other
    // columns sort by their text, which is built fresh and not cached.
    if (role == SortRole) {
        switch (column) {
        case TradeDate: return t.tradeDate;
        case SettlementDate: return t.settlementDate;
        case Quantity: return t.quantity.units();
        case UnitPrice: return t.unitPrice.units();
        case Rate: return optionalUnits(t.rate);
        case Fee: return t.fee.units();
        case WithheldTax: return optionalUnits(t.withheldTax);
        default: break;
        }
        return textOf(t, column);
    }
    if (role != Qt::DisplayRole || column < 0 || column >= ColumnCount)
        return {};
    // A row is set out once, when it is first painted: a long history is never formatted whole.
    if (m_shown.size() > 4096)
        m_shown.clear();
    // Once the cache holds more than 4096 rows it is dropped whole, which bounds its size; a row
    // asked for again is then formatted again. All columns of a row are built together, since a
    // painted row asks for each of them.
    auto found = m_shown.constFind(index.row());
    if (found == m_shown.cend()) {
        std::array<QString, ColumnCount> texts;
        for (int c = 0; c < ColumnCount; ++c)
            texts[c] = textOf(t, Column(c));
        found = m_shown.insert(index.row(), texts);
    }
    return found->at(column);
}

// Amounts go through amountText, so a quantity of 1000 shows as 1,000. An absent rate or tax shows
// as empty.
QString TradeTableModel::textOf(const Trade &t, Column column)
{
    switch (column) {
    case TradeDate: return dateText(t.tradeDate);
    case SettlementDate: return dateText(t.settlementDate);
    case Broker: return t.broker;
    case Account: return AccountKinds::caption(t.account);
    case Code: return t.code;
    case Name: return t.name;
    case Side: return TradeSides::caption(t.side);
    case Quantity: return amountText(t.quantity);
    case UnitPrice: return amountText(t.unitPrice);
    case Currency: return t.currency;
    case Rate: return optionalAmountText(t.rate);
    case Fee: return amountText(t.fee);
    case WithheldTax: return optionalAmountText(t.withheldTax);
    case Memo: return t.memo;
    case ColumnCount: break;
    }
    return {};
}

// Vertical headers and other roles fall to the base class.
QVariant TradeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

TradeFilterModel::TradeFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // The base comparison sees dates and units rather than grouped texts. Without locale
    // awareness, text columns sort in plain string order.
    setSortRole(TradeTableModel::SortRole);
    setSortLocaleAware(false);
}

void TradeFilterModel::setYear(int year)
{
    // Each load sets the year again: the same year filters nothing anew.
    if (m_year == year)
        return;
    m_year = year;
    invalidateFilter();
}

void TradeFilterModel::setAccount(std::optional<AccountKind> account)
{
    // Re-filters every time, even when the account is unchanged.
    m_account = account;
    invalidateFilter();
}

void TradeFilterModel::setSecurityText(const QString &text)
{
    // Typed full-width or half-width, a code or a name is found either way.
    m_text = text.trimmed().normalized(QString::NormalizationForm_KC);
    invalidateFilter();
}

bool TradeFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Dates and amounts are compared in the trades themselves, as their sort values compare:
    // a sort of a long history asks for two values at every step.
    const auto *trades = qobject_cast<const TradeTableModel *>(sourceModel());
    // The direct comparison runs only when the source is a TradeTableModel, the sort role is still
    // SortRole and both indexes share one column. Otherwise the base class compares data() values.
    if (!trades || sortRole() != TradeTableModel::SortRole || left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    const Trade &a = trades->trade(left.row());
    const Trade &b = trades->trade(right.row());
    // Absent values map to the lowest qint64, as in optionalUnits, so both sort paths put an empty
    // rate or tax first.
    const auto units = [](const std::optional<Decimal> &amount) {
        return amount ? amount->units() : std::numeric_limits<qint64>::min();
    };
    switch (TradeTableModel::Column(left.column())) {
    case TradeTableModel::TradeDate: return a.tradeDate < b.tradeDate;
    case TradeTableModel::SettlementDate: return a.settlementDate < b.settlementDate;
    case TradeTableModel::Quantity: return a.quantity.units() < b.quantity.units();
    case TradeTableModel::UnitPrice: return a.unitPrice.units() < b.unitPrice.units();
    case TradeTableModel::Rate: return units(a.rate) < units(b.rate);
    case TradeTableModel::Fee: return a.fee.units() < b.fee.units();
    case TradeTableModel::WithheldTax: return units(a.withheldTax) < units(b.withheldTax);
    default: break;
    }
    // Text columns such as Broker or Name fall through to the base comparison of their SortRole
    // texts.
    return QSortFilterProxyModel::lessThan(left, right);
}

bool TradeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The source is cast without a check, so this proxy assumes a TradeTableModel. A row passes
    // only when every active filter accepts it. Example: year 2025 drops a trade settled on
    // 2026/01/05 even if it was traded in 2025.
    const auto *trades = static_cast<const TradeTableModel *>(sourceModel());
    const Trade &t = trades->trade(sourceRow);
    if (m_year != 0 && t.settlementDate.year() != m_year)
        return false;
    if (m_account && t.account != *m_account)
        return false;
    // The field and the search text are both NFKC-normalized and compared ignoring case, so ＡＢＣ
    // finds abc in either the code or the name.
    if (!m_text.isEmpty()) {
        const auto has = [this](const QString &field) {
            return field.normalized(QString::NormalizationForm_KC)
                .contains(m_text, Qt::CaseInsensitive);
        };
        if (!has(t.code) && !has(t.name))
            return false;
    }
    return true;
}
