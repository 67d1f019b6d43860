/*
 * Finds a selling price for a domestic stock trade: either the break-even price or the price whose
 * profit passes the expected profit. Both entry points check the required texts, work out the
 * buying side once and then choose a strategy by rule set. Under today's rules lowestPrice scans
 * whole-yen prices through GridSearch, with extra stretch starts at the schedule's tier edges;
 * otherwise search bisects through PriceBisection. Each trial writes its price into `urine` of a
 * local copy and runs DomesticProfitAndLoss::evaluate, so the returned texts hold the last
 * evaluated calculation.
 */
#include "domestic_stock/domesticpricesearch.h"

#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticschedule.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "stock/foundprice.h"
#include "stock/pricebisection.h"

#include <limits>

using BoxText::Pattern;

namespace {

// Both searches need shares to sell: with none every price gives the same result, and the
// target-price search divides by them.
UsableNumber::Reading sharesToSell(const QString &text)
{
    return UsableNumber::read(text, DomesticMessages::Box::kabusuu, UsableNumber::Sign::Positive);
}

// Narrows a 64-bit value to qint32, or gives nothing outside qint32's range. For example, a buying
// price of 300,000,000 times 10 is 3,000,000,000, which is above 2,147,483,647.
std::optional<qint32> toLong(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

} // namespace

Outcome<DomesticPriceSearch::Result> DomesticPriceSearch::breakEven(DomesticStockTexts texts,
                                                                    RuleSet rules)
{
    // Only emptiness is checked here. Whether the texts read as numbers is left to buyingSide and
    // sharesToSell, which give their own messages.
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty())
        return Outcome<Result>::failure(DomesticMessages::breakEvenInputs);

    // buyingSide takes `texts` by reference, so `kai` and any commission field writes it makes
    // carry into every trial and into the result.
    const auto buying = DomesticProfitAndLoss::buyingSide(texts, rules);
    if (!buying)
        return Outcome<Result>::failure(buying.message());
    // sharesToSell reads with Sign::Positive, so zero or negative shares stop the search here with
    // its message.
    if (const auto shares = sharesToSell(texts.kabusuu); !shares)
        return Outcome<Result>::failure(shares.message);

    // The range runs from the buying price up to ten times it. For example, a buying price of 500
    // gives 500 to 5,000.
    const auto low = BoxText::readLong(texts.kaine);
    if (!low)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);
    const auto high = toLong(qint64(*low) * 10);
    if (!high)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);

    // Both paths get a target of 0.0, a profit of zero.
    if (RuleSets::isCurrent(rules))
        return lowestPrice(texts, *buying, 0.0, *low, *high, FoundPrice::breakEvenCaption, rules);
    return search(texts, *buying, 0.0, *low, *high, FoundPrice::breakEvenCaption, rules);
}

Outcome<DomesticPriceSearch::Result> DomesticPriceSearch::targetPrice(DomesticStockTexts texts,
                                                                      RuleSet rules)
{
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.kitairieki.isEmpty())
        return Outcome<Result>::failure(DomesticMessages::targetInputs);
    const auto expected = UsableNumber::read(texts.kitairieki, DomesticMessages::Box::kitairieki,
                                             UsableNumber::Sign::Any);
    if (!expected)
        return Outcome<Result>::failure(expected.message);
    // The negated comparison rejects NaN as well as any value up to 999: 1,000 passes, 999 fails.
    if (!(*expected > 999))
        return Outcome<Result>::failure(DomesticMessages::targetTooSmall);

    const auto buying = DomesticProfitAndLoss::buyingSide(texts, rules);
    if (!buying)
        return Outcome<Result>::failure(buying.message());

    // The shares must be above zero here, because the upper bound divides by them.
    const auto shares = sharesToSell(texts.kabusuu);
    if (!shares)
        return Outcome<Result>::failure(shares.message);
    // buyingSide has read the price as a number.
    const double price = *BoxText::readDouble(texts.kaine);
    // Ten times the buying price plus ten times the expected profit per share.
    const auto high = BoxText::toLong((price * *shares * 10 + *expected * 10) / *shares);
    const auto low = BoxText::readLong(texts.kaine);
    // Either bound failing to fit gives searchRangeOutOfRange. For example, a price of 1,000, 100
    // shares and an expected profit of 50,000 give a high of (1,000,000 + 500,000) / 100 = 15,000.
    if (!high || !low)
        return Outcome<Result>::failure(DomesticMessages::searchRangeOutOfRange);

    // The expected profit is read once: nothing changes `kitairieki` during the search.
    if (RuleSets::isCurrent(rules))
        return lowestPrice(texts, *buying, *expected, *low, *high, FoundPrice::targetCaption,
                           rules);
    return search(texts, *buying, *expected, *low, *high, FoundPrice::targetCaption, rules);
}

// Used under the program's time rules. PriceBisection::run drives four steps: midpoint, bound,
// lift and trial. Those steps capture `texts` and `result` by reference, so after the run
// `texts.urine` holds the last tried price, and `trials` lists every evaluated price in order.
// SetBySchedule makes a schedule-priced selling side also set the transaction tax rate.
Outcome<DomesticPriceSearch::Result>
DomesticPriceSearch::search(DomesticStockTexts texts,
                            const DomesticProfitAndLoss::BuyingSide &buying, double target,
                            qint32 low, qint32 high, const QString &caption, RuleSet rules)
{
    Result result;
    result.buying = buying;
    result.caption = caption;
    texts.soneki = BoxText::numberToText(0.0);

    PriceBisection::Steps steps;
    // Whole-yen prices: the midpoint rounds halves to even.
    steps.midpoint = [](double lowPrice, double highPrice) {
        return BoxText::numberToText(BoxText::roundTo((lowPrice + highPrice) / 2, 0));
    };
    steps.bound = [](const QString &price) -> Outcome<double> {
        // A bound that does not fit a qint32 stops the search with searchRangeOutOfRange.
        const auto bound = BoxText::readLong(price);
        if (!bound)
            return Outcome<double>::failure(DomesticMessages::searchRangeOutOfRange);
        return double(*bound);
    };
    // A last trial still at a loss is lifted by one yen.
    steps.lift = [](const QString &price) {
        return BoxText::numberToText(*BoxText::readDouble(price) + 1);
    };
    // Each trial overwrites `urine` in the shared copy. A failed evaluation ends the whole search
    // with its message. D is the shown profit minus the target.
    steps.trial = [&](const QString &price) -> Outcome<double> {
        texts.urine = price;
        const auto evaluation = DomesticProfitAndLoss::evaluate(
            texts, buying, DomesticProfitAndLoss::TransactionTaxRate::SetBySchedule, rules);
        if (!evaluation)
            return Outcome<double>::failure(evaluation.message());
        result.trials.append({texts.urine, evaluation->sellingAmount, evaluation->profit - target,
                              evaluation->sellingBeyondSchedule, texts});
        return evaluation->profit;
    };
    const auto bisection = PriceBisection::run(steps, target, double(low), double(high));
    if (!bisection)
        return Outcome<Result>::failure(bisection.message());
    result.found = bisection->found;
    result.profit = bisection->profit;

    // Only after the search are the price and shares reformatted as Currency and Whole, so every
    // trial saw the texts as entered.
    texts.urine = BoxText::formatText(texts.urine, Pattern::Currency);
    texts.kabusuu = BoxText::formatText(texts.kabusuu, Pattern::Whole);
    result.texts = texts;
    return result;
}

// Used under today's rules. GridSearch::lowest gets the profit of each price it asks for and
// returns the lowest price reaching the target, or nothing within the range.
Outcome<DomesticPriceSearch::Result>
DomesticPriceSearch::lowestPrice(DomesticStockTexts texts,
                                 const DomesticProfitAndLoss::BuyingSide &buying, double target,
                                 qint32 low, qint32 high, const QString &caption, RuleSet rules)
{
    // buyingSide and sharesToSell have read the shares as a number above 0.
    const double shares = *BoxText::readDouble(texts.kabusuu);
    GridSearch::Range range{low, high, {}, lookBack};
    // Where a tier of the schedule begins the commission may rise faster than the selling
    // amount: the prices about each tier's upper bound start a new stretch.
    for (const DomesticSchedule::Tier &tier : DomesticSchedule::tiers()) {
        // The division is truncated by the cast. For example, with 300 shares the 1,000,000 tier
        // gives 3,333 and 3,334, whose selling amounts 999,900 and 1,000,200 fall in the first and
        // second tiers.
        const auto edge = qint64(double(tier.upTo) / shares);
        range.stepDown << edge << edge + 1;
    }

    // Writes the price into the captured copy's `urine`. AsStored has no effect here, since
    // lowestPrice runs only under current rules and evaluate's current branch ignores the rate.
    auto evaluated = [&](qint64 price) -> Outcome<DomesticProfitAndLoss::Evaluation> {
        texts.urine = BoxText::numberToText(double(price));
        return DomesticProfitAndLoss::evaluate(
            texts, buying, DomesticProfitAndLoss::TransactionTaxRate::AsStored, rules);
    };
    const auto found = GridSearch::lowest(
        [&](qint64 price) -> Outcome<double> {
            const auto evaluation = evaluated(price);
            if (!evaluation)
                return Outcome<double>::failure(evaluation.message());
            return evaluation->profit;
        },
        target, range);
    if (!found)
        return Outcome<Result>::failure(found.message());
    // When no price in the range qualifies, the message depends on the target: breakEven passes 0,
    // and targetPrice passes more than 999.
    if (!*found) {
        return Outcome<Result>::failure(target > 0 ? DomesticMessages::targetOutOfReach
                                                   : DomesticMessages::breakEvenOutOfReach);
    }

    // The found price evaluated once more, as the profit-and-loss button will evaluate it.
    const auto evaluation = evaluated(**found);
    // `texts` holds whatever price the grid evaluated last, so the found price is evaluated again
    // to leave its own calculation in the texts.
    if (!evaluation)
        return Outcome<Result>::failure(evaluation.message());
    Result result;
    result.buying = buying;
    result.caption = caption;
    result.found = true;
    result.profit = evaluation->profit;
    // Only this single final evaluation is recorded as a trial.
    result.trials.append({texts.urine, evaluation->sellingAmount, evaluation->profit - target,
                          evaluation->sellingBeyondSchedule, texts});
    texts.urine = BoxText::formatText(texts.urine, Pattern::Currency);
    texts.kabusuu = BoxText::formatText(texts.kabusuu, Pattern::Whole);
    result.texts = texts;
    return result;
}
