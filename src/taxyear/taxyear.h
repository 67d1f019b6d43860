#pragma once

#include "ledger/costbasis.h"
#include "ledger/trade.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

// The tax position of a year from the ledger's sales: what the specified accounts withheld sale
// by sale, the gain per account, what a return would change (loss offset, dividends, the loss
// carried forward), the NISA room, and the tax of a sale before it is made. Plain functions, all
// amounts whole yen.
namespace TaxYear {

// Dividends of listed shares the user declares for a year (domestic, taxed apart on the return):
// the gross amount and the tax withheld from them in its two parts.
struct Dividends
{
    qint64 gross = 0;
    qint64 nationalWithheld = 0;
    qint64 localWithheld = 0;
    bool operator==(const Dividends &) const = default;
};

// What the user keeps per year beside the trades.
struct YearInputs
{
    QMap<int, Dividends> dividends;
    QSet<int> filedYears; // years a return was filed for
};

// --- The specified account with withholding, as the broker runs it.

struct WithheldSale
{
    CostBasis::Sale sale;
    qint64 yearToDate = 0;    // the year's net gain in the account after this sale
    qint64 nationalSoFar = 0; // withheld so far in the year: national part of max(G, 0)
    qint64 localSoFar = 0;    // and the local part
    qint64 national = 0;      // this sale's withholding: the change (negative: a refund)
    qint64 local = 0;
    std::optional<qint64> reported; // the broker's 税額 for the sale, when the ledger holds it
    qint64 total() const { return national + local; }
    // The broker's figure less the program's; nothing when the ledger holds none.
    std::optional<qint64> difference() const;
};

struct WithheldAccount
{
    QString broker;
    QList<WithheldSale> sales; // in 受渡日 order
    qint64 gain = 0;           // the year's net gain
    qint64 national = 0;       // withheld for the year
    qint64 local = 0;
};

// Each specified account with withholding (one per broker) with sales in `year`.
QList<WithheldAccount> withheldAccounts(const QList<CostBasis::Sale> &sales, int year);

// --- Every account's year.

struct AccountYear
{
    AccountKind account = AccountKind::SpecifiedWithholding;
    QString broker;
    int saleCount = 0;
    qint64 gain = 0;
    // Withheld by the broker for a specified account with withholding; for the other taxable
    // accounts, the tax on this account's gain worked as the withholding works it (each part
    // cut down to the yen); nothing for NISA.
    qint64 national = 0;
    qint64 local = 0;
};

QList<AccountYear> accountsOfYear(const QList<CostBasis::Sale> &sales, int year);

// What a return must settle for the accounts that withhold nothing (特定・源泉徴収なし, 一般):
// the tax on their net gain as a return figures it, each tax cut to the hundred yen once.
struct ReturnRequired
{
    qint64 gain = 0; // the net gain of those accounts; nothing is due on a loss
    qint64 national = 0;
    qint64 local = 0;
};

ReturnRequired returnRequired(const QList<CostBasis::Sale> &sales, int year);

// --- Filing a return against not.

struct CarriedLoss
{
    int originYear = 0;
    qint64 amount = 0;
    bool operator==(const CarriedLoss &) const = default;
};

struct YearPosition
{
    int year = 0;
    bool modelled = false; // false for a year before the rates the program knows
    bool filed = false;
    qint64 shareGain = 0; // the net of every taxable account
    qint64 nisaGain = 0;  // outside the tax, never offset
    Dividends dividends;
    qint64 withheldNational = 0; // by the specified accounts and from the dividends
    qint64 withheldLocal = 0;
    bool returnRequired = false; // a gain in an account that withholds nothing

    // As the return figures it.
    qint64 dividendOffset = 0;    // the share loss set against the dividends
    QList<CarriedLoss> carriedIn; // losses of earlier years at hand, oldest first
    QList<CarriedLoss> carryUsed; // used this year, per year of origin
    qint64 shareBase = 0;         // taxable shares' income, cut to the thousand yen
    qint64 dividendBase = 0;      // taxable dividends, cut to the thousand yen
    qint64 incomeTax = 0;         // 所得税
    qint64 reconstructionTax = 0; // 復興特別所得税
    qint64 localTax = 0;          // 住民税, cut to the hundred yen
    qint64 nationalDue = 0;       // payment (> 0, cut to the hundred yen) or refund (< 0)
    qint64 localDue = 0;
    qint64 lossLeft = 0;           // the year's loss left after offsetting
    QList<CarriedLoss> carriedOut; // carried into the next year (when filed), oldest first
    QList<CarriedLoss> expired;    // lost at the end of this year

    qint64 nationalTax() const { return incomeTax + reconstructionTax; }
    qint64 carryUsedTotal() const;
};

// The positions of every year from the first sale's (or the first year with dividends) up to
// `lastYear`, in order: the losses carried forward need the years before.
QList<YearPosition> positions(const QList<CostBasis::Sale> &sales, const YearInputs &inputs,
                              int lastYear);
YearPosition positionOf(const QList<CostBasis::Sale> &sales, const YearInputs &inputs, int year);

// --- NISA room.

struct NisaExcess
{
    qint64 tradeId = 0;
    QString message;
};

struct NisaYear
{
    int year = 0;
    bool modelled = false;
    qint64 tsumitateUsed = 0;
    qint64 growthUsed = 0;
    qint64 tsumitateLeft = 0;
    qint64 growthLeft = 0;
    qint64 lifetimeUsed = 0; // book value counted at the year's end
    qint64 lifetimeLeft = 0;
    qint64 growthLifetimeUsed = 0;
    qint64 growthLifetimeLeft = 0;
    QList<NisaExcess> excesses; // purchases beyond a limit
};

// The yen a purchase counts for against the NISA limits: quantity x price (x TTS), cut to the
// yen.
qint64 purchaseAmount(const Trade &trade);
NisaYear nisaRoom(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales, int year);

// --- The tax of a sale before it is made.

struct PlannedSale
{
    CostBasis::Holding holding;
    AccountKind account = AccountKind::SpecifiedWithholding;
    QString broker; // the broker the sale goes through (a 一般 pool spans brokers)
    Decimal quantity;
    Decimal price;
    std::optional<Decimal> rate; // TTB, for a foreign holding
    Decimal fee;                 // in the holding's currency
    QDate settlementDate;
};

struct PlannedSaleTax
{
    QString error; // empty, or why the sale cannot be worked
    qint64 proceeds = 0;
    qint64 fee = 0;
    qint64 unitCost = 0;
    qint64 cost = 0;
    qint64 gain = 0;
    // The tax this sale causes this year in its account: withheld (negative: refunded) in a
    // specified account with withholding, charged by a return in another taxable account.
    qint64 accountNational = 0;
    qint64 accountLocal = 0;
    // The change in the year's position on a return: what is due (payments up, refunds down),
    // the loss carried forward used and the loss left.
    qint64 filedNational = 0;
    qint64 filedLocal = 0;
    // The sale's own tax on a return: the change in the tax the return figures, before the
    // tax withheld is credited.
    qint64 filedTaxNational = 0;
    qint64 filedTaxLocal = 0;
    qint64 carryUsedChange = 0;
    qint64 lossLeftChange = 0;
    qint64 cashAfterTax = 0; // proceeds - fee - the account's tax
};

PlannedSaleTax planSale(const PlannedSale &plan, const QList<CostBasis::Sale> &sales,
                        const YearInputs &inputs);

} // namespace TaxYear
