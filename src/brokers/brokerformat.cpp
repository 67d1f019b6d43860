/*
 * Builds BrokerFormat descriptions from JSON and reads dates by their patterns. fromJson checks
 * the whole description through a Faults object that keeps only the first message, and it returns
 * the format as far as it was filled in; callers judge it by whether that message is empty. load
 * runs fromJson over every .json file of a folder, keeps the faultless results and sorts them by
 * their order field. shipped does this once for the built-in folder and caches the outcome.
 */
#include "brokers/brokerformat.h"

#include "brokers/brokerhooks.h"
#include "brokers/brokertext.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

// What goes wrong in reading a description: the first fault, naming the file and the part.
class Faults
{
public:
    explicit Faults(const QString &file)
        : m_file(file)
    {}

    void add(const QString &part, const QString &why)
    {
        // Only the first fault is kept; later calls are ignored, so the message names the earliest
        // problem found.
        if (m_first.isEmpty())
            m_first = u"取引履歴の形式ファイル「%1」の %2: %3"_qs.arg(m_file, part, why);
    }
    bool any() const { return !m_first.isEmpty(); }
    QString first() const { return m_first; }

private:
    QString m_file;
    QString m_first;
};

// Reports every key not in known, with its path: a bare key at the root, part.key below it.
void onlyKeys(const QJsonObject &object, const QStringList &known, const QString &part,
              Faults &faults)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            faults.add(part.isEmpty() ? it.key() : part + u'.' + it.key(),
                       u"知らない項目です（使えるのは %1）"_qs.arg(known.join(u", "_qs)));
    }
}

// Returns the text, or an empty string. A missing key is a fault only when it is required, but a
// present non-string is a fault either way. A required string that is blank after trimming is
// reported and still returned.
QString string(const QJsonObject &object, const QString &key, const QString &part, Faults &faults,
               bool required)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        if (required)
            faults.add(part + key, u"ありません"_qs);
        return {};
    }
    if (!value.isString()) {
        faults.add(part + key, u"文字列ではありません"_qs);
        return {};
    }
    if (required && value.toString().trimmed().isEmpty())
        faults.add(part + key, u"空です"_qs);
    return value.toString();
}

// Works like string, but for an array of strings. A single non-string item reports the key and
// discards the whole list, and a required array needs at least one item.
QStringList strings(const QJsonObject &object, const QString &key, const QString &part,
                    Faults &faults, bool required)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        if (required)
            faults.add(part + key, u"ありません"_qs);
        return {};
    }
    if (!value.isArray()) {
        faults.add(part + key, u"文字列の配列ではありません"_qs);
        return {};
    }
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString()) {
            faults.add(part + key, u"文字列の配列ではありません"_qs);
            return {};
        }
        list.append(item.toString());
    }
    if (required && list.isEmpty())
        faults.add(part + key, u"空です"_qs);
    return list;
}

// The form letters a date pattern may hold besides separators.
bool soundDatePattern(const QString &pattern)
{
    // Accepts yyyy/M/d or yyyy-MM-dd, for example, but not a pattern with MMM, ddd, two yyyy or no
    // d.
    const QString p = pattern;
    const qsizetype year = p.indexOf(u"yyyy"_qs);
    return year >= 0 && p.count(u"yyyy"_qs) == 1 && p.count(u'M') >= 1 && p.count(u'M') <= 2
           && p.count(u'd') >= 1 && p.count(u'd') <= 2 && !p.contains(u"MMM"_qs)
           && !p.contains(u"ddd"_qs);
}

} // namespace

// Reads digits and literal characters strictly left to right as the pattern says; a mismatch, too
// few digits or text left over gives an invalid QDate.
QDate BrokerFormat::DateForm::read(QStringView text) const
{
    int year = -1;
    int month = -1;
    int day = -1;
    qsizetype at = 0;
    // Takes digits greedily, up to most, and succeeds when at least least were taken; with pattern
    // Md and text 123, M takes 12 and d takes 3.
    const auto digits = [&](int least, int most, int *value) {
        int n = 0;
        int v = 0;
        while (n < most && at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            v = v * 10 + (text[at].unicode() - u'0');
            ++at;
            ++n;
        }
        *value = v;
        return n >= least;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        // yyyy always needs exactly four digits.
        if (pattern.mid(i, 4) == u"yyyy"_qs) {
            if (!digits(4, 4, &year))
                return {};
            i += 4;
        } else if (pattern[i] == u'M' || pattern[i] == u'd') {
            const QChar letter = pattern[i];
            // A doubled letter demands exactly two digits, while a single letter takes one or two,
            // so M reads both 7 and 07 as 7.
            const bool two = i + 1 < pattern.size() && pattern[i + 1] == letter;
            if (!digits(two ? 2 : 1, 2, letter == u'M' ? &month : &day))
                return {};
            i += two ? 2 : 1;
        } else {
            // Any other pattern character, a lone y included, must appear literally in the text.
            if (at >= text.size() || text[at] != pattern[i])
                return {};
            ++at;
            ++i;
        }
    }
    // Trailing text, such as a time after the date, makes the whole read fail.
    if (at != text.size())
        return {};
    // An impossible combination such as month 13 gives an invalid QDate, which callers see as a
    // failed read.
    return QDate(year, month, day);
}

// error must not be null; it receives the first fault, or an empty string, and the partly filled
// format is returned either way.
BrokerFormat BrokerFormat::fromJson(const QByteArray &json, const QString &fileName, QString *error)
{
    BrokerFormat format;
    format.file = fileName;
    Faults faults(fileName);
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parsed);
    // A syntax error or a top-level value that is not an object ends the reading with this single
    // fault; the offset is reported counted from one.
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        faults.add(u"全体"_qs,
                   parsed.error != QJsonParseError::NoError
                       ? u"JSON として読めません（%1 バイト目: %2）"_qs.arg(parsed.offset + 1)
                             .arg(parsed.errorString())
                       : u"JSON のオブジェクトではありません"_qs);
        *error = faults.first();
        return format;
    }
    const QJsonObject root = document.object();
    onlyKeys(root,
             {u"order"_qs, u"caption"_qs, u"broker"_qs, u"header"_qs, u"columns"_qs, u"currency"_qs,
              u"empty"_qs, u"dates"_qs, u"sides"_qs, u"skip"_qs, u"accounts"_qs, u"hooks"_qs},
             {}, faults);
    // order must be a JSON number; otherwise this is a fault, and toInt still supplies a value for
    // the returned format.
    if (!root.value(u"order"_qs).isDouble())
        faults.add(u"order"_qs, u"数がありません"_qs);
    format.order = root.value(u"order"_qs).toInt();
    format.caption = string(root, u"caption"_qs, {}, faults, true);
    format.broker = string(root, u"broker"_qs, {}, faults, false);
    format.header = strings(root, u"header"_qs, {}, faults, true);
    // The header names are normalised once, so each column reference below can be checked against
    // them.
    QSet<QString> header;
    for (const QString &name : std::as_const(format.header))
        header.insert(BrokerText::normal(name));

    // A column the description names must be one its header requires.
    const auto column
        = [&](const QJsonObject &object, const QString &key, const QString &part, bool required) {
              const QString name = string(object, key, part, faults, required);
              if (!name.isEmpty() && !header.contains(BrokerText::normal(name)))
                  faults.add(part + key, u"欄「%1」が header にありません"_qs.arg(name));
              return name;
          };

    // A missing or non-object columns is reported, and reading goes on with an empty object; the
    // faults that follow are dropped, since only the first is kept.
    const QJsonObject columns = root.value(u"columns"_qs).toObject();
    if (!root.value(u"columns"_qs).isObject())
        faults.add(u"columns"_qs, u"ありません"_qs);
    onlyKeys(columns,
             {u"tradeDate"_qs, u"settlementDate"_qs, u"broker"_qs, u"account"_qs, u"withholding"_qs,
              u"code"_qs, u"name"_qs, u"side"_qs, u"quantity"_qs, u"price"_qs, u"currency"_qs,
              u"rate"_qs, u"fees"_qs, u"tax"_qs, u"memo"_qs},
             u"columns"_qs, faults);
    const QString in = u"columns."_qs;
    Columns &c = format.columns;
    c.tradeDate = column(columns, u"tradeDate"_qs, in, true);
    c.settlementDate = column(columns, u"settlementDate"_qs, in, true);
    c.broker = column(columns, u"broker"_qs, in, false);
    c.account = column(columns, u"account"_qs, in, true);
    c.withholding = column(columns, u"withholding"_qs, in, false);
    c.code = column(columns, u"code"_qs, in, true);
    c.name = column(columns, u"name"_qs, in, true);
    c.side = column(columns, u"side"_qs, in, true);
    c.quantity = column(columns, u"quantity"_qs, in, true);
    c.price = column(columns, u"price"_qs, in, true);
    c.currency = column(columns, u"currency"_qs, in, false);
    c.rate = column(columns, u"rate"_qs, in, false);
    // fees may list any number of columns, and each is checked against the header like the single
    // ones.
    c.fees = strings(columns, u"fees"_qs, in, faults, false);
    for (const QString &fee : std::as_const(c.fees)) {
        if (!header.contains(BrokerText::normal(fee)))
            faults.add(in + u"fees"_qs, u"欄「%1」が header にありません"_qs.arg(fee));
    }
    c.tax = column(columns, u"tax"_qs, in, false);
    c.memo = column(columns, u"memo"_qs, in, false);
    // The broker must come from exactly one place, a fixed name at the root or a column; having
    // both or neither is a fault.
    if (format.broker.isEmpty() == c.broker.isEmpty())
        faults.add(u"broker"_qs,
                   u"broker か columns.broker のどちらか一つで証券会社を書いてください"_qs);

    format.currency = string(root, u"currency"_qs, {}, faults, false);
    // Likewise, the currency is either fixed for the whole file or read per row from a column.
    if (format.currency.isEmpty() == c.currency.isEmpty())
        faults.add(u"currency"_qs,
                   u"currency か columns.currency のどちらか一つで通貨を書いてください"_qs);
    // A fixed currency other than yen needs a rate column; a currency read per row is not checked
    // here.
    if (!format.currency.isEmpty() && format.currency != u"円"_qs && c.rate.isEmpty())
        faults.add(u"columns.rate"_qs, u"円以外の通貨には為替レートの欄が要ります"_qs);

    format.empty = strings(root, u"empty"_qs, {}, faults, false);
    // Each pattern is checked but still appended, so the returned format keeps even a reported
    // one.
    for (const QString &pattern : strings(root, u"dates"_qs, {}, faults, true)) {
        if (!soundDatePattern(pattern))
            faults.add(
                u"dates"_qs,
                u"「%1」は日付の形として読めません（yyyy/M/d のように書いてください）"_qs.arg(
                    pattern));
        format.dates.append({pattern});
    }

    const QJsonObject sides = root.value(u"sides"_qs).toObject();
    if (!root.value(u"sides"_qs).isObject())
        faults.add(u"sides"_qs, u"ありません"_qs);
    onlyKeys(sides, {u"buy"_qs, u"sell"_qs}, u"sides"_qs, faults);
    // The buy and sell words are stored normalised, for comparison with normalised cell text.
    for (const QString &value : strings(sides, u"buy"_qs, u"sides."_qs, faults, true))
        format.buy.append(BrokerText::normal(value));
    for (const QString &value : strings(sides, u"sell"_qs, u"sides."_qs, faults, true))
        format.sell.append(BrokerText::normal(value));

    const QJsonValue skips = root.value(u"skip"_qs);
    // skip is optional; a value that is not an array is reported and then read as an empty array.
    if (!skips.isUndefined() && !skips.isArray())
        faults.add(u"skip"_qs, u"配列ではありません"_qs);
    const QJsonArray skipArray = skips.toArray();
    for (qsizetype i = 0; i < skipArray.size(); ++i) {
        const QString part = u"skip[%1]."_qs.arg(i);
        // An item that is not an object becomes an empty one, so its required fields are reported
        // as missing.
        const QJsonObject rule = skipArray[i].toObject();
        onlyKeys(
            rule,
            {u"column"_qs, u"equals"_qs, u"startsWith"_qs, u"notEmpty"_qs, u"as"_qs, u"reason"_qs},
            part.chopped(1), faults);
        SkipRule skip;
        skip.column = column(rule, u"column"_qs, part, true);
        const bool equals = rule.contains(u"equals"_qs);
        const bool startsWith = rule.contains(u"startsWith"_qs);
        skip.notEmpty = rule.value(u"notEmpty"_qs).toBool();
        // Exactly one selector must be given. equals and startsWith count whenever their key is
        // present, notEmpty only when it is true; equals together with notEmpty true makes two,
        // which is a fault.
        if (int(equals) + int(startsWith) + int(skip.notEmpty) != 1)
            faults.add(part.chopped(1),
                       u"equals、startsWith、notEmpty のどれか一つで行を選んでください"_qs);
        // prefix tells startsWith from equals, since both share the value field.
        skip.prefix = startsWith;
        if (equals || startsWith)
            skip.value = BrokerText::normal(
                string(rule, equals ? u"equals"_qs : u"startsWith"_qs, part, faults, true));
        const QString as = string(rule, u"as"_qs, part, faults, true);
        // as must be one of three fixed words, each mapped to a Skip kind; an empty or missing as
        // was already reported by string.
        if (as == u"信用"_qs)
            skip.as = Skip::Margin;
        else if (as == u"入庫"_qs)
            skip.as = Skip::TransferIn;
        else if (as == u"出庫"_qs)
            skip.as = Skip::TransferOut;
        else if (!as.isEmpty())
            faults.add(
                part + u"as"_qs,
                u"「%1」は取り込まない行の種類ではありません（信用、入庫、出庫）"_qs.arg(as));
        skip.reason = string(rule, u"reason"_qs, part, faults, true);
        format.skips.append(skip);
    }

    const QJsonValue accounts = root.value(u"accounts"_qs);
    // accounts must be a non-empty array; a missing one is reported, and the loop below then has
    // nothing to read.
    if (!accounts.isArray() || accounts.toArray().isEmpty())
        faults.add(u"accounts"_qs, u"ありません"_qs);
    const QJsonArray accountArray = accounts.toArray();
    for (qsizetype i = 0; i < accountArray.size(); ++i) {
        const QString part = u"accounts[%1]."_qs.arg(i);
        const QJsonObject rule = accountArray[i].toObject();
        onlyKeys(rule, {u"value"_qs, u"withholding"_qs, u"account"_qs, u"unsaid"_qs},
                 part.chopped(1), faults);
        AccountRule account;
        account.value = BrokerText::normal(string(rule, u"value"_qs, part, faults, true));
        account.withholding
            = BrokerText::normal(string(rule, u"withholding"_qs, part, faults, false));
        // A withholding match needs a withholding column to read the value from.
        if (!account.withholding.isEmpty() && c.withholding.isEmpty())
            faults.add(part + u"withholding"_qs, u"columns.withholding がありません"_qs);
        const QString caption = string(rule, u"account"_qs, part, faults, true);
        // An unknown non-empty caption is a fault and leaves account.account as it was.
        if (const std::optional<AccountKind> kind = AccountKinds::fromCaption(caption))
            account.account = *kind;
        else if (!caption.isEmpty())
            faults.add(part + u"account"_qs,
                       u"「%1」は取引履歴の口座区分ではありません"_qs.arg(caption));
        account.unsaid = rule.value(u"unsaid"_qs).toBool();
        // unsaid is allowed only on a rule without a withholding match and only for the two
        // specified account kinds.
        if (account.unsaid && !account.withholding.isEmpty())
            faults.add(part + u"unsaid"_qs, u"withholding のある口座に unsaid は使えません"_qs);
        if (account.unsaid && account.account != AccountKind::SpecifiedWithholding
            && account.account != AccountKind::SpecifiedNoWithholding)
            faults.add(part + u"unsaid"_qs, u"unsaid は特定口座にだけ使えます"_qs);
        format.accounts.append(account);
    }

    // hooks is optional, but each hook it names must be one that BrokerHooks offers.
    const QJsonObject hooks = root.value(u"hooks"_qs).toObject();
    onlyKeys(hooks, {u"tax"_qs, u"text"_qs}, u"hooks"_qs, faults);
    format.taxHook = string(hooks, u"tax"_qs, u"hooks."_qs, faults, false);
    if (!format.taxHook.isEmpty() && !BrokerHooks::taxHooks().contains(format.taxHook))
        faults.add(u"hooks.tax"_qs, u"「%1」という処理はありません"_qs.arg(format.taxHook));
    // A tax hook needs a tax column to work on.
    if (!format.taxHook.isEmpty() && c.tax.isEmpty())
        faults.add(u"hooks.tax"_qs, u"columns.tax がありません"_qs);
    format.textHook = string(hooks, u"text"_qs, u"hooks."_qs, faults, false);
    if (!format.textHook.isEmpty() && !BrokerHooks::textHooks().contains(format.textHook))
        faults.add(u"hooks.text"_qs, u"「%1」という処理はありません"_qs.arg(format.textHook));

    *error = faults.first();
    return format;
}

// Reads every .json file directly in folder, in name order. A file that cannot be opened or that
// has a fault is skipped, and its message is added to errors, which may be null.
QList<BrokerFormat> BrokerFormat::load(const QString &folder, QStringList *errors)
{
    QList<BrokerFormat> formats;
    const QDir dir(folder);
    const QStringList names = dir.entryList({u"*.json"_qs}, QDir::Files, QDir::Name);
    // An empty or missing folder gives one error and an empty list.
    if (names.isEmpty() && errors)
        errors->append(u"取引履歴の形式ファイルがフォルダ「%1」にありません"_qs.arg(folder));
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            if (errors)
                errors->append(u"取引履歴の形式ファイル「%1」を開けません: %2"_qs.arg(
                    name, file.errorString()));
            continue;
        }
        QString error;
        BrokerFormat format = fromJson(file.readAll(), name, &error);
        if (!error.isEmpty()) {
            if (errors)
                errors->append(error);
            continue;
        }
        formats.append(format);
    }
    // stable_sort keeps the name order among formats with equal order values, so ties go by file
    // name.
    std::stable_sort(
        formats.begin(), formats.end(),
        [](const BrokerFormat &a, const BrokerFormat &b) { return a.order < b.order; });
    return formats;
}

QString BrokerFormat::shippedFolder()
{
    // The :/ prefix is Qt's resource path, so these descriptions come from the program's own
    // resources.
    return u":/brokers"_qs;
}

const QList<BrokerFormat> &BrokerFormat::shipped(QStringList *errors)
{
    struct Shipped
    {
        QList<BrokerFormat> formats;
        QStringList errors;
    };
    // The static is initialised once, on the first call, and C++ makes that initialisation
    // thread-safe; every later call returns the same list.
    static const Shipped loaded = [] {
        Shipped s;
        s.formats = load(shippedFolder(), &s.errors);
        return s;
    }();
    // errors is overwritten with the first load's errors on every call, not appended to.
    if (errors)
        *errors = loaded.errors;
    return loaded.formats;
}
