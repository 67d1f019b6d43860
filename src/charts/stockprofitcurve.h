#pragma once

#include "charts/chartdata.h"
#include "numbers/outcome.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

// What the charts of both stock windows share: the marks of the buying, selling, break-even and
// target prices and the profit line over a range that holds them all, each point the window's
// own evaluation of one selling price.
namespace StockProfitCurve {

// The prices to mark, as the selling-price box would take them.
struct Prices
{
    QString buying;
    QString selling;
    QString breakEven;
    std::optional<QString> target; // only with an expected profit
};

// The chart's captions and the pattern of the price axis.
struct Captions
{
    QString title;
    QString priceAxis;
    BoxText::Pattern pricePattern;
    QString profitAxis;
};

// Evaluates a selling price: the price as the box reads it back, and the profit as shown.
using Evaluate = std::function<Outcome<QPointF>(const QString &price)>;

// `cost` is the buying amount with the buying costs, in yen: the profit rate is the profit over
// it.
Outcome<ChartData> build(const Prices &prices, const Captions &captions, const Evaluate &evaluate,
                         double cost, int points);

// The inputs that shape the curve, for the title block of a saved or printed chart.
QStringList inputs(const Prices &prices, const QString &shares, const QString &expectedProfit);

} // namespace StockProfitCurve
