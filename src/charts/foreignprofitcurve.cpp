#include "foreignprofitcurve.h"

#include "boxtext.h"
#include "chartcolours.h"
#include "foreignpricesearch.h"
#include "foreignprofitandloss.h"
#include "foundprice.h"
#include "pricerange.h"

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

    struct Mark
    {
        QString caption;
        QString price;
        QColor colour;
    };
    QList<Mark> marks{
        {QStringLiteral("買値"), texts.kaine, ChartColours::buyingPrice},
        {QStringLiteral("売値"), texts.urine, ChartColours::sellingPrice},
        {FoundPrice::breakEvenCaption, breakEven->texts.urine, ChartColours::breakEven},
    };
    if (target)
        marks.append({FoundPrice::targetCaption, (*target)->texts.urine, ChartColours::target});

    ChartData data;
    data.title = QStringLiteral("売値(外貨)と損益額(円)");
    data.xName = QStringLiteral("売値");
    data.x = {QStringLiteral("売値(外貨)"), BoxText::Pattern::TwoDecimalsBare, {}};
    data.y = {QStringLiteral("損益額(円)"), BoxText::Pattern::Currency, {}};
    QList<double> prices;
    for (const Mark &mark : marks) {
        const auto point = evaluate(mark.price);
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        data.markers.append({mark.caption, point->x(), point->y(), mark.colour});
        prices.append(point->x());
    }

    ChartSeries profit;
    profit.name = QStringLiteral("損益額");
    profit.colour = ChartColours::curve;
    profit.tinted = true;
    profit.points.reserve(points);
    for (double price : PriceRange::around(prices).steps(points)) {
        const auto point = evaluate(BoxText::numberToText(price));
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        profit.points.append(*point);
    }
    data.series.append(profit);
    return data;
}

} // namespace ForeignProfitCurve
