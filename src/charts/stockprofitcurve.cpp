#include "charts/stockprofitcurve.h"

#include "charts/chartcolours.h"
#include "charts/pricerange.h"
#include "stock/foundprice.h"

#include <QColor>
#include <QList>

namespace StockProfitCurve {

Outcome<ChartData> build(const Prices &prices, const Captions &captions, const Evaluate &evaluate,
                         int points)
{
    struct Mark
    {
        QString caption;
        QString price;
        QColor colour;
    };
    QList<Mark> marks{
        {QStringLiteral("買値"), prices.buying, ChartColours::buyingPrice},
        {QStringLiteral("売値"), prices.selling, ChartColours::sellingPrice},
        {FoundPrice::breakEvenCaption, prices.breakEven, ChartColours::breakEven},
    };
    if (prices.target)
        marks.append({FoundPrice::targetCaption, *prices.target, ChartColours::target});

    ChartData data;
    data.title = captions.title;
    data.xName = QStringLiteral("売値");
    data.x = {captions.priceAxis, captions.pricePattern, {}};
    data.y = {captions.profitAxis, BoxText::Pattern::Currency, {}};
    QList<double> marked;
    for (const Mark &mark : marks) {
        const auto point = evaluate(mark.price);
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        data.markers.append({mark.caption, point->x(), point->y(), mark.colour});
        marked.append(point->x());
    }

    ChartSeries profit;
    profit.name = QStringLiteral("損益額");
    profit.colour = ChartColours::curve;
    profit.tinted = true;
    profit.points.reserve(points);
    for (double price : PriceRange::around(marked).steps(points)) {
        const auto point = evaluate(BoxText::numberToText(price));
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        profit.points.append(*point);
    }
    data.series.append(profit);
    return data;
}

} // namespace StockProfitCurve
