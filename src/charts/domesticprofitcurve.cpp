#include "domesticprofitcurve.h"

#include "boxtext.h"
#include "chartcolours.h"
#include "domesticpricesearch.h"
#include "domesticprofitandloss.h"
#include "foundprice.h"
#include "pricerange.h"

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
    struct Point
    {
        double price;
        double profit;
    };
    auto evaluate = [&](const QString &price) -> Outcome<Point> {
        DomesticStockTexts trial = start;
        trial.urine = price;
        const auto evaluation
            = DomesticProfitAndLoss::evaluate(trial, *buying, Evaluation::AsStored, rules);
        if (!evaluation)
            return Outcome<Point>::failure(evaluation.message());
        return Point{*BoxText::readDouble(trial.urine), evaluation->profit};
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
    data.title = QStringLiteral("売値と損益額");
    data.xName = QStringLiteral("売値");
    data.x = {QStringLiteral("売値"), BoxText::Pattern::Currency, {}};
    data.y = {QStringLiteral("損益額"), BoxText::Pattern::Currency, {}};
    QList<double> prices;
    for (const Mark &mark : marks) {
        const auto point = evaluate(mark.price);
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        data.markers.append({mark.caption, point->price, point->profit, mark.colour});
        prices.append(point->price);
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
        profit.points.append({point->price, point->profit});
    }
    data.series.append(profit);
    return data;
}

} // namespace DomesticProfitCurve
