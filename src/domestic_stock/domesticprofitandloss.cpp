/*
 * Works out the buying side and evaluates a selling price over the window texts. Each result box
 * is written as Currency text and read back, so later sums use the yen that are shown. buyingSide
 * computes K and B; evaluate computes S, the selling commission, consumption tax, transaction tax,
 * capital-gains tax and profit, choosing today's rules or the program's time by
 * RuleSets::isCurrent. calculate runs the two in order; the price searches call buyingSide once
 * and evaluate for each trial. Commission field writes return to the setting texts through
 * DomesticCommission::apply.
 */
#include "domestic_stock/domesticprofitandloss.h"

#include "domestic_stock/domesticcommission.h"
#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticschedule.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "rules/currentrules.h"
#include "rules/withholding.h"

using BoxText::Pattern;

namespace {

// Rates of the program's time. For example, a 10,000 commission bears 500 consumption tax, and a
// withheld 1,000,000 sale bears 10,500 capital-gains tax and, at the schedule rate, 1,000
// transaction tax.
constexpr double consumptionTaxRate = 0.05;
constexpr double capitalGainsTaxRate = 0.0105;
constexpr double scheduleTransactionTaxRate = 0.001;

// The value of a text this calculation has just formatted; such a text always reads back.
double shown(const QString &text)
{
    // The 0.0 fallback is used only if the read fails.
    return BoxText::readDouble(text).value_or(0.0);
}

QString currency(double value)
{
    return BoxText::formatValue(value, Pattern::Currency);
}

// The transaction tax rate. A record that no fee settings dialog and no search has touched
// holds an empty rate, which counts as no tax, as the dialog would store it.
UsableNumber::Reading readTransactionTaxRate(const QString &text)
{
    // Empty counts as zero. Any other text must read as a number, or the evaluation fails with a
    // message naming the transaction tax box.
    if (text.isEmpty())
        return {0.0, {}};
    return UsableNumber::read(text, DomesticMessages::Box::transactionTax);
}

} // namespace

Outcome<DomesticProfitAndLoss::BuyingSide>
DomesticProfitAndLoss::buyingSide(DomesticStockTexts &texts, RuleSet rules)
{
    const auto price = UsableNumber::read(texts.kaine, DomesticMessages::Box::kaine);
    if (!price)
        return Outcome<BuyingSide>::failure(price.message);
    const auto shares = UsableNumber::read(texts.kabusuu, DomesticMessages::Box::kabusuu);
    if (!shares)
        return Outcome<BuyingSide>::failure(shares.message);
    // For example, 1,234 × 100 gives a K of 123,400. A product outside qint32 fails with
    // buyingAmountOutOfRange.
    const auto amount = BoxText::toLong(*price * *shares);
    if (!amount)
        return Outcome<BuyingSide>::failure(DomesticMessages::buyingAmountOutOfRange);
    texts.kai = currency(*amount);

    // Settings holds copies, so minimumApplies sees the fields as they were before the commission
    // rule wrote its tier.
    const DomesticCommission::Settings settings{texts.flag1, texts.tesuuryoupercent,
                                                texts.tesuuryoukingaku};
    const auto commission = DomesticCommission::buying(settings, *amount, rules);
    if (!commission)
        return Outcome<BuyingSide>::failure(commission.message());
    DomesticCommission::apply(commission->writes, texts.flag1, texts.tesuuryoupercent,
                              texts.tesuuryoukingaku);
    // Set only when K exceeds upperBound and the minimum holds for the original settings.
    return BuyingSide{*amount, commission->commission,
                      *amount > DomesticSchedule::upperBound
                          && DomesticCommission::minimumApplies(settings, rules)};
}

Outcome<DomesticProfitAndLoss::Evaluation>
DomesticProfitAndLoss::evaluate(DomesticStockTexts &texts, const BuyingSide &buying,
                                TransactionTaxRate rate, RuleSet rules)
{
    const auto price = UsableNumber::read(texts.urine, DomesticMessages::Box::urine);
    if (!price)
        return Outcome<Evaluation>::failure(price.message);
    const auto shares = UsableNumber::read(texts.kabusuu, DomesticMessages::Box::kabusuu);
    if (!shares)
        return Outcome<Evaluation>::failure(shares.message);

    // The selling amount is not rounded before it is shown; S is the amount as shown.
    const QString sellingAmountText = currency(*price * *shares);
    // S is read back from the formatted text; a shown amount outside qint32 fails.
    const auto sellingAmount = BoxText::readLong(sellingAmountText);
    if (!sellingAmount)
        return Outcome<Evaluation>::failure(DomesticMessages::sellingAmountOutOfRange);
    texts.uri = sellingAmountText;
    const qint32 s = *sellingAmount;

    if (texts.flag2 != declaredSeparately)
        texts.flag2 = withheldAtSale;

    const DomesticCommission::Settings settings{texts.flag3, texts.tesuuryoupercents,
                                                texts.tesuuryoukingakus};
    // Computed from the settings before the selling commission writes its tier into the fields.
    const bool sellingBeyondSchedule
        = s > DomesticSchedule::upperBound && DomesticCommission::minimumApplies(settings, rules);
    const auto commission = DomesticCommission::selling(settings, s, rules);
    if (!commission)
        return Outcome<Evaluation>::failure(commission.message());
    DomesticCommission::apply(commission->writes, texts.flag3, texts.tesuuryoupercents,
                              texts.tesuuryoukingakus);

    // B is a float and C a whole number, both widened to double. Their sum must fit a qint32 to
    // become `yaku`.
    const double b = double(buying.commission);
    const double c = double(commission->commission);
    const auto totalCommission = BoxText::toLong(b + c);
    if (!totalCommission)
        return Outcome<Evaluation>::failure(DomesticMessages::commissionOutOfRange);
    texts.yaku = currency(*totalCommission);

    if (RuleSets::isCurrent(rules)) {
        // Today: 10 % on each side's commission, no transaction tax, and the tax on the gain
        // after the commissions and their consumption tax. The record's transaction tax rate
        // is left as it is, for the rules that charge it.
        texts.shouhizei
            = currency(b * CurrentRules::consumptionTaxRate + c * CurrentRules::consumptionTaxRate);
        texts.yuuka = currency(double(s) * CurrentRules::transactionTaxRate);
        const double gain
            = shown(texts.uri) - double(buying.amount) - shown(texts.yaku) - shown(texts.shouhizei);
        // Withheld as two parts, each cut to the yen; nothing in NISA.
        const Withholding::Parts tax = rules == RuleSet::CurrentNisa
                                           ? Withholding::Parts{}
                                           : Withholding::parts(gain, Withholding::Unit::Yen);
        texts.capital = currency(tax.total());
        texts.capitalParts = Withholding::describeYen(tax);
        const double profit = gain - shown(texts.yuuka) - shown(texts.capital);
        texts.soneki = currency(profit);
        return Evaluation{s, shown(texts.soneki), sellingBeyondSchedule};
    }

    // The searches charge 0.1 % whenever the schedule priced the selling side.
    if (rate == TransactionTaxRate::SetBySchedule && !commission->writes.isEmpty())
        texts.torihikizei = BoxText::numberToText(scheduleTransactionTaxRate);

    // 5 % of each side's commission after its minimum.
    texts.shouhizei = currency(b * consumptionTaxRate + c * consumptionTaxRate);

    // The rate is read after the SetBySchedule write, so a search charges the 0.1 % it set.
    const auto taxRate = readTransactionTaxRate(texts.torihikizei);
    if (!taxRate)
        return Outcome<Evaluation>::failure(taxRate.message);
    const double transactionTax = double(s) * *taxRate;
    // A product beyond what UsableNumber can hold fails with transactionTaxOutOfRange.
    if (!UsableNumber::fits(transactionTax))
        return Outcome<Evaluation>::failure(DomesticMessages::transactionTaxOutOfRange);
    texts.yuuka = currency(transactionTax);

    // Only today's rules fill the parts; clearing them keeps an earlier tooltip from sitting
    // beside this tax.
    texts.capitalParts.clear();
    // For example, S of 1,000,000 withheld gives 10,500; declared separately it gives 0.
    texts.capital = currency(texts.flag2 == withheldAtSale ? double(s) * capitalGainsTaxRate : 0.0);

    // For example, uri 1,100,000, kai 1,000,000, yaku 20,000, shouhizei 1,000, yuuka 1,100 and
    // capital 11,550 give a profit of 66,350.
    const double profit = shown(texts.uri) - double(buying.amount) - shown(texts.yaku)
                          - shown(texts.shouhizei) - shown(texts.yuuka) - shown(texts.capital);
    texts.soneki = currency(profit);

    return Evaluation{s, shown(texts.soneki), sellingBeyondSchedule};
}

Outcome<DomesticProfitAndLoss::Calculation>
DomesticProfitAndLoss::calculate(DomesticStockTexts texts, RuleSet rules)
{
    // Only emptiness is checked; the reads in buyingSide and evaluate report unusable numbers.
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.urine.isEmpty())
        return Outcome<Calculation>::failure(DomesticMessages::profitInputs);

    const auto buying = buyingSide(texts, rules);
    if (!buying)
        return Outcome<Calculation>::failure(buying.message());
    // AsStored: the button charges the record's own transaction tax rate and never overwrites
    // `torihikizei`.
    const auto evaluation = evaluate(texts, *buying, TransactionTaxRate::AsStored, rules);
    if (!evaluation)
        return Outcome<Calculation>::failure(evaluation.message());
    return Calculation{texts, *buying, *evaluation};
}
