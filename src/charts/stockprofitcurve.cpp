/*
 * Builds the profit-against-selling-price chart that both stock curves share. The caller supplies
 * the prices as texts, the captions, an `evaluate` callback and the purchase cost. Each marked
 * price is evaluated first and becomes a marker at the price `evaluate` reads back. A range around
 * those prices is then sampled through the same callback. When the cost is positive, a hidden rate
 * series and a scale for the right axis are added.
 */
#include "charts/stockprofitcurve.h"

#include "charts/chartcolours.h"
#include "charts/pricerange.h"
#include "stock/foundprice.h"

#include <QColor>
#include <QList>
#include <QStringList>

namespace StockProfitCurve {

Outcome<ChartData> build(const Prices &prices, const Captions &captions, const Evaluate &evaluate,
                         double cost, int points)
{
    using Amount = ChartMarker::Amount;
    // A marker to place: its caption, its price text and how its label shows the amount.
    struct Mark
    {
        QString caption;
        QString price;
        QColor colour;
        Amount amount;
        QString label;
    };
    // The break-even price is where the profit turns: its label gives the price alone. The
    // labels name the found prices short, so that four of them find room in a small window.
    QList<Mark> marks{
        {QStringLiteral("買値"), prices.buying, ChartColours::buyingPrice, Amount::Signed, {}},
        {QStringLiteral("売値"), prices.selling, ChartColours::sellingPrice, Amount::Signed, {}},
        {FoundPrice::breakEvenCaption, prices.breakEven, ChartColours::breakEven, Amount::None,
         QStringLiteral("損益分岐点")},
    };
    // The target price is marked only when the caller found one.
    if (prices.target)
        marks.append({FoundPrice::targetCaption, *prices.target, ChartColours::target,
                      Amount::Signed, QStringLiteral("期待利益達成")});

    ChartData data;
    data.title = captions.title;
    data.xName = QStringLiteral("売値");
    data.x = {captions.priceAxis, captions.pricePattern, {}};
    data.y = {captions.profitAxis, BoxText::Pattern::Currency, {}};
    QList<double> marked;
    for (const Mark &mark : marks) {
        // The marker uses the x that `evaluate` returns rather than the text, so it sits exactly
        // on a curve point computed the same way. The first failure returns that price's message.
        const auto point = evaluate(mark.price);
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        data.markers.append(
            {mark.caption, point->x(), point->y(), mark.colour, mark.amount, mark.label, {}});
        marked.append(point->x());
    }

    ChartSeries profit;
    profit.name = QStringLiteral("損益額");
    profit.colour = ChartColours::curve;
    profit.tinted = true;
    // The profit rate: read under the pointer and on the axis at the right, which reads the
    // profit axis over the buying amount with its costs.
    ChartSeries rate;
    rate.name = QStringLiteral("損益率");
    rate.colour = ChartColours::curve;
    rate.secondAxis = true;
    rate.drawn = false;
    // With a cost of zero or less there is no rate series and no right axis, so nothing is divided
    // by the cost.
    const bool withRate = cost > 0;
    profit.points.reserve(points);
    for (double price : PriceRange::around(marked).steps(points)) {
        const auto point = evaluate(BoxText::numberToText(price));
        if (!point)
            return Outcome<ChartData>::failure(point.message());
        // The rate is the profit over the cost in percent. Example: a profit of 10,000 on a cost
        // of 200,000 is 5.
        profit.points.append(*point);
        if (withRate)
            rate.points.append({point->x(), point->y() / cost * 100});
    }
    data.series.append(profit);
    if (withRate) {
        data.y2 = ChartAxis{QStringLiteral("損益率"), BoxText::Pattern::TwoDecimals,
                            QStringLiteral("%"), false};
        // The scale maps the profit axis onto the rate axis, so the right axis needs no series of
        // its own to be drawn.
        data.y2Scale = 100 / cost;
        data.series.append(rate);
    }
    return data;
}

QStringList inputs(const Prices &prices, const QString &shares, const QString &expectedProfit)
{
    // The lines are listed as buying price, shares and selling price. The expected profit is added
    // only when it is not blank after trimming.
    QStringList lines{QStringLiteral("買値 ") + prices.buying, QStringLiteral("株数 ") + shares,
                      QStringLiteral("売値 ") + prices.selling};
    if (!expectedProfit.trimmed().isEmpty())
        lines.append(QStringLiteral("期待利益 ") + expectedProfit);
    return lines;
}

} // namespace StockProfitCurve
