#include "foreign_stock/foreignpricesearch.h"

#include "foreign_stock/foreignmessages.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "stock/foundprice.h"
#include "stock/pricebisection.h"

#include <algorithm>
#include <cmath>

using BoxText::Pattern;

namespace {

// Both searches need shares to sell: with none every price gives the same result, and the
// target-price search divides by them.
UsableNumber::Reading sharesToSell(const QString &text)
{
    return UsableNumber::read(text, ForeignMessages::Box::kabusuu, UsableNumber::Sign::Positive);
}

} // namespace

Outcome<ForeignPriceSearch::Result> ForeignPriceSearch::breakEven(ForeignStockTexts texts,
                                                                  RuleSet rules)
{
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.tts.isEmpty()
        || texts.ttb.isEmpty())
        return Outcome<Result>::failure(ForeignMessages::breakEvenInputs);

    const auto position = ForeignProfitAndLoss::position(texts);
    if (!position)
        return Outcome<Result>::failure(position.message());
    if (const auto shares = sharesToSell(texts.kabusuu); !shares)
        return Outcome<Result>::failure(shares.message);
    const auto buying = ForeignProfitAndLoss::buyingSide(texts, *position);
    if (!buying)
        return Outcome<Result>::failure(buying.message());

    // Up to ten times the buying price.
    const float high = BoxText::toSingle(10 * *BoxText::readDouble(texts.kaine));
    if (!std::isfinite(high))
        return Outcome<Result>::failure(ForeignMessages::searchRangeOutOfRange);

    auto result = RuleSets::isCurrent(rules)
                      ? lowestPrice(texts, *position, *buying, 0.0, high, rules)
                      : search(texts, *position, *buying, 0.0, high, false, rules);
    if (result)
        result->caption = FoundPrice::breakEvenCaption;
    return result;
}

Outcome<ForeignPriceSearch::Result> ForeignPriceSearch::targetPrice(ForeignStockTexts texts,
                                                                    RuleSet rules)
{
    if (texts.kaine.isEmpty() || texts.kabusuu.isEmpty() || texts.kitairieki.isEmpty()
        || texts.tts.isEmpty() || texts.ttb.isEmpty())
        return Outcome<Result>::failure(ForeignMessages::targetInputs);
    const auto expected = UsableNumber::read(texts.kitairieki, ForeignMessages::Box::kitairieki,
                                             UsableNumber::Sign::Any);
    if (!expected)
        return Outcome<Result>::failure(expected.message);
    if (!(*expected > 999))
        return Outcome<Result>::failure(ForeignMessages::targetTooSmall);

    const auto position = ForeignProfitAndLoss::position(texts);
    if (!position)
        return Outcome<Result>::failure(position.message());
    // The start of the search divides by both.
    if (const auto shares = sharesToSell(texts.kabusuu); !shares)
        return Outcome<Result>::failure(shares.message);
    if (const auto ttb
        = UsableNumber::read(texts.ttb, ForeignMessages::Box::ttb, UsableNumber::Sign::Positive);
        !ttb)
        return Outcome<Result>::failure(ttb.message);
    const auto buying = ForeignProfitAndLoss::buyingSide(texts, *position);
    if (!buying)
        return Outcome<Result>::failure(buying.message());

    // Twice the buying price plus ten times the expected profit, converted at TTB and spread
    // over the shares.
    const double price = *BoxText::readDouble(texts.kaine);
    const float high = BoxText::toSingle(
        (price * position->shares * 2 + *expected / position->ttb * 10) / position->shares);
    if (!std::isfinite(high))
        return Outcome<Result>::failure(ForeignMessages::searchRangeOutOfRange);

    auto result = RuleSets::isCurrent(rules)
                      ? lowestPrice(texts, *position, *buying, *expected, high, rules)
                      : search(texts, *position, *buying, *expected, high, true, rules);
    if (result) {
        result->caption = FoundPrice::targetCaption;
        result->beyondLimit = buying->amount > ForeignProfitAndLoss::commissionLimit;
    }
    return result;
}

Outcome<ForeignPriceSearch::Result>
ForeignPriceSearch::search(ForeignStockTexts texts, const ForeignProfitAndLoss::Position &position,
                           const ForeignProfitAndLoss::BuyingSide &buying, double target,
                           float high, bool lift, RuleSet rules)
{
    Result result;
    PriceBisection::Steps steps;
    // The midpoint is narrowed to a single and rounded to the cent, and written as that single.
    steps.midpoint = [](double low, double highPrice) {
        const float middle = BoxText::toSingle((low + highPrice) / 2);
        return BoxText::numberToText(BoxText::toSingle(BoxText::roundTo(double(middle), 2)));
    };
    steps.bound = [](const QString &price) -> Outcome<double> {
        const auto bound = BoxText::readSingle(price);
        if (!bound)
            return Outcome<double>::failure(ForeignMessages::searchRangeOutOfRange);
        return double(*bound);
    };
    // The target search lifts a last trial price still short of the target by a cent.
    if (lift) {
        steps.lift = [](const QString &price) {
            return BoxText::numberToText(*BoxText::readDouble(price) + 0.01);
        };
    }
    steps.trial = [&](const QString &price) -> Outcome<double> {
        texts.urine = price;
        result.prices.append(price);
        return ForeignProfitAndLoss::trial(texts, buying, position, rules);
    };
    const auto bisection = PriceBisection::run(steps, target, 0.0, double(high));
    if (!bisection)
        return Outcome<Result>::failure(bisection.message());
    result.found = bisection->found;
    result.profit = bisection->profit;

    texts.urine = BoxText::formatText(texts.urine, Pattern::TwoDecimalsBare);
    texts.kabusuu = BoxText::formatText(texts.kabusuu, Pattern::Whole);
    result.texts = texts;
    return result;
}

Outcome<ForeignPriceSearch::Result>
ForeignPriceSearch::lowestPrice(ForeignStockTexts texts,
                                const ForeignProfitAndLoss::Position &position,
                                const ForeignProfitAndLoss::BuyingSide &buying, double target,
                                float high, RuleSet rules)
{
    // Prices in cents, from 0 to the top of the range.
    const double top = std::floor(double(high) * 100);
    if (!(top >= 0) || top > 1e15)
        return Outcome<Result>::failure(ForeignMessages::searchRangeOutOfRange);
    // Rounding the selling commission to a whole unit may take up to one unit in yen, and the
    // tax parts up to 2 yen, from a profit that grows by about a cent a share, converted, per
    // step: that many steps in a row may fall short below a lower qualifying price.
    const double stepGain = position.shares * 0.01 * std::max(position.ttb, 0.01) / 2;
    const double dip = position.ttb + 3;
    const auto lookBack = qint64(std::min(std::ceil(dip / stepGain), 20'000.0)) + 2;

    auto tried = [&](qint64 cents) {
        texts.urine = BoxText::numberToText(BoxText::roundTo(double(cents) / 100, 2));
        return ForeignProfitAndLoss::trial(texts, buying, position, rules);
    };
    const auto found = GridSearch::lowest(tried, target, {0, qint64(top), {}, lookBack});
    if (!found)
        return Outcome<Result>::failure(found.message());
    if (!*found) {
        return Outcome<Result>::failure(target > 0 ? ForeignMessages::targetOutOfReach
                                                   : ForeignMessages::breakEvenOutOfReach);
    }

    // The found price tried once more, as the profit-and-loss button will try it.
    const auto profit = tried(**found);
    if (!profit)
        return Outcome<Result>::failure(profit.message());
    Result result;
    result.prices.append(texts.urine);
    result.found = true;
    result.profit = *profit;
    texts.urine = BoxText::formatText(texts.urine, Pattern::TwoDecimalsBare);
    texts.kabusuu = BoxText::formatText(texts.kabusuu, Pattern::Whole);
    result.texts = texts;
    return result;
}
