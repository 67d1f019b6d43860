/*
 * Works out the tax on share sales year by year. Sales are grouped by tax year in the order
 * brokers settle them, and the withholding of each specified account is rebuilt sale by sale. The
 * return tax of a year follows after losses are netted against dividends and carried losses are
 * applied. positions walks each year from the earliest one with data up to the year asked for,
 * handing the carried losses forward, so positionOf and planSale see the losses of earlier years.
 * Rates and limits come from TaxRules by date.
 */
#include "taxyear/taxyear.h"

#include "numbers/boxtext.h"
#include "rules/withholding.h"
#include "taxyear/taxrules.h"

#include <QHash>

#include <algorithm>

namespace TaxYear {

namespace {

// Cuts an amount down to a multiple of `unit` and never goes below zero: 123,456 cut to the
// thousand is 123,000, and a loss becomes 0.
qint64 floorTo(qint64 amount, qint64 unit)
{
    if (amount <= 0)
        return 0;
    return amount / unit * unit;
}

QString yen(qint64 amount)
{
    return BoxText::formatValue(double(amount), BoxText::Pattern::Currency);
}

bool isTaxable(AccountKind kind)
{
    return !AccountKinds::isNisa(kind);
}

// The sales in the order a broker settles them: by 受渡日, then 約定日, otherwise as they were
// worked.
void settle(QList<CostBasis::Sale> &sales)
{
    // The sort is stable, so sales with the same dates keep the order they were worked in.
    std::stable_sort(sales.begin(), sales.end(),
                     [](const CostBasis::Sale &a, const CostBasis::Sale &b) {
                         if (a.settlementDate != b.settlementDate)
                             return a.settlementDate < b.settlementDate;
                         return a.tradeDate < b.tradeDate;
                     });
}

// The sales of one year in settled order.
QList<CostBasis::Sale> salesOfYear(const QList<CostBasis::Sale> &sales, int year)
{
    QList<CostBasis::Sale> found;
    for (const CostBasis::Sale &sale : sales) {
        if (sale.taxYear == year)
            found.append(sale);
    }
    settle(found);
    return found;
}

// The sales of every year, each year's in settled order: one pass over a long ledger serves a
// run over its years.
QHash<int, QList<CostBasis::Sale>> salesByYear(const QList<CostBasis::Sale> &sales)
{
    QHash<int, QList<CostBasis::Sale>> years;
    for (const CostBasis::Sale &sale : sales)
        years[sale.taxYear].append(sale);
    for (QList<CostBasis::Sale> &year : years)
        settle(year);
    return years;
}

// The specified accounts with withholding of a year's sales in settled order.
QList<WithheldAccount> withheldOf(const QList<CostBasis::Sale> &settled);

// The tax a return charges on one kind of income taxed apart: the base cut to the thousand yen,
// income tax on it, the reconstruction tax on the income tax cut to the yen (復興財源確保法 13条),
// and the inhabitant tax at its rate.
struct ReturnTax
{
    qint64 base = 0;
    qint64 incomeTax = 0;
    qint64 localTax = 0;
};

ReturnTax returnTax(qint64 income, const TaxRules::Rates &rates)
{
    ReturnTax tax;
    tax.base = floorTo(income, TaxRules::baseUnit);
    tax.incomeTax = Withholding::cutPart(tax.base, rates.incomeTaxPer100000);
    tax.localTax = Withholding::cutPart(tax.base, rates.localPer100000);
    return tax;
}

// The reconstruction tax is a per-thousand share of the income tax, truncated to the yen: 185,100
// × 21 / 1000 = 3,887.1, which becomes 3,887. The 2038 rate row has 0, so the tax is 0 from then
// on.
qint64 reconstructionOf(qint64 incomeTax, const TaxRules::Rates &rates)
{
    return incomeTax * rates.reconstructionPer1000 / 1000;
}

} // namespace

// Positive when the broker reported more tax than total(). Gives no value when the broker reported
// none.
std::optional<qint64> WithheldSale::difference() const
{
    if (!reported)
        return std::nullopt;
    return *reported - total();
}

QList<WithheldAccount> withheldAccounts(const QList<CostBasis::Sale> &sales, int year)
{
    return withheldOf(salesOfYear(sales, year));
}

namespace {

// Rebuilds each withholding account's tax the way a broker does. The tax is worked on the year's
// net gain so far, and each sale carries the change from the sale before it. With gains of 100,000
// and then -40,000, the running gain is 100,000 and then 60,000, so the second sale's share is
// negative, meaning tax handed back. The input must already be in settled order. A QMap keyed by
// broker returns the accounts in broker order.
QList<WithheldAccount> withheldOf(const QList<CostBasis::Sale> &settled)
{
    QMap<QString, WithheldAccount> accounts;
    for (const CostBasis::Sale &sale : settled) {
        if (sale.account != AccountKind::SpecifiedWithholding)
            continue;
        WithheldAccount &account = accounts[sale.broker];
        account.broker = sale.broker;
        const TaxRules::Rates rates = TaxRules::ratesOn(sale.settlementDate);
        WithheldSale row;
        row.sale = sale;
        account.gain += sale.gain;
        row.yearToDate = account.gain;
        // The broker holds the tax on the year's net gain so far: each part cut to the yen.
        row.nationalSoFar = Withholding::cutPart(row.yearToDate, rates.nationalPer100000);
        row.localSoFar = Withholding::cutPart(row.yearToDate, rates.localPer100000);
        row.national = row.nationalSoFar - account.national;
        row.local = row.localSoFar - account.local;
        account.national = row.nationalSoFar;
        account.local = row.localSoFar;
        if (sale.reportedTax)
            row.reported = sale.reportedTax->toInteger(Decimal::Rounding::TowardZero);
        account.sales.append(row);
    }
    return accounts.values();
}

} // namespace

// Sums the year's sales for each account kind and broker, then gives each its share of the tax.
// Withholding accounts take what their broker withheld. Other taxable accounts apply the same
// rates to their own net gain. NISA accounts get none. The result is ordered by account kind, then
// by broker.
QList<AccountYear> accountsOfYear(const QList<CostBasis::Sale> &sales, int year)
{
    QList<AccountYear> accounts;
    for (const CostBasis::Sale &sale : salesOfYear(sales, year)) {
        auto it = std::find_if(accounts.begin(), accounts.end(), [&](const AccountYear &a) {
            return a.account == sale.account && a.broker == sale.broker;
        });
        if (it == accounts.end()) {
            accounts.append(AccountYear{sale.account, sale.broker, 0, 0, 0, 0});
            it = accounts.end() - 1;
        }
        ++it->saleCount;
        it->gain += sale.gain;
    }
    const QList<WithheldAccount> withheld = withheldAccounts(sales, year);
    const TaxRules::Rates rates = TaxRules::ratesOfYear(year);
    for (AccountYear &account : accounts) {
        if (account.account == AccountKind::SpecifiedWithholding) {
            for (const WithheldAccount &w : withheld) {
                if (w.broker == account.broker) {
                    account.national = w.national;
                    account.local = w.local;
                }
            }
        } else if (isTaxable(account.account)) {
            // Each account's share of the tax, as the withholding works it: the return cuts
            // only what it settles, once (returnRequired).
            account.national = Withholding::cutPart(account.gain, rates.nationalPer100000);
            account.local = Withholding::cutPart(account.gain, rates.localPer100000);
        }
    }
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const AccountYear &a, const AccountYear &b) {
                         if (a.account != b.account)
                             return int(a.account) < int(b.account);
                         return a.broker < b.broker;
                     });
    return accounts;
}

// The gain a return must settle is the net of the taxable accounts without withholding; withheld
// accounts are left out. A net gain of 1,234,567 is taxed on a base of 1,234,000, and each tax due
// is cut to the hundred yen. A net loss gives a base of 0.
ReturnRequired returnRequired(const QList<CostBasis::Sale> &sales, int year)
{
    ReturnRequired required;
    for (const CostBasis::Sale &sale : sales) {
        if (sale.taxYear == year && isTaxable(sale.account)
            && sale.account != AccountKind::SpecifiedWithholding)
            required.gain += sale.gain;
    }
    const TaxRules::Rates rates = TaxRules::ratesOfYear(year);
    const ReturnTax tax = returnTax(required.gain, rates);
    required.national = floorTo(tax.incomeTax + reconstructionOf(tax.incomeTax, rates),
                                TaxRules::nationalTaxUnit);
    required.local = floorTo(tax.localTax, TaxRules::localTaxUnit);
    return required;
}

qint64 YearPosition::carryUsedTotal() const
{
    qint64 total = 0;
    for (const CarriedLoss &loss : carryUsed)
        total += loss.amount;
    return total;
}

// Produces one position per year, from the earliest year with a sale or a dividend through
// `lastYear`. If there is nothing earlier, it covers only `lastYear`. The losses carried out of
// one year become the next year's carriedIn, so each year depends on all the years before it.
QList<YearPosition> positions(const QList<CostBasis::Sale> &sales, const YearInputs &inputs,
                              int lastYear)
{
    int firstYear = lastYear;
    for (const CostBasis::Sale &sale : sales)
        firstYear = std::min(firstYear, sale.taxYear);
    for (auto it = inputs.dividends.cbegin(); it != inputs.dividends.cend(); ++it)
        firstYear = std::min(firstYear, it.key());

    const QHash<int, QList<CostBasis::Sale>> byYear = salesByYear(sales);
    QList<YearPosition> years;
    QList<CarriedLoss> carry;
    for (int year = firstYear; year <= lastYear; ++year) {
        const QList<CostBasis::Sale> ofYear = byYear.value(year);
        const TaxRules::Rates rates = TaxRules::ratesOfYear(year);
        YearPosition p;
        p.year = year;
        p.modelled = rates.modelled;
        p.filed = inputs.filedYears.contains(year);
        p.dividends = inputs.dividends.value(year);

        qint64 unwithheldGain = 0;
        for (const CostBasis::Sale &sale : ofYear) {
            if (!isTaxable(sale.account)) {
                p.nisaGain += sale.gain;
                continue;
            }
            p.shareGain += sale.gain;
            if (sale.account != AccountKind::SpecifiedWithholding)
                unwithheldGain += sale.gain;
        }
        // A return is needed only when the accounts without withholding net to a gain.
        p.returnRequired = unwithheldGain > 0;
        // Each broker's running total after its last sale is what it withheld for the year.
        // Withholding on dividends is added on top.
        for (const WithheldAccount &account : withheldOf(ofYear)) {
            p.withheldNational += account.national;
            p.withheldLocal += account.local;
        }
        p.withheldNational += p.dividends.nationalWithheld;
        p.withheldLocal += p.dividends.localWithheld;

        // 損益通算: the accounts' gains and losses are already one net. A net share loss is set
        // against the dividends declared with it (租税特別措置法 37条の12の2 第1項).
        qint64 shareIncome = std::max<qint64>(p.shareGain, 0);
        qint64 dividendIncome = std::max<qint64>(p.dividends.gross, 0);
        if (p.shareGain < 0) {
            p.dividendOffset = std::min(-p.shareGain, dividendIncome);
            dividendIncome -= p.dividendOffset;
            p.lossLeft = -p.shareGain - p.dividendOffset;
        }

        // 繰越控除: the losses of the three years before, the oldest first, against the share
        // gain first and then the dividends (租税特別措置法施行令 25条の11の2, 措置法通達
        // 37の12の2-4).
        p.carriedIn = carry;
        QList<CarriedLoss> remaining;
        // Losses arrive oldest first, because each year appends its own loss after the ones still
        // carried. Each loss is spent on share income before dividends. A 500,000 loss against
        // 300,000 of share income and 100,000 of dividends uses 400,000 and carries 100,000 on.
        for (CarriedLoss loss : carry) {
            const qint64 fromShares = std::min(loss.amount, shareIncome);
            shareIncome -= fromShares;
            const qint64 fromDividends = std::min(loss.amount - fromShares, dividendIncome);
            dividendIncome -= fromDividends;
            if (fromShares + fromDividends > 0)
                p.carryUsed.append({loss.originYear, fromShares + fromDividends});
            loss.amount -= fromShares + fromDividends;
            if (loss.amount > 0)
                remaining.append(loss);
        }

        // Shares and dividends are taxed as separate kinds, and each base is cut to the thousand
        // on its own. The two local taxes are summed before being cut to the hundred.
        const ReturnTax shares = returnTax(shareIncome, rates);
        const ReturnTax dividends = returnTax(dividendIncome, rates);
        p.shareBase = shares.base;
        p.dividendBase = dividends.base;
        p.incomeTax = shares.incomeTax + dividends.incomeTax;
        p.reconstructionTax = reconstructionOf(p.incomeTax, rates);
        p.localTax = floorTo(shares.localTax + dividends.localTax, TaxRules::localTaxUnit);
        // Only an amount still to be paid is cut to the hundred yen. A negative amount, which is a
        // refund, stays to the yen, and the local due is never cut.
        p.nationalDue = p.nationalTax() - p.withheldNational;
        if (p.nationalDue > 0)
            p.nationalDue = floorTo(p.nationalDue, TaxRules::nationalTaxUnit);
        p.localDue = p.localTax - p.withheldLocal;

        // What the next year has: only while returns are filed, only for three years.
        if (p.filed) {
            for (const CarriedLoss &loss : remaining) {
                if (loss.originYear + TaxRules::lossCarryYears > year)
                    p.carriedOut.append(loss);
                else
                    p.expired.append(loss);
            }
            if (p.lossLeft > 0)
                p.carriedOut.append({year, p.lossLeft});
        } else {
            p.expired = carry;
        }
        carry = p.carriedOut;
        years.append(p);
    }
    return years;
}

YearPosition positionOf(const QList<CostBasis::Sale> &sales, const YearInputs &inputs, int year)
{
    const QList<YearPosition> years = positions(sales, inputs, year);
    return years.isEmpty() ? YearPosition{} : years.last();
}

// Multiplies quantity by unit price and cuts the result down. For a foreign trade that gives a
// rate, the amount is then converted at that rate. The result is cut to the yen.
qint64 purchaseAmount(const Trade &trade)
{
    Decimal amount = Decimal::multiply(trade.quantity, trade.unitPrice, Decimal::Rounding::Down);
    if (!trade.isYen() && trade.rate)
        amount = Decimal::multiply(amount, *trade.rate, Decimal::Rounding::Down);
    return amount.toInteger(Decimal::Rounding::Down);
}

// Works out how much of the NISA limits a year has left. Lifetime use at the start of the year is
// the purchases of earlier years since the limits began, less the book value of the NISA sales
// made in those years. This year's purchases are then added in settled order. Each purchase that
// pushes a yearly or lifetime total past its limit is listed with the amount over.
NisaYear nisaRoom(const QList<Trade> &trades, const QList<CostBasis::Sale> &sales, int year)
{
    NisaYear room;
    room.year = year;
    const TaxRules::NisaLimits limits = TaxRules::nisaOn(QDate(year, 12, 31));
    room.modelled = limits.modelled;
    if (!limits.modelled)
        return room;
    const int firstYear = limits.from.year();
    auto yearOf = [](const Trade &trade) {
        return trade.settlementDate.isValid() ? trade.settlementDate.year()
                                              : trade.tradeDate.year();
    };

    // The book value held at the start of the year: purchases since the limits began, less the
    // book value of the sales of earlier years (free again from the year after a sale).
    QList<Trade> purchases;
    for (const Trade &trade : trades) {
        if (!AccountKinds::isNisa(trade.account) || trade.side != TradeSide::Buy)
            continue;
        const int tradeYear = yearOf(trade);
        if (tradeYear < firstYear || tradeYear > year)
            continue;
        if (tradeYear < year) {
            room.lifetimeUsed += purchaseAmount(trade);
            if (trade.account == AccountKind::NisaGrowth)
                room.growthLifetimeUsed += purchaseAmount(trade);
        } else {
            purchases.append(trade);
        }
    }
    for (const CostBasis::Sale &sale : sales) {
        // A sale frees its book value only from the next year, so only sales of earlier years are
        // subtracted.
        if (!AccountKinds::isNisa(sale.account) || sale.taxYear < firstYear || sale.taxYear >= year)
            continue;
        room.lifetimeUsed -= sale.cost;
        if (sale.account == AccountKind::NisaGrowth)
            room.growthLifetimeUsed -= sale.cost;
    }
    room.lifetimeUsed = std::max<qint64>(room.lifetimeUsed, 0);
    room.growthLifetimeUsed = std::max<qint64>(room.growthLifetimeUsed, 0);

    std::stable_sort(purchases.begin(), purchases.end(), [](const Trade &a, const Trade &b) {
        if (a.settlementDate != b.settlementDate)
            return a.settlementDate < b.settlementDate;
        return a.tradeDate < b.tradeDate;
    });
    for (const Trade &trade : purchases) {
        const qint64 amount = purchaseAmount(trade);
        const bool growth = trade.account == AccountKind::NisaGrowth;
        qint64 &yearly = growth ? room.growthUsed : room.tsumitateUsed;
        const qint64 yearlyLimit = growth ? limits.growthYearly : limits.tsumitateYearly;
        yearly += amount;
        room.lifetimeUsed += amount;
        if (growth)
            room.growthLifetimeUsed += amount;

        QStringList over;
        // The amount over is capped at the current purchase, so purchases in a row never count the
        // same excess twice. With 1,100,000 of the 1,200,000 yearly room used, a 300,000 purchase
        // is 200,000 over, and a following 50,000 purchase is 50,000 over.
        auto check = [&](qint64 used, qint64 limit, const QString &what) {
            if (used > limit) {
                over.append(u"%1 %2 を %3 超えます"_qs.arg(what, yen(limit),
                                                           yen(std::min(amount, used - limit))));
            }
        };
        check(yearly, yearlyLimit,
              growth ? u"成長投資枠の年間投資枠"_qs : u"つみたて投資枠の年間投資枠"_qs);
        check(room.lifetimeUsed, limits.lifetime, u"生涯投資枠"_qs);
        if (growth)
            check(room.growthLifetimeUsed, limits.growthLifetime, u"成長投資枠の生涯上限"_qs);
        if (!over.isEmpty()) {
            const QString date = trade.tradeDate.toString(u"yyyy/MM/dd"_qs);
            room.excesses.append(
                {trade.id, u"%1 %2 の買付 %3 は%4。"_qs.arg(date, trade.name, yen(amount),
                                                            over.join(u"、"_qs))});
        }
    }
    // The room left never goes below 0, so a year already past a limit shows 0 left.
    room.tsumitateLeft = std::max<qint64>(limits.tsumitateYearly - room.tsumitateUsed, 0);
    room.growthLeft = std::max<qint64>(limits.growthYearly - room.growthUsed, 0);
    room.lifetimeLeft = std::max<qint64>(limits.lifetime - room.lifetimeUsed, 0);
    room.growthLifetimeLeft = std::min(
        std::max<qint64>(limits.growthLifetime - room.growthLifetimeUsed, 0), room.lifetimeLeft);
    // A year's growth purchases can never go beyond what the lifetime still takes.
    room.growthLeft = std::min(room.growthLeft, room.growthLifetimeLeft);
    room.tsumitateLeft = std::min(room.tsumitateLeft, room.lifetimeLeft);
    return room;
}

// Works out what a sale not yet made would do. It computes the sale's gain the way a ledger sale
// is worked. It then finds the change to the account's withheld tax and to the year's return by
// working the year with and without the sale. Invalid input returns with only `error` set.
PlannedSaleTax planSale(const PlannedSale &plan, const QList<CostBasis::Sale> &sales,
                        const YearInputs &inputs)
{
    PlannedSaleTax result;
    const Decimal held = plan.holding.quantity;
    // The quantity must be above 0 and within the holding, and the holding must be above 0, which
    // keeps `held` from being 0 in the division below.
    if (!(held > Decimal()) || !(plan.quantity > Decimal()) || plan.quantity > held) {
        result.error
            = u"売却数量は 0 より大きく、保有数量 %1 以下にしてください。"_qs.arg(held.toString());
        return result;
    }
    if (plan.price.isNegative() || plan.fee.isNegative()) {
        result.error = u"単価と手数料は 0 以上にしてください。"_qs;
        return result;
    }
    if (!plan.settlementDate.isValid()) {
        result.error = u"受渡日を入れてください。"_qs;
        return result;
    }
    const bool foreign = plan.holding.currency != u"円"_qs && !plan.holding.currency.isEmpty();
    if (foreign && !plan.rate) {
        result.error = u"外貨の銘柄には為替レート (TTB) を入れてください。"_qs;
        return result;
    }

    // As a sale is worked: proceeds and fee cut to the yen, the unit cost rounded up.
    Decimal proceeds = Decimal::multiply(plan.quantity, plan.price, Decimal::Rounding::Down);
    Decimal fee = plan.fee;
    if (foreign) {
        proceeds = Decimal::multiply(proceeds, *plan.rate, Decimal::Rounding::Down);
        fee = Decimal::multiply(fee, *plan.rate, Decimal::Rounding::Down);
    }
    result.proceeds = proceeds.toInteger(Decimal::Rounding::Down);
    result.fee = fee.toInteger(Decimal::Rounding::Down);
    // The unit cost is the book value divided by the quantity held, rounded up to the yen; the
    // cost is that unit cost times the quantity sold, rounded up. A book value of 1,000,000 over 3
    // held gives 333,334, and selling 2 costs 666,668. At 400,000 each with a 1,000 fee, the gain
    // is 800,000 - 1,000 - 666,668 = 132,332.
    result.unitCost = Decimal::divide(Decimal::fromInteger(plan.holding.bookValue), held, 0,
                                      Decimal::Rounding::Up)
                          .toInteger(Decimal::Rounding::Up);
    result.cost = Decimal::multiply(Decimal::fromInteger(result.unitCost), plan.quantity,
                                    Decimal::Rounding::Up)
                      .toInteger(Decimal::Rounding::Up);
    result.gain = result.proceeds - result.fee - result.cost;

    CostBasis::Sale sale;
    // The planned sale has tradeId -1, uses its settlement date as its trade date too, and falls
    // in the tax year of that settlement date.
    sale.tradeId = -1;
    sale.pool = plan.holding.pool;
    sale.account = plan.account;
    sale.broker = plan.broker.isEmpty() ? plan.holding.pool.broker : plan.broker;
    sale.name = plan.holding.name;
    sale.tradeDate = plan.settlementDate;
    sale.settlementDate = plan.settlementDate;
    sale.taxYear = plan.settlementDate.year();
    sale.quantity = plan.quantity;
    sale.proceeds = result.proceeds;
    sale.fee = result.fee;
    sale.unitCost = result.unitCost;
    sale.cost = result.cost;
    sale.gain = result.gain;
    QList<CostBasis::Sale> after = sales;
    after.append(sale);

    const int year = sale.taxYear;
    // Returns the tax of the account with the planned sale's kind and broker, or 0 and 0 when the
    // list has no such account, as before a first sale at that broker.
    auto accountTax = [&](const QList<CostBasis::Sale> &list) {
        for (const AccountYear &account : accountsOfYear(list, year)) {
            if (account.account == sale.account && account.broker == sale.broker)
                return std::pair{account.national, account.local};
        }
        return std::pair<qint64, qint64>{0, 0};
    };
    const auto [nationalBefore, localBefore] = accountTax(sales);
    const auto [nationalAfter, localAfter] = accountTax(after);
    result.accountNational = nationalAfter - nationalBefore;
    result.accountLocal = localAfter - localBefore;

    // Each run goes through positions from the earliest year, so both runs apply the losses
    // carried from earlier years.
    const YearPosition before = positionOf(sales, inputs, year);
    const YearPosition with = positionOf(after, inputs, year);
    result.filedNational = with.nationalDue - before.nationalDue;
    result.filedLocal = with.localDue - before.localDue;
    result.filedTaxNational = with.nationalTax() - before.nationalTax();
    result.filedTaxLocal = with.localTax - before.localTax;
    result.carryUsedChange = with.carryUsedTotal() - before.carryUsedTotal();
    result.lossLeftChange = with.lossLeft - before.lossLeft;
    // Cash after tax subtracts only the change in the account's withholding; what a return would
    // add appears in the filed figures.
    result.cashAfterTax
        = result.proceeds - result.fee - result.accountNational - result.accountLocal;
    return result;
}

} // namespace TaxYear
