#pragma once

#include "numbers/boxtext.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// What a chart shows, worked out from a calculator's inputs by its plain calculation functions
// and drawn by ChartView. Every series of a chart has its points at the same x values, in
// ascending order, so that one position of the pointer reads every series at once.
struct ChartSeries
{
    QString name;          // in the legend and in the reading under the pointer
    QList<QPointF> points; // x ascending
    QColor colour;
    bool secondAxis = false; // drawn against the axis at the right
    bool tinted = false;     // where it lies above zero tinted profit green, elsewhere loss red
    bool dashed = false;
    // Read under the pointer but not drawn: a series that lies on another one, read against
    // its own axis.
    bool drawn = true;
};

// A price or rate the user gave or a search found, marked on the chart by a line across it
// and a point on the first series.
struct ChartMarker
{
    QString caption; // "買値", "損益分岐点売値"; the label adds the value
    double x = 0;
    double y = 0; // the first series' value at x
    QColor colour;
};

// An axis: its title and the display pattern of its numbers, the pattern of the window's box
// that holds such numbers.
struct ChartAxis
{
    QString title;
    BoxText::Pattern pattern = BoxText::Pattern::Currency;
    QString unit; // written after a number that the pattern does not mark ("か月")
};

struct ChartData
{
    QString title;
    QString xName; // what x is, in the reading under the pointer ("売値")
    ChartAxis x;
    ChartAxis y;
    std::optional<ChartAxis> y2; // the axis at the right, for series with secondAxis
    // When set, the axis at the right reads the axis at the left plus this amount (the yen at
    // maturity is the principal plus the real profit), so that one line reads on both.
    std::optional<double> y2Offset;
    QList<ChartSeries> series;
    QList<ChartMarker> markers;
};
