#include "charts/foreignprofitcurve.h"

#include "charts/stockprofitcurve.h"
#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"
#include "rules/ruleset.h"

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
    // The expected profit only adds its mark: one that cannot be used leaves it out, and the
    // window's own search tells the user why.
    std::optional<QString> targetPrice;
    if (!texts.kitairieki.isEmpty()) {
        if (const auto target = ForeignPriceSearch::targetPrice(texts, rules))
            targetPrice = target->texts.urine;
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

    // What the purchase cost in yen: the buying amount and its commission at TTS.
    const double cost = (double(buying->amount) + double(buying->commission)) * position->tts;

    const StockProfitCurve::Prices prices{texts.kaine, texts.urine, breakEven->texts.urine,
                                          targetPrice};
    auto data = StockProfitCurve::build(
        prices,
        {QStringLiteral("売値(外貨)と損益額(円)"), QStringLiteral("売値(外貨)"),
         BoxText::Pattern::TwoDecimalsBare, QStringLiteral("損益額(円)")},
        evaluate, cost, points);
    if (data) {
        data->inputs = StockProfitCurve::inputs(prices, texts.kabusuu, texts.kitairieki);
        data->inputs.insert(0, QStringLiteral("TTS ") + texts.tts);
        data->inputs.append(QStringLiteral("TTB ") + texts.ttb);
        data->rules = RuleSets::caption(rules);
    }
    return data;
}

} // namespace ForeignProfitCurve
