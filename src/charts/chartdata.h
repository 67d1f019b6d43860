#pragma once

#include "numbers/boxtext.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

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
    // What a marker's label gives after its name and its x.
    enum class Amount {
        None,   // nothing: a price where the profit turns, whose amount is about zero
        Plain,  // y as the axis shows it: "¥1,004,000"
        Signed, // y with its sign, a profit or a loss: "+¥160,160", "-¥4,200"
    };

    QString caption; // "買値", "損益分岐点売値"; the label adds the value
    double x = 0;
    double y = 0; // the first series' value at x
    QColor colour;
    Amount amount = Amount::None;
    QString label;  // the name the label gives, when shorter than the caption
    QString detail; // a second line of the label ("複利効果 +¥5")
};

// An axis: its title and the display pattern of its numbers, the pattern of the window's box
// that holds such numbers.
struct ChartAxis
{
    QString title;
    BoxText::Pattern pattern = BoxText::Pattern::Currency;
    QString unit;            // written after a number that the pattern does not mark ("か月")
    bool wholeSteps = false; // numbered at whole values only (months)

    friend bool operator==(const ChartAxis &, const ChartAxis &) = default;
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
    // When set, the axis at the right reads the axis at the left (plus y2Offset) times this
    // factor (the profit rate in percent is the profit times 100 over the buying amount).
    std::optional<double> y2Scale;
    QList<ChartSeries> series;
    QList<ChartMarker> markers;

    // The title block of a saved image or a printout: what the chart is of.
    QString calculator; // the calculator window ("国内株")
    QString name;       // the 銘柄名 typed, when there is one
    QStringList inputs; // the inputs that shape the curve, "買値 1,000"
    QString rules;      // the rule set's caption
};
