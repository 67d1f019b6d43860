/*
 * Turns a CSV exported by a broker, or by this program's own ledger export, into trades for the
 * ledger. preview decodes the bytes and finds the first row that holds every header column of a
 * known format. It hands each later row to a RowReader, which maps the format's column names to
 * positions once and reads a row into a Trade or marks it as a margin trade or a transfer. One
 * unreadable row fails the whole preview, and trades already stored or repeated in the file are
 * counted and dropped. summary states the result for the user, and write inserts the previewed
 * trades under a progress dialog that can cancel.
 */
#include "transfer/brokerimport.h"

#include "ledger/tradestore.h"
#include "store/filefailure.h"
#include "transfer/csvimport.h"
#include "transfer/csvreader.h"
#include "transfer/csvwriter.h"
#include "transfer/ledgercsv.h"
#include "widgets/dialogs.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

namespace {

// What a row of a broker's file is.
enum class RowKind {
    Buy,
    Sell,
    Margin,   // a margin trade: not a trade of shares owned
    Transfer, // shares moved in or out (入庫 / 出庫): no purchase or sale
};

// A value of a column and what it makes the row; `prefix` matches every value that begins so.
struct ValueRule
{
    // Compared after normalisation on both sides: normalisedFormats folds the rule's text and
    // RowReader::text folds the field.
    QString text;
    RowKind kind;
    // With prefix false, only the whole value matches.
    bool prefix = false;
};

// An account column's value, with the value of the column that tells how the account is taxed
// (empty: whatever it holds), and the ledger's account. `assumed` marks the rule that catches
// a specified account whose file does not say whether tax is withheld.
struct AccountRule
{
    // Matched exactly against the account column's normalised value.
    QString held;
    // An empty rule value matches any value of the tax column, an empty one included.
    QString taxed;
    AccountKind kind;
    bool assumed = false;
};

// One kind of file: the columns its header holds, which of them give the trade's fields, and
// how its values read. An empty column name means the file has no such column.
struct Format
{
    QString caption;
    QString broker;     // every trade's 証券会社; empty: the column `brokerColumn` gives it
    QStringList header; // the header row holds every one of these
    QString tradeDate;
    QString settlementDate;
    QString brokerColumn;
    QString account;
    QString taxKind; // how the account is taxed (源泉 / 申告 / 非課税)
    QList<AccountRule> accounts;
    QString code;
    QString name;
    QString kind; // the kind of trade; only values in `kinds` say anything
    QList<ValueRule> kinds;
    QString marginKind; // a value here other than an empty mark makes a margin trade
    QString side;
    QList<ValueRule> sides;
    QString quantity;
    QString price;
    QString currency; // the column of the trade's currency; empty: `fixedCurrency`
    // A format with neither a currency column nor a fixed currency of its own reads as yen.
    QString fixedCurrency = u"円"_qs;
    QString rate;
    QStringList fees; // summed
    QString tax;
    bool taxInTradeCurrency = false; // the tax column is in the trade's currency, not yen
    QString memo;
    QStringList emptyMarks;  // what stands for an empty field
    bool marksTexts = false; // texts may carry the export's mark against formulas
};

// NFKC folds full-width letters, digits and brackets to their plain forms before the padding is
// trimmed, so ［ in a header and [ in a rule compare equal.
QString normal(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// The order of this list is the order in which preview tries the formats on each row, and the
// order of the captions formats() gives.
QList<Format> buildFormats()
{
    QList<Format> formats;

    Format sbi;
    sbi.caption = u"SBI証券 約定履歴"_qs;
    sbi.broker = u"SBI証券"_qs;
    sbi.header = {u"約定日"_qs,
                  u"銘柄"_qs,
                  u"銘柄コード"_qs,
                  u"市場"_qs,
                  u"取引"_qs,
                  u"期限"_qs,
                  u"預り"_qs,
                  u"課税"_qs,
                  u"約定数量"_qs,
                  u"約定単価"_qs,
                  u"手数料/諸経費等"_qs,
                  u"税額"_qs,
                  u"受渡日"_qs,
                  u"受渡金額/決済損益"_qs};
    sbi.tradeDate = u"約定日"_qs;
    sbi.settlementDate = u"受渡日"_qs;
    sbi.account = u"預り"_qs;
    sbi.taxKind = u"課税"_qs;
    // Rules are tried in order and the first match wins. A 特定 account must say 源泉 or 申告 under 課税
    // or the row fails, and the short NISA captions read like the long ones.
    sbi.accounts = {
        {u"特定"_qs, u"源泉"_qs, AccountKind::SpecifiedWithholding},
        {u"特定"_qs, u"申告"_qs, AccountKind::SpecifiedNoWithholding},
        {u"一般"_qs, {}, AccountKind::General},
        {u"NISA(成長)"_qs, {}, AccountKind::NisaGrowth},
        {u"NISA(成)"_qs, {}, AccountKind::NisaGrowth},
        {u"NISA(つみたて)"_qs, {}, AccountKind::NisaTsumitate},
        {u"NISA(つ)"_qs, {}, AccountKind::NisaTsumitate},
        {u"NISA"_qs, u"非課税"_qs, AccountKind::NisaGrowth},
    };
    sbi.code = u"銘柄コード"_qs;
    sbi.name = u"銘柄"_qs;
    sbi.side = u"取引"_qs;
    // Only 株式現物買 and 株式現物売, matched whole, make trades; any value starting with one of the
    // prefixed texts makes a counted margin trade or transfer.
    sbi.sides = {{u"株式現物買"_qs, RowKind::Buy},     {u"株式現物売"_qs, RowKind::Sell},
                 {u"信用"_qs, RowKind::Margin, true},  {u"現引"_qs, RowKind::Margin, true},
                 {u"現渡"_qs, RowKind::Margin, true},  {u"入庫"_qs, RowKind::Transfer, true},
                 {u"出庫"_qs, RowKind::Transfer, true}};
    sbi.quantity = u"約定数量"_qs;
    sbi.price = u"約定単価"_qs;
    sbi.fees = {u"手数料/諸経費等"_qs};
    sbi.tax = u"税額"_qs;
    sbi.emptyMarks = {u"--"_qs, u"-"_qs};
    formats.append(sbi);

    // The two histories of the other broker share their account and side values.
    const QList<AccountRule> rakutenAccounts = {
        {u"特定"_qs, u"源泉"_qs, AccountKind::SpecifiedWithholding},
        {u"特定"_qs, u"申告"_qs, AccountKind::SpecifiedNoWithholding},
        {u"特定"_qs, {}, AccountKind::SpecifiedWithholding, true},
        {u"一般"_qs, {}, AccountKind::General},
        {u"NISA成長投資枠"_qs, {}, AccountKind::NisaGrowth},
        {u"NISA成長"_qs, {}, AccountKind::NisaGrowth},
        {u"NISAつみたて投資枠"_qs, {}, AccountKind::NisaTsumitate},
        {u"NISAつみたて"_qs, {}, AccountKind::NisaTsumitate},
    };
    // The trade-kind column is read before the side, so a margin or transfer kind is counted
    // whatever the side column says.
    const QList<ValueRule> rakutenKinds = {{u"信用"_qs, RowKind::Margin, true},
                                           {u"現引"_qs, RowKind::Margin, true},
                                           {u"現渡"_qs, RowKind::Margin, true},
                                           {u"入庫"_qs, RowKind::Transfer, true},
                                           {u"出庫"_qs, RowKind::Transfer, true}};
    const QList<ValueRule> rakutenSides = {{u"買付"_qs, RowKind::Buy},
                                           {u"売付"_qs, RowKind::Sell},
                                           {u"入庫"_qs, RowKind::Transfer, true},
                                           {u"出庫"_qs, RowKind::Transfer, true}};

    Format japan;
    japan.caption = u"楽天証券 取引履歴（国内株式）"_qs;
    japan.broker = u"楽天証券"_qs;
    japan.header = {u"約定日"_qs,        u"受渡日"_qs,       u"銘柄コード"_qs,   u"銘柄名"_qs,
                    u"市場名称"_qs,      u"口座区分"_qs,     u"取引区分"_qs,     u"売買区分"_qs,
                    u"信用区分"_qs,      u"弁済期限"_qs,     u"数量［株］"_qs,   u"単価［円］"_qs,
                    u"手数料［円］"_qs,  u"税金等［円］"_qs, u"諸費用［円］"_qs, u"税区分"_qs,
                    u"受渡金額［円］"_qs};
    japan.tradeDate = u"約定日"_qs;
    japan.settlementDate = u"受渡日"_qs;
    japan.account = u"口座区分"_qs;
    japan.taxKind = u"税区分"_qs;
    japan.accounts = rakutenAccounts;
    japan.code = u"銘柄コード"_qs;
    japan.name = u"銘柄名"_qs;
    japan.kind = u"取引区分"_qs;
    japan.kinds = rakutenKinds;
    japan.marginKind = u"信用区分"_qs;
    japan.side = u"売買区分"_qs;
    japan.sides = rakutenSides;
    japan.quantity = u"数量［株］"_qs;
    japan.price = u"単価［円］"_qs;
    // Both fee columns are added into the trade's fee.
    japan.fees = {u"手数料［円］"_qs, u"諸費用［円］"_qs};
    japan.tax = u"税金等［円］"_qs;
    japan.emptyMarks = {u"-"_qs, u"--"_qs};
    formats.append(japan);

    Format us;
    us.caption = u"楽天証券 取引履歴（米国株式）"_qs;
    us.broker = u"楽天証券"_qs;
    us.header = {u"約定日"_qs,
                 u"受渡日"_qs,
                 u"ティッカー"_qs,
                 u"銘柄名"_qs,
                 u"口座"_qs,
                 u"取引区分"_qs,
                 u"売買区分"_qs,
                 u"信用区分"_qs,
                 u"弁済期限"_qs,
                 u"決済通貨"_qs,
                 u"数量［株］"_qs,
                 u"単価［USドル］"_qs,
                 u"約定代金［USドル］"_qs,
                 u"為替レート"_qs,
                 u"手数料［USドル］"_qs,
                 u"税金［USドル］"_qs,
                 u"受渡金額［USドル］"_qs,
                 u"受渡金額［円］"_qs};
    us.tradeDate = u"約定日"_qs;
    us.settlementDate = u"受渡日"_qs;
    us.account = u"口座"_qs;
    us.accounts = rakutenAccounts;
    us.code = u"ティッカー"_qs;
    us.name = u"銘柄名"_qs;
    us.kind = u"取引区分"_qs;
    us.kinds = rakutenKinds;
    us.marginKind = u"信用区分"_qs;
    us.side = u"売買区分"_qs;
    us.sides = rakutenSides;
    us.quantity = u"数量［株］"_qs;
    us.price = u"単価［USドル］"_qs;
    // Every row of this file is in dollars, with its rate taken from 為替レート.
    us.fixedCurrency = u"USドル"_qs;
    us.rate = u"為替レート"_qs;
    us.fees = {u"手数料［USドル］"_qs};
    us.tax = u"税金［USドル］"_qs;
    us.taxInTradeCurrency = true;
    us.emptyMarks = {u"-"_qs, u"--"_qs};
    formats.append(us);

    // The ledger's own export is read by position in LedgerCsv::header, so indices 0 to 13 rely on
    // that header's column order. Its texts pass through CsvWriter::restored, and it has no empty
    // marks.
    Format own;
    own.caption = u"この取引履歴の書き出し"_qs;
    own.header = LedgerCsv::header();
    own.tradeDate = own.header[0];
    own.settlementDate = own.header[1];
    own.brokerColumn = own.header[2];
    own.account = own.header[3];
    // Each account kind is accepted by its own caption, with no tax column.
    for (AccountKind kind : AccountKinds::all())
        own.accounts.append({AccountKinds::caption(kind), {}, kind});
    own.code = own.header[4];
    own.name = own.header[5];
    own.side = own.header[6];
    own.sides = {{TradeSides::caption(TradeSide::Buy), RowKind::Buy},
                 {TradeSides::caption(TradeSide::Sell), RowKind::Sell}};
    own.quantity = own.header[7];
    own.price = own.header[8];
    own.currency = own.header[9];
    own.rate = own.header[10];
    own.fees = {own.header[11]};
    own.tax = own.header[12];
    own.memo = own.header[13];
    own.marksTexts = true;
    formats.append(own);
    return formats;
}

// The formats with their rules' values as the rows' values are compared: normalised once.
QList<Format> normalisedFormats()
{
    QList<Format> formats = buildFormats();
    for (Format &format : formats) {
        for (ValueRule &rule : format.kinds)
            rule.text = normal(rule.text);
        for (ValueRule &rule : format.sides)
            rule.text = normal(rule.text);
        for (AccountRule &rule : format.accounts) {
            rule.held = normal(rule.held);
            rule.taxed = normal(rule.taxed);
        }
    }
    return formats;
}

// Built on first use and kept for the life of the program, which keeps the format pointer preview
// holds valid.
const QList<Format> &knownFormats()
{
    static const QList<Format> formats = normalisedFormats();
    return formats;
}

// The most columns a row of any of these files holds (the margin columns included), with room.
constexpr int maxColumns = 100;

// Line and column are 1-based as callers pass them; name is the header caption of that column.
QString at(int line, int column, const QString &name)
{
    return u"%1 行目 %2 列目（%3）"_qs.arg(line).arg(column).arg(name);
}

// A field as a message quotes it: no more than about 40 characters.
QString excerpt(const QString &text)
{
    // Sizes count UTF-16 units: a 45-unit field is shown as its first 40 and an ellipsis.
    constexpr qsizetype shown = 40;
    return text.size() <= shown ? text : text.left(shown) + u'…';
}

// A date as brokers and people write it: 2025/5/16, 2025/05/16 or 2025-05-16, in half- or
// full-width digits. Invalid when it is none of them or no day of the calendar.
QDate readDate(const QString &text)
{
    // The field arrives through RowReader::text, already folded by NFKC, so full-width digits come
    // in half-width and one pattern serves both.
    static const QRegularExpression form(u"^([0-9]{4})[/-]([0-9]{1,2})[/-]([0-9]{1,2})$"_qs);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    // QDate gives an invalid date for a day outside the calendar, such as 2025/2/30.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// The columns of a format as they stand in the file's header: -1 for a column it does not use.
struct Positions
{
    int tradeDate = -1;
    int settlementDate = -1;
    int broker = -1;
    int account = -1;
    int taxKind = -1;
    int code = -1;
    int name = -1;
    int kind = -1;
    int marginKind = -1;
    int side = -1;
    int quantity = -1;
    int price = -1;
    int currency = -1;
    int rate = -1;
    QList<int> fees;
    int tax = -1;
    int memo = -1;
    int last = -1; // the rightmost column used
};

// An empty name, or one the header lacks, gives -1. last follows the rightmost column found, so
// read can check that a row is long enough for every field it uses.
Positions positionsOf(const Format &format, const QHash<QString, int> &header)
{
    Positions p;
    const auto find = [&](const QString &column) {
        const int index = column.isEmpty() ? -1 : header.value(normal(column), -1);
        p.last = qMax(p.last, index);
        return index;
    };
    p.tradeDate = find(format.tradeDate);
    p.settlementDate = find(format.settlementDate);
    p.broker = find(format.brokerColumn);
    p.account = find(format.account);
    p.taxKind = find(format.taxKind);
    p.code = find(format.code);
    p.name = find(format.name);
    p.kind = find(format.kind);
    p.marginKind = find(format.marginKind);
    p.side = find(format.side);
    p.quantity = find(format.quantity);
    p.price = find(format.price);
    p.currency = find(format.currency);
    p.rate = find(format.rate);
    for (const QString &fee : format.fees)
        p.fees.append(find(fee));
    p.tax = find(format.tax);
    p.memo = find(format.memo);
    return p;
}

// With prefix false only the whole value matches.
bool matches(const QString &value, const ValueRule &rule)
{
    return rule.prefix ? value.startsWith(rule.text) : value == rule.text;
}

// Reads the rows after the header into trades, or stops at the first it cannot read.
class RowReader
{
public:
    // The format and the header are kept by reference, so both must outlive the reader; preview's
    // header row and the static format list do.
    RowReader(const Format &format, const QStringList &header)
        : m_format(format)
        , m_header(header)
    {
        QHash<QString, int> names;
        // When a header names a column twice, the first occurrence is the one used.
        for (int i = 0; i < header.size(); ++i) {
            const QString name = normal(header[i]);
            if (!names.contains(name))
                names.insert(name, i);
        }
        m_at = positionsOf(format, names);
        for (const QString &mark : format.emptyMarks)
            m_emptyMarks.insert(mark);
    }

    // Reads the row on `line`: a trade into `trade`, or the kind of row it is; an empty text,
    // or the problem.
    QString read(const QStringList &fields, int line, RowKind *kind, Trade *trade,
                 bool *assumedAccount)
    {
        // The row is held by pointer only for this call, for the helpers below.
        m_fields = &fields;
        m_line = line;
        // Every used column must be present. A row of 12 fields when the rightmost used index is
        // 16 fails, naming column 13 and the caption of header[12].
        if (fields.size() <= m_at.last) {
            const int missing = int(fields.size());
            return at(line, missing + 1, m_header.value(missing))
                   + u": 欄が足りません（%1 個の欄があり、見出しには %2 個あります）"_qs
                         .arg(fields.size())
                         .arg(m_header.size());
        }

        // What the row is: a margin trade or a transfer is counted, not read.
        if (m_at.kind >= 0) {
            // The kind column decides first; a value that matches none of its rules falls through
            // to the side.
            const QString value = text(m_at.kind);
            for (const ValueRule &rule : m_format.kinds) {
                if (matches(value, rule)) {
                    *kind = rule.kind;
                    return {};
                }
            }
        }
        // Any value in the margin column makes a margin trade; an empty mark such as - reads as
        // empty first.
        if (m_at.marginKind >= 0 && !text(m_at.marginKind).isEmpty()) {
            *kind = RowKind::Margin;
            return {};
        }
        const QString side = text(m_at.side);
        bool known = false;
        for (const ValueRule &rule : m_format.sides) {
            if (matches(side, rule)) {
                *kind = rule.kind;
                known = true;
                break;
            }
        }
        // An unknown side fails the row and, with it, the whole preview.
        if (!known)
            return problem(m_at.side, u"「%1」は売買の区分として読めません"_qs.arg(excerpt(side)));
        // A transfer found by the side is counted like one found by the kind.
        if (*kind != RowKind::Buy && *kind != RowKind::Sell)
            return {};

        Trade t;
        t.side = *kind == RowKind::Buy ? TradeSide::Buy : TradeSide::Sell;
        QString why;
        if (!(why = date(m_at.tradeDate, &t.tradeDate)).isEmpty())
            return why;
        if (!(why = date(m_at.settlementDate, &t.settlementDate)).isEmpty())
            return why;
        // Settlement on the trade date passes; only an earlier settlement fails.
        if (t.settlementDate < t.tradeDate)
            return problem(m_at.settlementDate, u"受渡日 %1 が約定日 %2 より前です"_qs.arg(
                                                    t.settlementDate.toString(Qt::ISODate),
                                                    t.tradeDate.toString(Qt::ISODate)));

        if (!(why = account(&t.account, assumedAccount)).isEmpty())
            return why;
        t.broker = m_at.broker >= 0 ? plain(m_at.broker) : m_format.broker;
        t.code = plain(m_at.code);
        t.name = plain(m_at.name);
        // Either code or name is enough. The error points at the code column when the format has
        // one.
        if (t.code.isEmpty() && t.name.isEmpty())
            return problem(m_at.code >= 0 ? m_at.code : m_at.name,
                           u"銘柄コードも銘柄名もありません"_qs);

        std::optional<Decimal> value;
        if (!(why = number(m_at.quantity, &value)).isEmpty())
            return why;
        // An empty quantity fails here just as zero or a negative one does. For the price, an
        // empty field also fails but zero passes.
        if (!value || *value <= Decimal())
            return problem(m_at.quantity, u"数量は 0 より大きい数で書いてください"_qs);
        t.quantity = *value;
        if (!(why = number(m_at.price, &value)).isEmpty())
            return why;
        if (!value || value->isNegative())
            return problem(m_at.price, u"単価は 0 以上の数で書いてください"_qs);
        t.unitPrice = *value;

        // A currency column, when the format has one, must hold a value; otherwise the format's
        // fixed currency applies.
        if (m_at.currency >= 0) {
            t.currency = plain(m_at.currency);
            if (t.currency.isEmpty())
                return problem(m_at.currency, u"通貨がありません"_qs);
        } else {
            t.currency = m_format.fixedCurrency;
        }
        // A yen trade's rate column is not read at all.
        if (!t.isYen()) {
            if (!(why = number(m_at.rate, &value)).isEmpty())
                return why;
            if (!value || *value <= Decimal())
                return problem(m_at.rate, u"円以外の取引には 0 より大きい為替レートが要ります"_qs);
            t.rate = value;
        }

        // Empty fee fields are skipped and the rest are added: 100 and 10 in the two fee columns
        // give a fee of 110.
        for (int fee : m_at.fees) {
            if (!(why = number(fee, &value)).isEmpty())
                return why;
            if (value && value->isNegative())
                return problem(fee, u"手数料は 0 以上の数で書いてください"_qs);
            if (value)
                t.fee = t.fee + *value;
        }
        if (m_at.tax >= 0) {
            // Without a tax column the trade's withheld tax keeps its default, and an empty field
            // leaves it with no value, apart from zero. A tax of 1.23 at a rate of 150.5 is
            // 185.115 yen and is stored as 185.
            if (!(why = number(m_at.tax, &value)).isEmpty())
                return why;
            // A tax in the trade's currency is withheld in yen at the trade's rate; a yen's
            // fraction is never withheld.
            if (value && m_format.taxInTradeCurrency && t.rate)
                value = Decimal::fromInteger(
                    Decimal::multiply(*value, *t.rate).toInteger(Decimal::Rounding::TowardZero));
            t.withheldTax = value;
        }
        if (m_at.memo >= 0)
            t.memo = plain(m_at.memo);
        *trade = t;
        return {};
    }

private:
    // The field's text as the rules compare it: full-width letters and digits made half-width,
    // the padding gone, and an empty mark read as empty.
    QString text(int column) const
    {
        // An unused column (negative index) reads like an empty field.
        if (column < 0)
            return {};
        const QString value = normal(field(column));
        return m_emptyMarks.contains(value) ? QString() : value;
    }
    // A text field as the ledger keeps it: trimmed, empty for an empty mark.
    QString plain(int column) const
    {
        // Only trimmed, not folded: codes, names, brokers and memos keep the file's full-width
        // characters.
        if (column < 0)
            return {};
        const QString value = field(column).trimmed();
        return m_emptyMarks.contains(value) ? QString() : value;
    }
    QString field(int column) const
    {
        // For the ledger's own export the field is first restored from its mark; other formats
        // take it as written.
        const QString &value = m_fields->at(column);
        return m_format.marksTexts ? CsvWriter::restored(value) : value;
    }
    QString problem(int column, const QString &why) const
    {
        // The column is given to the message 1-based, with the header's trimmed caption.
        return at(m_line, column + 1, m_header.value(column).trimmed()) + u": "_qs + why;
    }
    QString date(int column, QDate *date) const
    {
        // The error quotes the field as written, not as folded.
        const QString value = text(column);
        if (value.isEmpty())
            return problem(column, u"日付がありません"_qs);
        *date = readDate(value);
        if (!date->isValid())
            return problem(column, u"「%1」は日付ではありません（2025/5/16 または 2025-05-16 の"
                                   u"形で書いてください）"_qs.arg(excerpt(field(column))));
        return {};
    }
    QString number(int column, std::optional<Decimal> *value) const
    {
        const QString shown = text(column);
        // An empty field gives no value and no error; each caller decides whether empty is
        // allowed.
        if (shown.isEmpty()) {
            value->reset();
            return {};
        }
        *value = Decimal::parse(shown);
        if (!*value)
            return problem(column, u"「%1」は数として読めません"_qs.arg(excerpt(field(column))));
        return {};
    }
    QString account(AccountKind *kind, bool *assumed) const
    {
        // The first rule whose account value matches, and whose tax value is empty or matches,
        // decides both the kind and the assumed flag.
        const QString held = text(m_at.account);
        const QString taxed = text(m_at.taxKind);
        for (const AccountRule &rule : m_format.accounts) {
            if (rule.held == held && (rule.taxed.isEmpty() || rule.taxed == taxed)) {
                *kind = rule.kind;
                *assumed = rule.assumed;
                return {};
            }
        }
        // When the file has a tax column with a value, the message names that column and its value
        // too.
        if (m_at.taxKind >= 0 && !taxed.isEmpty())
            return problem(m_at.account, u"口座「%1」（%2「%3」）は口座区分として読めません"_qs.arg(
                                             excerpt(held), m_header.value(m_at.taxKind).trimmed(),
                                             excerpt(taxed)));
        return problem(m_at.account,
                       u"「%1」は口座区分として読めません"_qs.arg(excerpt(field(m_at.account))));
    }

    const Format &m_format;
    const QStringList &m_header;
    Positions m_at;
    QSet<QString> m_emptyMarks;
    const QStringList *m_fields = nullptr;
    int m_line = 0;
};

// Added to the end of every failure message.
const QString unchanged = u"取引履歴は変更していません。"_qs;

} // namespace

QStringList BrokerImport::formats()
{
    QStringList captions;
    for (const Format &format : knownFormats())
        captions.append(format.caption);
    return captions;
}

// A failure returns a fresh Preview with only the format caption found so far and the problem.
// Counts and trades read before the bad row are dropped, so a file is taken whole or not at all.
BrokerImport::Preview BrokerImport::preview(const QByteArray &bytes, const QList<Trade> &stored)
{
    Preview preview;
    const auto fail = [&preview](const QString &why) {
        Preview failed;
        failed.format = preview.format;
        failed.problem = u"このファイルは取り込めません。%1。"_qs.arg(why) + unchanged;
        return failed;
    };
    CsvReader::Limits limits;
    // Rows wider than this are refused by the reader and reported with their position.
    limits.columns = maxColumns;
    const CsvReader::Result csv = CsvReader::read(bytes, CsvImport::decodingOf(bytes), limits);
    if (!csv.ok)
        return fail(u"%1 行目 %2 列目: %3"_qs.arg(csv.row).arg(csv.column).arg(csv.reason));
    if (csv.rows.isEmpty())
        return fail(u"ファイルが空です"_qs);

    // The header: the first row that holds every column of a known kind of file; what comes
    // before it is the file's preamble.
    const Format *format = nullptr;
    qsizetype headerRow = -1;
    // Rows are searched from the top. The first row in which every column of some known format
    // appears wins, extra columns allowed, with formats tried in list order.
    for (qsizetype r = 0; r < csv.rows.size() && !format; ++r) {
        QSet<QString> names;
        for (const QString &name : csv.rows[r])
            names.insert(normal(name));
        for (const Format &known : knownFormats()) {
            bool all = true;
            for (const QString &column : known.header) {
                if (!names.contains(normal(column))) {
                    all = false;
                    break;
                }
            }
            if (all) {
                format = &known;
                headerRow = r;
                break;
            }
        }
    }
    if (!format)
        return fail(u"見出しの行が見つかりません（読み込めるのは %1 のファイルです）"_qs.arg(
            formats().join(u"、"_qs)));
    preview.format = format->caption;

    // The set holds the stored trades and every trade accepted so far, so a row that repeats an
    // earlier row of the same file counts as a duplicate too.
    QSet<QString> keys;
    keys.reserve(stored.size() + csv.rows.size());
    for (const Trade &trade : stored)
        keys.insert(trade.duplicateKey());
    const QStringList &header = csv.rows[headerRow];
    RowReader reader(*format, header);
    int assumed = 0;
    for (qsizetype r = headerRow + 1; r < csv.rows.size(); ++r) {
        const QStringList &fields = csv.rows[r];
        // Rows whose fields are all blank are skipped wherever they stand, trailing ones included.
        bool blank = true;
        for (const QString &field : fields) {
            if (!field.trimmed().isEmpty()) {
                blank = false;
                break;
            }
        }
        if (blank)
            continue;
        RowKind kind = RowKind::Buy;
        Trade trade;
        bool assumedAccount = false;
        // r + 1 is the 1-based number of the row among the CSV's records, counting the preamble
        // and the header.
        const QString why = reader.read(fields, int(r + 1), &kind, &trade, &assumedAccount);
        if (!why.isEmpty())
            return fail(why);
        switch (kind) {
        case RowKind::Margin:
            ++preview.margin;
            continue;
        case RowKind::Transfer:
            ++preview.transfers;
            continue;
        case RowKind::Buy:
        case RowKind::Sell:
            break;
        }
        const QString key = trade.duplicateKey();
        if (keys.contains(key)) {
            ++preview.duplicates;
            continue;
        }
        keys.insert(key);
        // Only accepted trades count toward the assumed-account note; a duplicate is not counted.
        if (assumedAccount)
            ++assumed;
        preview.trades.append(trade);
    }

    // Each note is added only when its count is above zero.
    if (preview.duplicates > 0)
        preview.notes.append(u"取引履歴にすでにある取引と、ファイルの中で前の行と同じ取引の %1 件は"
                             u"取り込みません（約定日、銘柄、売買、数量、単価、口座区分が同じ"
                             u"もの）。"_qs.arg(preview.duplicates));
    if (preview.margin > 0)
        preview.notes.append(
            u"信用取引の %1 件は取り込みません（取引履歴は現物の売買を扱います）。"_qs.arg(
                preview.margin));
    if (preview.transfers > 0)
        preview.notes.append(
            u"入庫・出庫の %1 件は売買ではないため取り込みません。移した株は、取得した日と価格で"
            u"買いの取引として入力してください。"_qs.arg(preview.transfers));
    if (assumed > 0)
        preview.notes.append(u"源泉徴収の有無が書かれていない特定口座の取引 %1 件は「%2」として"
                             u"取り込みます。"_qs.arg(assumed)
                                 .arg(AccountKinds::caption(AccountKind::SpecifiedWithholding)));
    preview.ok = true;
    return preview;
}

// Only a failure to open or read is handled here; a failure in the contents comes from preview.
BrokerImport::Preview BrokerImport::previewFile(const QString &path, const QList<Trade> &stored)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    // errno is cleared so the reason reflects this open or read alone.
    errno = 0;
    bool read = file.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (read) {
        bytes = file.readAll();
        // A read error after a successful open fails the same way as a failed open.
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        Preview failed;
        failed.problem = u"ファイル「%1」を取り込めません。%2。"_qs.arg(
                             shown, FileFailure::reason(path, FileFailure::Access::Read, errno,
                                                        file.errorString()))
                         + unchanged;
        return failed;
    }
    Preview preview = BrokerImport::preview(bytes, stored);
    // The generic opening of preview's failure message is replaced by one that names the file.
    if (!preview.ok)
        preview.problem.replace(u"このファイルは"_qs, u"ファイル「%1」は"_qs.arg(shown));
    return preview;
}

// A failed preview is given as its problem alone; otherwise the counts, the notes and the closing
// question are separated by blank lines.
QString BrokerImport::summary(const Preview &preview)
{
    if (!preview.ok)
        return preview.problem;
    QStringList lines;
    lines.append(u"%1 のファイルです。"_qs.arg(preview.format));
    lines.append(QString());
    lines.append(u"取り込む取引: %1 件"_qs.arg(preview.trades.size()));
    lines.append(u"重複して取り込まない取引: %1 件"_qs.arg(preview.duplicates));
    lines.append(u"取り込まない信用取引: %1 件"_qs.arg(preview.margin));
    lines.append(u"取り込まない入庫・出庫: %1 件"_qs.arg(preview.transfers));
    if (!preview.notes.isEmpty()) {
        lines.append(QString());
        lines += preview.notes;
    }
    lines.append(QString());
    lines.append(preview.trades.isEmpty()
                     ? u"取引履歴に追加する取引はありません。"_qs
                     : u"%1 件の取引を取引履歴に追加しますか。"_qs.arg(preview.trades.size()));
    return lines.join(u'\n');
}

// A failed preview writes nothing and passes its problem on. A preview with no trades succeeds
// without touching the store or showing progress.
BrokerImport::Written BrokerImport::write(TradeStore &store, const Preview &preview,
                                          QWidget *parent)
{
    Written written;
    if (!preview.ok) {
        written.message = preview.problem;
        return written;
    }
    QList<Trade> trades = preview.trades;
    if (trades.isEmpty()) {
        written.ok = true;
        written.message = u"取引履歴に追加する取引はありません。"_qs;
        return written;
    }
    ProgressDialogSettings shown;
    shown.title = u"取引履歴の取り込み"_qs;
    shown.text = u"%1 件の取引を取引履歴に書き込んでいます..."_qs.arg(trades.size());
    shown.objectName = u"tradeImportProgress"_qs;
    std::unique_ptr<WorkProgress> progress = Dialogs::current().progress(parent, shown);
    bool cancelled = false;
    // Each step of the insert is passed on to the progress dialog and its answer is returned to
    // insertAll; cancelled says whether that stopped the insert.
    const bool ok = store.insertAll(
        trades, [&progress](int done, int total) { return progress->step(done, total); },
        &cancelled);
    // The dialog is closed before the outcome is reported.
    progress.reset();
    // A cancel is reported as such before any failure is looked at.
    if (cancelled) {
        written.cancelled = true;
        written.message = u"取り込みを中止しました。"_qs + unchanged;
        return written;
    }
    if (!ok) {
        QString why = store.errorString();
        // Trailing 。 are cut from the store's reason so the wrapped sentence ends with just one.
        while (why.endsWith(u'。'))
            why.chop(1);
        written.message = u"取引を書き込めません。%1。"_qs.arg(why) + unchanged;
        return written;
    }
    written.ok = true;
    written.added = int(trades.size());
    written.message = u"取引履歴に %1 件の取引を追加しました。"_qs.arg(written.added);
    return written;
}
