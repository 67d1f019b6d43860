#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the labels of a chart's markers go: inside the plot, clear of one another, beside their
// marker's dashed line rather than on it, and, where there is room, clear of the other
// markers' lines and points. The rule is plain and deterministic, so that the same chart at the
// same size always looks the same.
namespace MarkerLabels {

struct Mark
{
    double lineX = 0; // where the marker's dashed line runs across the plot
    QPointF point;    // the marker's point on the curve
    QSizeF size;      // of its label
};

// Half the size of a marker's point.
constexpr double pointRadius = 5;
// The room kept between a label and another label or a line it does not belong to.
constexpr double gap = 6;
// How far a label stands from its own line: clear of its point when at the point's height.
constexpr double besideLine = pointRadius + 4;

// The rectangle of each mark's label, in the coordinates that `plot` and the marks are given
// in. The marks are placed in
// their order; each takes the first free place nearest its point, at the right of its line
// before the left.
QList<QRectF> place(const QList<Mark> &marks, const QRectF &plot);

} // namespace MarkerLabels
