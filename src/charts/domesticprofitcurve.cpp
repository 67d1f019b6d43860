#include "charts/domesticprofitcurve.h"

#include "charts/stockprofitcurve.h"
#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "numbers/boxtext.h"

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
    std::optional<Outcome<DomesticPriceSearch::Result>> target;
    if (!texts.kitairieki.isEmpty()) {
        target = DomesticPriceSearch::targetPrice(texts, rules);
        if (!*target)
            return Outcome<ChartData>::failure(target->message());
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

    std::optional<QString> targetPrice;
    if (target)
        targetPrice = (*target)->texts.urine;
    return StockProfitCurve::build({texts.kaine, texts.urine, breakEven->texts.urine, targetPrice},
                                   {QStringLiteral("売値と損益額"), QStringLiteral("売値"),
                                    BoxText::Pattern::Currency, QStringLiteral("損益額")},
                                   evaluate, points);
}

} // namespace DomesticProfitCurve
