/*
 * Reads one data row of a recognised file into a Trade, or classes it as a skipped margin or
 * transfer row, or names the line, column and header of the first field it cannot read. The
 * constructor resolves every column the format names to a header index once, and read() is then
 * called for each row. The helpers below work on the fields and line read() stores in m_fields and
 * m_line, so they serve only the row being read. Checks run in a fixed order, so a row with
 * several faults reports the first one found.
 */
#include "brokers/brokerrow.h"

#include "brokers/brokerhooks.h"
#include "brokers/brokertext.h"

#include <QHash>

namespace {

// The column is reported 1-based, as the user counts columns in a spreadsheet.
QString at(int line, int column, const QString &name)
{
    return u"%1 行目 %2 列目（%3）"_qs.arg(line).arg(column).arg(name);
}

// A field as a message quotes it: no more than about 40 characters.
QString excerpt(const QString &text)
{
    constexpr qsizetype shown = 40;
    // A 50-character field shows its first 40 characters followed by an ellipsis.
    return text.size() <= shown ? text : text.left(shown) + u'…';
}

} // namespace

BrokerRow::BrokerRow(const BrokerFormat &format, const QStringList &header)
    : m_format(format)
    , m_header(header)
{
    QHash<QString, int> names;
    // Header names are normalised the same way as the format's column names; on a repeated name
    // the leftmost column wins.
    for (int i = 0; i < header.size(); ++i) {
        const QString name = BrokerText::normal(header[i]);
        if (!names.contains(name))
            names.insert(name, i);
    }
    const auto find = [&](const QString &column) {
        // An unnamed or absent column gives -1; last tracks the highest index any rule needs, so
        // read() can reject a row too short to hold it.
        const int index = column.isEmpty() ? -1 : names.value(BrokerText::normal(column), -1);
        m_at.last = qMax(m_at.last, index);
        return index;
    };
    const BrokerFormat::Columns &c = format.columns;
    m_at.tradeDate = find(c.tradeDate);
    m_at.settlementDate = find(c.settlementDate);
    m_at.broker = find(c.broker);
    m_at.account = find(c.account);
    m_at.withholding = find(c.withholding);
    m_at.code = find(c.code);
    m_at.name = find(c.name);
    m_at.side = find(c.side);
    m_at.quantity = find(c.quantity);
    m_at.price = find(c.price);
    m_at.currency = find(c.currency);
    m_at.rate = find(c.rate);
    for (const QString &fee : c.fees)
        m_at.fees.append(find(fee));
    m_at.tax = find(c.tax);
    m_at.memo = find(c.memo);
    // Skip columns are resolved in rule order, so m_at.skips[i] belongs to format.skips[i].
    for (const BrokerFormat::SkipRule &rule : format.skips)
        m_at.skips.append(find(rule.column));
    for (const QString &mark : format.empty)
        m_emptyMarks.insert(mark);
}

BrokerRow::Read BrokerRow::read(const QStringList &fields, int line)
{
    // The pointer refers to the caller's list, which must stay alive while the helpers read from
    // it.
    m_fields = &fields;
    m_line = line;
    Read r;
    // With 8 as the highest needed index and a row of 8 fields, index 8 is missing and is reported
    // as column 9 with the header's ninth name.
    if (fields.size() <= m_at.last) {
        const int missing = int(fields.size());
        r.problem = at(line, missing + 1, m_header.value(missing))
                    + u": 欄が足りません（%1 個の欄があり、見出しには %2 個あります）"_qs
                          .arg(fields.size())
                          .arg(m_header.size());
        return r;
    }

    // A field beyond the header's last may only be empty (a trailing comma).
    for (qsizetype i = m_header.size(); i < fields.size(); ++i) {
        if (!fields[i].trimmed().isEmpty()) {
            r.problem = u"%1 行目 %2 列目: 欄が多すぎます（%3 個の欄があり、見出しには %4 個しか"
                        u"ありません）"_qs.arg(line)
                            .arg(i + 1)
                            .arg(fields.size())
                            .arg(m_header.size());
            return r;
        }
    }

    // What the row is: a margin trade or shares moved in or out are counted, not read.
    for (qsizetype i = 0; i < m_format.skips.size(); ++i) {
        const BrokerFormat::SkipRule &rule = m_format.skips[i];
        const QString value = text(m_at.skips[i]);
        const bool skip = rule.notEmpty ? !value.isEmpty()
                          : rule.prefix ? value.startsWith(rule.value)
                                        : value == rule.value;
        if (skip) {
            r.kind = Kind::Skipped;
            r.skipped = rule.as;
            return r;
        }
    }
    Trade &t = r.trade;
    const QString side = text(m_at.side);
    // The normalised side is compared with the format's spellings; matching neither list refuses
    // the row.
    if (m_format.buy.contains(side)) {
        t.side = TradeSide::Buy;
    } else if (m_format.sell.contains(side)) {
        t.side = TradeSide::Sell;
    } else {
        r.problem = problem(m_at.side, u"「%1」は売買の区分として読めません"_qs.arg(excerpt(side)));
        return r;
    }

    const auto fail = [&r](const QString &why) {
        r.problem = why;
        return r;
    };
    QString why;
    if (!(why = date(m_at.tradeDate, &t.tradeDate)).isEmpty())
        return fail(why);
    if (!(why = date(m_at.settlementDate, &t.settlementDate)).isEmpty())
        return fail(why);
    // Settling on the trade date passes; only a settlement date before it fails.
    if (t.settlementDate < t.tradeDate)
        return fail(problem(m_at.settlementDate, u"受渡日 %1 が約定日 %2 より前です"_qs.arg(
                                                     t.settlementDate.toString(Qt::ISODate),
                                                     t.tradeDate.toString(Qt::ISODate))));

    if (!(why = account(&t.account, &r.unsaidWithholding)).isEmpty())
        return fail(why);
    // When the format names a broker column the broker comes from each row's field; otherwise
    // every trade takes the format's fixed broker.
    t.broker = m_at.broker >= 0 ? plain(m_at.broker) : m_format.broker;
    t.code = plain(m_at.code);
    t.name = plain(m_at.name);
    // Either a code or a name is enough; the problem points at the code column when the format has
    // one, else at the name column.
    if (t.code.isEmpty() && t.name.isEmpty())
        return fail(
            problem(m_at.code >= 0 ? m_at.code : m_at.name, u"銘柄コードも銘柄名もありません"_qs));

    std::optional<Decimal> value;
    if (!(why = number(m_at.quantity, &value)).isEmpty())
        return fail(why);
    // An empty quantity reads as no value and is refused just like zero or a negative.
    if (!value || *value <= Decimal())
        return fail(problem(m_at.quantity, u"数量は 0 より大きい数で書いてください"_qs));
    t.quantity = *value;
    if (!(why = number(m_at.price, &value)).isEmpty())
        return fail(why);
    // A price may be zero but neither empty nor negative.
    if (!value || value->isNegative())
        return fail(problem(m_at.price, u"単価は 0 以上の数で書いてください"_qs));
    t.unitPrice = *value;

    if (m_at.currency >= 0) {
        t.currency = plain(m_at.currency);
        if (t.currency.isEmpty())
            return fail(problem(m_at.currency, u"通貨がありません"_qs));
    } else {
        t.currency = m_format.currency;
    }
    // A yen trade ignores any rate column; any other currency needs a positive rate, and a missing
    // rate column reads as empty and is refused.
    if (!t.isYen()) {
        if (!(why = number(m_at.rate, &value)).isEmpty())
            return fail(why);
        if (!value || *value <= Decimal())
            return fail(
                problem(m_at.rate, u"円以外の取引には 0 より大きい為替レートが要ります"_qs));
        t.rate = value;
    }

    // Each fee column is optional row by row: an empty one adds nothing, so fees of 100 and empty
    // add 100 to the trade's fee.
    for (int fee : std::as_const(m_at.fees)) {
        if (!(why = number(fee, &value)).isEmpty())
            return fail(why);
        if (value && value->isNegative())
            return fail(problem(fee, u"手数料は 0 以上の数で書いてください"_qs));
        if (value)
            t.fee = t.fee + *value;
    }
    if (m_at.tax >= 0) {
        if (!(why = number(m_at.tax, &value)).isEmpty())
            return fail(why);
        // The tax hook runs after currency and rate are set, since it may convert with the trade's
        // rate; an empty hook name matches no hook, so the value passes through as yen.
        t.withheldTax = BrokerHooks::tax(m_format.taxHook, value, t);
    }
    if (m_at.memo >= 0)
        t.memo = plain(m_at.memo);
    return r;
}

// The field's text as the rules compare it: full-width letters and digits made half-width, the
// padding gone, and an empty mark read as empty.
QString BrokerRow::text(int column) const
{
    if (column < 0)
        return {};
    const QString value = BrokerText::normal(field(column));
    // The empty marks are compared here with the normalised value, but in plain() with the merely
    // trimmed one.
    return m_emptyMarks.contains(value) ? QString() : value;
}

// A text field as the ledger keeps it: trimmed, empty for an empty mark.
QString BrokerRow::plain(int column) const
{
    if (column < 0)
        return {};
    const QString value = field(column).trimmed();
    return m_emptyMarks.contains(value) ? QString() : value;
}

QString BrokerRow::field(int column) const
{
    // The text hook applies to every field read this way, dates and numbers included, before any
    // normalising or trimming.
    const QString &value = m_fields->at(column);
    return m_format.textHook.isEmpty() ? value : BrokerHooks::text(m_format.textHook, value);
}

QString BrokerRow::problem(int column, const QString &why) const
{
    return at(m_line, column + 1, m_header.value(column).trimmed()) + u": "_qs + why;
}

QString BrokerRow::date(int column, QDate *date) const
{
    const QString value = text(column);
    if (value.isEmpty())
        return problem(column, u"日付がありません"_qs);
    *date = {};
    // Forms are tried in the format's order and the first that gives a valid date wins.
    for (const BrokerFormat::DateForm &form : m_format.dates) {
        *date = form.read(value);
        if (date->isValid())
            return {};
    }
    // The message quotes the field as written, not its normalised form.
    return problem(column, u"「%1」は日付ではありません（2025/5/16 または 2025-05-16 の"
                           u"形で書いてください）"_qs.arg(excerpt(field(column))));
}

QString BrokerRow::number(int column, std::optional<Decimal> *value) const
{
    const QString shown = text(column);
    // An empty field is no error here; each caller decides whether a missing number is allowed.
    if (shown.isEmpty()) {
        value->reset();
        return {};
    }
    *value = Decimal::parse(shown);
    if (!*value)
        return problem(column, u"「%1」は数として読めません"_qs.arg(excerpt(field(column))));
    return {};
}

QString BrokerRow::account(AccountKind *kind, bool *unsaid) const
{
    const QString held = text(m_at.account);
    const QString taxed = text(m_at.withholding);
    for (const BrokerFormat::AccountRule &rule : m_format.accounts) {
        // An unsaid rule matches only an empty withholding field, and any other rule with an empty
        // withholding matches any value; rules are tried in order and the first that also matches
        // the account value decides.
        const bool taxMatches = rule.unsaid
                                    ? taxed.isEmpty()
                                    : rule.withholding.isEmpty() || rule.withholding == taxed;
        if (rule.value == held && taxMatches) {
            *kind = rule.account;
            *unsaid = rule.unsaid;
            return {};
        }
    }
    // When the row has a withholding value the message quotes it with its header as well as the
    // account; otherwise only the account field.
    if (m_at.withholding >= 0 && !taxed.isEmpty())
        return problem(m_at.account, u"口座「%1」（%2「%3」）は口座区分として読めません"_qs.arg(
                                         excerpt(held), m_header.value(m_at.withholding).trimmed(),
                                         excerpt(taxed)));
    return problem(m_at.account,
                   u"「%1」は口座区分として読めません"_qs.arg(excerpt(field(m_at.account))));
}
