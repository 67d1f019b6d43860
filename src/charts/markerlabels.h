#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the labels of a chart's markers go: beside their marker's dashed line, never on it,
// inside the plot, clear of one another and, where there is room, clear of the other markers'
// lines and points. The rule is plain and deterministic, so that the same chart at the same
// size always looks the same.
namespace MarkerLabels {

struct Mark
{
    double lineX = 0; // where the marker's dashed line runs across the plot
    QPointF point;    // the marker's point on the curve
    QSizeF size;      // of its label
};

// The room kept between a label and a line or another label.
constexpr double gap = 6;
// Half the size of a marker's point.
constexpr double pointRadius = 5;

// The rectangle of each mark's label, in the coordinates of the plot. The marks are placed in
// their order; each takes the first free place nearest its point, at the right of its line
// before the left.
QList<QRectF> place(const QList<Mark> &marks, const QRectF &plot);

} // namespace MarkerLabels
