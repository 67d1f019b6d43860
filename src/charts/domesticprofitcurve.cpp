#include "charts/domesticprofitcurve.h"

#include "charts/stockprofitcurve.h"
#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "numbers/boxtext.h"
#include "rules/ruleset.h"

namespace DomesticProfitCurve {

namespace {

using Evaluation = DomesticProfitAndLoss::TransactionTaxRate;

} // namespace

Outcome<ChartData> compute(const DomesticStockTexts &texts, RuleSet rules, int points)
{
    // The profit-and-loss button's checks and its result for the selling price entered.
    const auto current = DomesticProfitAndLoss::calculate(texts, rules);
    if (!current)
        return Outcome<ChartData>::failure(current.message());
    const auto breakEven = DomesticPriceSearch::breakEven(texts, rules);
    if (!breakEven)
        return Outcome<ChartData>::failure(breakEven.message());
    // The expected profit only adds its mark: one that cannot be used leaves it out, and the
    // window's own search tells the user why.
    std::optional<QString> targetPrice;
    if (!texts.kitairieki.isEmpty()) {
        if (const auto target = DomesticPriceSearch::targetPrice(texts, rules))
            targetPrice = target->texts.urine;
    }

    // The buying side once, as the button works it out; then every price on its own copy of
    // the texts, so that each point is exactly what the button shows for that price.
    DomesticStockTexts start = texts;
    const auto buying = DomesticProfitAndLoss::buyingSide(start, rules);
    if (!buying)
        return Outcome<ChartData>::failure(buying.message());
    const auto evaluate = [&](const QString &price) -> Outcome<QPointF> {
        DomesticStockTexts trial = start;
        trial.urine = price;
        const auto evaluation
            = DomesticProfitAndLoss::evaluate(trial, *buying, Evaluation::AsStored, rules);
        if (!evaluation)
            return Outcome<QPointF>::failure(evaluation.message());
        return QPointF(*BoxText::readDouble(trial.urine), evaluation->profit);
    };

    // What the purchase cost: the buying amount, its commission and the commission's share of
    // the consumption tax, which is charged at one rate on both sides' commissions.
    const double commission = double(current->buying.commission);
    const double commissions = *BoxText::readDouble(current->texts.yaku);
    const double consumptionTax = *BoxText::readDouble(current->texts.shouhizei);
    const double cost = double(current->buying.amount) + commission
                        + (commissions > 0 ? consumptionTax * commission / commissions : 0.0);

    const StockProfitCurve::Prices prices{texts.kaine, texts.urine, breakEven->texts.urine,
                                          targetPrice};
    auto data = StockProfitCurve::build(prices,
                                        {QStringLiteral("売値と損益額"), QStringLiteral("売値"),
                                         BoxText::Pattern::Currency, QStringLiteral("損益額")},
                                        evaluate, cost, points);
    if (data) {
        data->inputs = StockProfitCurve::inputs(prices, texts.kabusuu, texts.kitairieki);
        data->rules = RuleSets::caption(rules);
    }
    return data;
}

} // namespace DomesticProfitCurve
