// A row of the table of trades read from its bytes: the plain forms the program writes straight,
// anything else as a person's text.
#include "ledger/traderow.h"

#include <array>

namespace {

// The position of each column in the cells read() is given; cells must hold all fourteen, in this
// order.
enum Column {
    TradeDate,
    SettlementDate,
    Broker,
    Account,
    Code,
    Name,
    Side,
    Quantity,
    UnitPrice,
    Currency,
    Rate,
    Fee,
    WithheldTax,
    Memo,
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitsOf(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

// An ISO date the table stores ("2024-01-05"), read as QDate::fromString reads it; any other
// text is read by QDate::fromString itself.
QDate dateOf(const TradeRow::Cell &cell)
{
    const char *p = cell.data;
    // A fast path for the stored form; year 0 is left to QDate::fromString. A month or day out of
    // range gives an invalid QDate, which read() refuses.
    if (cell.size == 10 && p[4] == '-' && p[7] == '-' && isDigit(p[0]) && isDigit(p[1])
        && isDigit(p[2]) && isDigit(p[3]) && isDigit(p[5]) && isDigit(p[6]) && isDigit(p[8])
        && isDigit(p[9])) {
        const int year = digitsOf(p, 4);
        if (year > 0)
            return QDate(year, digitsOf(p + 5, 2), digitsOf(p + 8, 2));
    }
    return QDate::fromString(cell.text(), Qt::ISODate);
}

// The plain form Decimal::toString writes ("-1234.5"), at most twelve whole digits so that no
// value nears the limit; nothing for any other text.
std::optional<Decimal> plainAmount(const TradeRow::Cell &cell)
{
    const char *p = cell.data;
    const char *end = p + cell.size;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; p != end && isDigit(*p); ++p, ++wholeDigits)
        whole = whole * 10 + (*p - '0');
    // Twelve whole digits times a million stays under 10^18, well inside 64 bits. An empty cell, a
    // plus sign, commas or spaces fail here and go to Decimal::parse.
    if (wholeDigits == 0 || wholeDigits > 12)
        return std::nullopt;
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (p != end && *p == '.') {
        for (++p; p != end && isDigit(*p); ++p, ++fractionDigits)
            fraction = fraction * 10 + (*p - '0');
        if (fractionDigits == 0 || fractionDigits > Decimal::Places)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    for (int k = fractionDigits; k < Decimal::Places; ++k)
        fraction *= 10;
    // "-1234.5" gives whole 1234 and fraction 500000, so 1234500000 units, then negated.
    const qint64 units = whole * Decimal::Scale + fraction;
    return Decimal::fromUnits(negative ? -units : units);
}

std::optional<Decimal> amountOf(const TradeRow::Cell &cell)
{
    if (const auto plain = plainAmount(cell))
        return plain;
    // An empty or null cell fails both readers, so a required amount is never blank.
    return Decimal::parse(cell.text());
}

bool equals(const TradeRow::Cell &cell, const QByteArray &bytes)
{
    // The bytes are compared only when the lengths agree.
    return cell.size == bytes.size() && std::equal(bytes.cbegin(), bytes.cend(), cell.data);
}

std::optional<AccountKind> accountOf(const TradeRow::Cell &cell)
{
    // Built once, on first use, from the UTF-8 of each caption so that a stored cell matches
    // without being decoded; any other text falls back to fromCaption, which trims.
    static const QList<std::pair<QByteArray, AccountKind>> captions = [] {
        QList<std::pair<QByteArray, AccountKind>> list;
        for (AccountKind kind : AccountKinds::all())
            list.append({AccountKinds::caption(kind).toUtf8(), kind});
        return list;
    }();
    for (const auto &[bytes, kind] : captions) {
        if (equals(cell, bytes))
            return kind;
    }
    return AccountKinds::fromCaption(cell.text());
}

std::optional<TradeSide> sideOf(const TradeRow::Cell &cell)
{
    static const std::array<std::pair<QByteArray, TradeSide>, 2> captions{{
        {TradeSides::caption(TradeSide::Buy).toUtf8(), TradeSide::Buy},
        {TradeSides::caption(TradeSide::Sell).toUtf8(), TradeSide::Sell},
    }};
    for (const auto &[bytes, side] : captions) {
        if (equals(cell, bytes))
            return side;
    }
    return TradeSides::fromCaption(cell.text());
}

} // namespace

QString TradeRow::Cell::text() const
{
    // A null cell gives a null QString, kept apart from the empty one below.
    if (null)
        return QString();
    // An empty text is an empty string, not a null one, as the driver gives it.
    if (size == 0)
        return QStringLiteral("");
    return QString::fromUtf8(data, size);
}

QString TradeRow::shared(const Cell &cell)
{
    // Null and empty cells bypass the cache, so the two stay distinct.
    if (cell.null || cell.size == 0)
        return cell.text();
    // Looked up without a copy of the bytes; only a text not met before is made.
    const QByteArray key = QByteArray::fromRawData(cell.data, cell.size);
    auto found = m_texts.constFind(key);
    // The stored key is a copy of the bytes, since the raw key only views the cell's memory; each
    // later equal text returns this same QString, which shares its data.
    if (found == m_texts.cend())
        found = m_texts.insert(QByteArray(cell.data, cell.size), cell.text());
    return *found;
}

std::optional<Trade> TradeRow::read(qint64 rowid, const Cell *cells, QString *badColumn)
{
    // badColumn must point somewhere: it is written with the caption of the first column that
    // fails, in the order below.
    const auto bad = [&](const QString &caption) {
        *badColumn = caption;
        return std::nullopt;
    };
    const auto date = [&](int i, QDate *out) {
        // An empty or null date is taken as an invalid QDate and accepted, for 約定日 as for 受渡日;
        // only a text that reads as no date is refused.
        if (cells[i].null || cells[i].size == 0) {
            *out = QDate();
            return true;
        }
        *out = dateOf(cells[i]);
        return out->isValid();
    };
    const auto amount = [&](int i, Decimal *out) {
        const auto read = amountOf(cells[i]);
        if (read)
            *out = *read;
        return read.has_value();
    };
    const auto optionalAmount = [&](int i, std::optional<Decimal> *out) {
        // A rate or tax is optional: the plain form first, then a null or blank cell as none, and
        // only then a person's text, which must parse.
        if (const auto plain = plainAmount(cells[i])) {
            *out = plain;
            return true;
        }
        const QString text = cells[i].text();
        if (cells[i].null || text.trimmed().isEmpty()) {
            out->reset();
            return true;
        }
        *out = Decimal::parse(text);
        return out->has_value();
    };

    Trade trade;
    trade.id = rowid;
    if (!date(TradeDate, &trade.tradeDate))
        return bad(u"約定日"_qs);
    if (!date(SettlementDate, &trade.settlementDate))
        return bad(u"受渡日"_qs);
    trade.broker = shared(cells[Broker]);
    const auto account = accountOf(cells[Account]);
    if (!account)
        return bad(u"口座区分"_qs);
    trade.account = *account;
    trade.code = shared(cells[Code]);
    trade.name = shared(cells[Name]);
    const auto side = sideOf(cells[Side]);
    if (!side)
        return bad(u"売買"_qs);
    trade.side = *side;
    if (!amount(Quantity, &trade.quantity))
        return bad(u"数量"_qs);
    if (!amount(UnitPrice, &trade.unitPrice))
        return bad(u"単価"_qs);
    trade.currency = shared(cells[Currency]);
    if (!optionalAmount(Rate, &trade.rate))
        return bad(u"為替レート"_qs);
    if (!amount(Fee, &trade.fee))
        return bad(u"手数料"_qs);
    if (!optionalAmount(WithheldTax, &trade.withheldTax))
        return bad(u"税額"_qs);
    // The memo is kept as written, neither trimmed nor shared.
    trade.memo = cells[Memo].text();
    return trade;
}
