#include "charts/foreignprofitcurve.h"

#include "charts/stockprofitcurve.h"
#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"

namespace ForeignProfitCurve {

Outcome<ChartData> compute(const ForeignStockTexts &texts, RuleSet rules, int points)
{
    // The profit-and-loss button's checks and its result for the selling price entered.
    const auto current = ForeignProfitAndLoss::calculate(texts, rules);
    if (!current)
        return Outcome<ChartData>::failure(current.message());
    const auto breakEven = ForeignPriceSearch::breakEven(texts, rules);
    if (!breakEven)
        return Outcome<ChartData>::failure(breakEven.message());
    std::optional<Outcome<ForeignPriceSearch::Result>> target;
    if (!texts.kitairieki.isEmpty()) {
        target = ForeignPriceSearch::targetPrice(texts, rules);
        if (!*target)
            return Outcome<ChartData>::failure(target->message());
    }

    // The rates, the shares and the buying side once, as the button works them out; then
    // every price on its own copy of the texts.
    ForeignStockTexts start = texts;
    const auto position = ForeignProfitAndLoss::position(start);
    if (!position)
        return Outcome<ChartData>::failure(position.message());
    const auto buying = ForeignProfitAndLoss::buyingSide(start, *position);
    if (!buying)
        return Outcome<ChartData>::failure(buying.message());
    auto evaluate = [&](const QString &price) -> Outcome<QPointF> {
        ForeignStockTexts trial = start;
        trial.urine = price;
        const auto profit = ForeignProfitAndLoss::trial(trial, *buying, *position, rules);
        if (!profit)
            return Outcome<QPointF>::failure(profit.message());
        return QPointF(*BoxText::readDouble(trial.urine), *profit);
    };

    std::optional<QString> targetPrice;
    if (target)
        targetPrice = (*target)->texts.urine;
    return StockProfitCurve::build({texts.kaine, texts.urine, breakEven->texts.urine, targetPrice},
                                   {QStringLiteral("売値(外貨)と損益額(円)"),
                                    QStringLiteral("売値(外貨)"), BoxText::Pattern::TwoDecimalsBare,
                                    QStringLiteral("損益額(円)")},
                                   evaluate, points);
}

} // namespace ForeignProfitCurve
