#include "charts/markerlabels.h"

#include <algorithm>
#include <cmath>

namespace MarkerLabels {

namespace {

// How strictly a place is chosen: a label keeps clear of everything it can and gives up the
// least important first when the plot has no such place.
enum class Strictness {
    ClearOfAllMarks, // no other marker's line or point under the label
    ClearOfOwnMark,  // only its own line and point stay uncovered
    InsidePlot,      // anywhere in the plot, clear of the other labels
};

bool crossesLine(const QRectF &rect, double x)
{
    return x > rect.left() - gap / 2 && x < rect.right() + gap / 2;
}

bool coversPoint(const QRectF &rect, QPointF point)
{
    const double r = pointRadius + 2;
    return rect.intersects(QRectF(point.x() - r, point.y() - r, 2 * r, 2 * r));
}

bool fits(const QRectF &rect, qsizetype index, const QList<Mark> &marks,
          const QList<QRectF> &placed, const QRectF &plot, Strictness strictness)
{
    if (!plot.contains(rect))
        return false;
    for (const QRectF &other : placed) {
        if (rect.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2).intersects(other))
            return false;
    }
    if (strictness == Strictness::InsidePlot)
        return true;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (i != index && strictness == Strictness::ClearOfOwnMark)
            continue;
        if (crossesLine(rect, marks.at(i).lineX) || coversPoint(rect, marks.at(i).point))
            return false;
    }
    return true;
}

// The tops to try for a label of height h whose best top is `best`: nearest first, above
// before below, half a label apart, over the whole height of the plot.
QList<double> topsNear(double best, double h, const QRectF &plot)
{
    const double step = std::max(h / 2, 1.0);
    const double reach = std::max(std::abs(best - plot.top()), std::abs(best - plot.bottom()));
    const int steps = static_cast<int>(std::ceil(reach / step)) + 1;
    QList<double> tops;
    tops.reserve(2 * steps + 1);
    tops.append(best);
    for (int k = 1; k <= steps; ++k) {
        tops.append(best - k * step);
        tops.append(best + k * step);
    }
    // A top that falls outside the plot is also tried at the plot's edge.
    tops.append(plot.top());
    tops.append(plot.bottom() - h);
    return tops;
}

// The lefts to try: beside the line at the right, then at the left; where the plot is too
// narrow for that, any left that keeps the label inside the plot, from centred over the line
// outwards, leftwards first.
QList<double> leftsBeside(const Mark &mark, const QRectF &plot, Strictness strictness)
{
    const double w = mark.size.width();
    QList<double> lefts{mark.lineX + besideLine, mark.lineX - besideLine - w};
    if (strictness == Strictness::InsidePlot) {
        const double step = std::max(w / 4, 1.0);
        for (double left = mark.lineX - w / 2; left > plot.left() - step; left -= step)
            lefts.append(std::max(left, plot.left()));
        for (double left = mark.lineX - w / 2; left < plot.right() - w + step; left += step)
            lefts.append(std::min(left, plot.right() - w));
    }
    return lefts;
}

} // namespace

QList<QRectF> place(const QList<Mark> &marks, const QRectF &plot)
{
    QList<QRectF> placed;
    placed.reserve(marks.size());
    for (qsizetype index = 0; index < marks.size(); ++index) {
        const Mark &mark = marks.at(index);
        const double h = mark.size.height();
        const QList<double> tops = topsNear(mark.point.y() - h / 2, h, plot);
        QRectF chosen;
        for (Strictness strictness :
             {Strictness::ClearOfAllMarks, Strictness::ClearOfOwnMark, Strictness::InsidePlot}) {
            const QList<double> lefts = leftsBeside(mark, plot, strictness);
            for (double top : tops) {
                for (double left : lefts) {
                    const QRectF rect(QPointF(left, top), mark.size);
                    if (fits(rect, index, marks, placed, plot, strictness)) {
                        chosen = rect;
                        break;
                    }
                }
                if (!chosen.isNull())
                    break;
            }
            if (!chosen.isNull())
                break;
        }
        // A plot too small for every label: the label stays beside its line, as far inside the
        // plot as it goes.
        if (chosen.isNull()) {
            const double left = std::clamp(mark.lineX + besideLine, plot.left(),
                                           std::max(plot.left(), plot.right() - mark.size.width()));
            const double top = std::clamp(mark.point.y() - h / 2, plot.top(),
                                          std::max(plot.top(), plot.bottom() - h));
            chosen = QRectF(QPointF(left, top), mark.size);
        }
        placed.append(chosen);
    }
    return placed;
}

} // namespace MarkerLabels
