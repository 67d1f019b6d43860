#pragma once

#include "ledger/trade.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One kind of trade history a broker lets its customers download, as a data file describes it:
// the columns its header holds, which of them give the trade's fields, how its values read
// (the spellings of a side, an account and an empty field; the date forms), the rows that are
// no cash trade of shares owned and why, and the named hooks for what data cannot say.
//
// Each such file lies under resources/brokers/ and is read once, when the import first needs
// the formats; fromJson() checks every part of it, so a description that names a column its
// header lacks, a field the import does not know or an account the ledger does not have is an
// error naming the file and the part, never a format silently left out.
struct BrokerFormat
{
    // What a skipped row is: a margin trade, or shares moved in or out.
    enum class Skip { Margin, TransferIn, TransferOut };

    // A row whose `column` holds `value` (or begins with it, or is not empty) is skipped as
    // `as`, for `reason`.
    struct SkipRule
    {
        QString column;
        QString value;
        bool prefix = false;
        bool notEmpty = false;
        Skip as = Skip::Margin;
        QString reason;
    };

    // An account column's value, with what the withholding column says (empty: anything), and
    // the ledger's account. `unsaid` marks a specified account whose row leaves the withholding
    // column empty (or whose file has none): the import settles it for the broker and year, and
    // `account` is what it takes when nothing else tells.
    struct AccountRule
    {
        QString value;
        QString withholding;
        AccountKind account = AccountKind::General;
        bool unsaid = false;
    };

    // A date form: "yyyy" four digits, "MM" / "dd" two, "M" / "d" one or two, any other
    // character itself.
    struct DateForm
    {
        QString pattern;
        QDate read(QStringView text) const;
    };

    QString file; // the description's file name, for messages
    // Where the format stands among the others: a file is of the first format, in this order,
    // whose header it holds, and messages list the formats so.
    int order = 0;
    QString caption;
    QString broker;     // every trade's 証券会社; empty: the column `columns.broker` gives it
    QStringList header; // the header row holds every one of these

    // The header's column for each of the trade's fields; empty where the file has none.
    struct Columns
    {
        QString tradeDate;
        QString settlementDate;
        QString broker;
        QString account;
        QString withholding;
        QString code;
        QString name;
        QString side;
        QString quantity;
        QString price;
        QString currency;
        QString rate;
        QStringList fees; // summed
        QString tax;
        QString memo;
    } columns;

    QString currency;  // every trade's currency when no column gives it
    QStringList empty; // what stands for an empty field
    QList<DateForm> dates;
    QStringList buy;
    QStringList sell;
    QList<SkipRule> skips;
    QList<AccountRule> accounts;
    QString taxHook;  // how the tax column becomes yen; empty: it is yen
    QString textHook; // how a text field becomes the text it stands for; empty: as it is

    // Reads a description; an empty `error` when it is sound, else what is wrong, naming
    // `fileName` and the part.
    static BrokerFormat fromJson(const QByteArray &json, const QString &fileName, QString *error);

    // The descriptions the program ships with, read once; `errors` (when given) lists every
    // description that could not be read.
    static const QList<BrokerFormat> &shipped(QStringList *errors = nullptr);
    // The descriptions in `folder` (every *.json), in the order of their file names.
    static QList<BrokerFormat> load(const QString &folder, QStringList *errors);

    // The folder of the shipped descriptions, inside the program.
    static QString shippedFolder();
};
