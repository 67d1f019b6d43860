// How a ChartView draws its data: the axes, the tint, the lines and the markers, made once for
// a chart and then, while the data keeps its shape (the same series, markers and axes, as every
// redraw after an input change does), given new points and labels in place. Making the drawing
// costs QtCharts a graphics item for every series, tick, label and legend entry; a redraw that
// only replaces the points of its series costs what the points cost.
#include "charts/chartview.h"

#include "charts/axisticks.h"
#include "charts/markerlabels.h"
#include "widgets/colours.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>
#include <cmath>

namespace {

constexpr int wantedTicks = 7;
// The tint lets the grid and the curve show through.
constexpr int tintAlpha = 90;

using Range = std::pair<double, double>;

// The range of the values, widened a little on both sides and out to round numbers.
Range paddedRange(QList<double> values, bool withZero)
{
    if (withZero)
        values.append(0);
    if (values.isEmpty())
        return {0, 1};
    auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    double min = *low;
    double max = *high;
    double span = max - min;
    if (!(span > 0))
        span = std::max(std::abs(max) * 0.1, 1.0);
    min -= span * 0.08;
    max += span * 0.08;
    // A curve that lies wholly above zero keeps its axis from going below zero for nothing.
    if (*low >= 0 && min < 0)
        min = 0;
    const double step = AxisTicks::step(max - min, wantedTicks);
    return {std::floor(min / step) * step, std::ceil(max / step) * step};
}

// An axis whose numbers stand at round values and read as the window shows such numbers.
QCategoryAxis *makeAxis(const ChartAxis &axis, Range range)
{
    auto *made = new QCategoryAxis;
    made->setTitleText(axis.title);
    made->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    ChartView::numberAxis(made, axis, range.first, range.second);
    return made;
}

void hideFromLegend(QChart *chart, QAbstractSeries *series)
{
    const QList<QLegendMarker *> markers = chart->legend()->markers(series);
    for (QLegendMarker *marker : markers)
        marker->setVisible(false);
}

QLineSeries *lineOf(const QList<QPointF> &points, QObject *parent = nullptr)
{
    auto *line = new QLineSeries(parent);
    line->replace(points);
    return line;
}

// The parts of the curve above and below zero, each closed against the zero line; a segment
// that crosses zero is split where it crosses.
std::pair<QList<QPointF>, QList<QPointF>> splitAtZero(const QList<QPointF> &points)
{
    QList<QPointF> crossing;
    crossing.reserve(points.size() * 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const QPointF a = points.at(i - 1);
            const QPointF b = points.at(i);
            if ((a.y() < 0 && b.y() > 0) || (a.y() > 0 && b.y() < 0)) {
                const double x = a.x() + (b.x() - a.x()) * (-a.y()) / (b.y() - a.y());
                crossing.append({x, 0});
            }
        }
        crossing.append(points.at(i));
    }
    QList<QPointF> above;
    QList<QPointF> below;
    above.reserve(crossing.size());
    below.reserve(crossing.size());
    for (const QPointF &point : crossing) {
        above.append({point.x(), std::max(point.y(), 0.0)});
        below.append({point.x(), std::min(point.y(), 0.0)});
    }
    return {above, below};
}

// The zero line under an edge of the tint: a straight line, so its two ends close the tint as
// well as a point under every point of the edge would.
QList<QPointF> zeroUnder(const QList<QPointF> &edge)
{
    if (edge.isEmpty())
        return {};
    return {{edge.constFirst().x(), 0}, {edge.constLast().x(), 0}};
}

QAreaSeries *tint(const QString &name, const QList<QPointF> &edge, bool above, QColor colour)
{
    auto *area = new QAreaSeries;
    QLineSeries *edgeLine = lineOf(edge, area);
    QLineSeries *zeroLine = lineOf(zeroUnder(edge), area);
    area->setUpperSeries(above ? edgeLine : zeroLine);
    area->setLowerSeries(above ? zeroLine : edgeLine);
    area->setName(name);
    colour.setAlpha(tintAlpha);
    area->setBrush(colour);
    area->setPen(Qt::NoPen);
    return area;
}

// Gives a tint made by tint() a new edge.
void retint(QAreaSeries *area, const QList<QPointF> &edge, bool above)
{
    QLineSeries *edgeLine = above ? area->upperSeries() : area->lowerSeries();
    QLineSeries *zeroLine = above ? area->lowerSeries() : area->upperSeries();
    edgeLine->replace(edge);
    zeroLine->replace(zeroUnder(edge));
}

// Whether the axis at the right is drawn: one is asked for and a series is read on it.
bool withRightAxis(const ChartData &data)
{
    if (!data.y2)
        return false;
    return std::any_of(data.series.cbegin(), data.series.cend(), [](const ChartSeries &series) {
        return series.secondAxis && !series.points.isEmpty();
    });
}

// Whether a drawing made for `drawn` shows `data` by new points and labels alone: the same
// series drawn alike, the same markers, the same axes.
bool sameShape(const ChartData &drawn, const ChartData &data)
{
    const auto seriesAlike = [](const ChartSeries &a, const ChartSeries &b) {
        return a.name == b.name && a.colour == b.colour && a.secondAxis == b.secondAxis
               && a.tinted == b.tinted && a.dashed == b.dashed && a.drawn == b.drawn;
    };
    const auto markersAlike = [](const ChartMarker &a, const ChartMarker &b) {
        return a.caption == b.caption && a.colour == b.colour;
    };
    return std::equal(drawn.series.cbegin(), drawn.series.cend(), data.series.cbegin(),
                      data.series.cend(), seriesAlike)
           && std::equal(drawn.markers.cbegin(), drawn.markers.cend(), data.markers.cbegin(),
                         data.markers.cend(), markersAlike)
           && drawn.x == data.x && drawn.y == data.y && drawn.y2 == data.y2
           && drawn.y2Offset.has_value() == data.y2Offset.has_value()
           && drawn.y2Scale.has_value() == data.y2Scale.has_value()
           && withRightAxis(drawn) == withRightAxis(data);
}

} // namespace

// The numbers of an axis over a range: at round values, and never closer than the smallest
// step the axis's numbers show (a whole month, a yen, a hundredth), so that no two ticks read
// alike.
double ChartView::smallestStep(const ChartAxis &axis)
{
    using BoxText::Pattern;
    return axis.wholeSteps || axis.pattern == Pattern::Currency || axis.pattern == Pattern::Whole
               ? 1.0
               : 0.01;
}

void ChartView::numberAxis(QCategoryAxis *made, const ChartAxis &axis, double min, double max)
{
    const double step = std::max(AxisTicks::step(max - min, wantedTicks), smallestStep(axis));
    const QList<double> ticks = AxisTicks::ticks(min, max, step);
    // Numbers that stand where they stood already are left as they are: an axis that changes
    // its labels lays the chart out again.
    const QStringList old = made->categoriesLabels();
    bool same = made->startValue() == min - step && old.size() == ticks.size();
    for (qsizetype i = 0; same && i < ticks.size(); ++i)
        same = made->endValue(old.at(i)) == ticks.at(i) && old.at(i) == axisText(axis, ticks.at(i));
    if (!same) {
        for (const QString &label : old)
            made->remove(label);
        made->setStartValue(min - step);
        for (double tick : ticks)
            made->append(axisText(axis, tick), tick);
    }
    made->setRange(min, max);
}

void ChartView::removeEverything()
{
    hideCrosshair();
    hideBand();
    m_first = nullptr;
    m_xAxis = nullptr;
    m_yAxis = nullptr;
    m_y2Axis = nullptr;
    m_tints.clear();
    m_zero = nullptr;
    m_lines.clear();
    m_markerLines.clear();
    m_markerPoints.clear();
    for (QGraphicsSimpleTextItem *label : std::as_const(m_markerLabels))
        delete label->parentItem();
    m_markerLabels.clear();
    QChart *drawn = chart();
    drawn->removeAllSeries();
    const QList<QAbstractAxis *> axes = drawn->axes();
    for (QAbstractAxis *axis : axes) {
        drawn->removeAxis(axis);
        delete axis;
    }
}

void ChartView::clearData()
{
    removeEverything();
    chart()->setTitle(QString());
    m_data = {};
    m_hasData = false;
    emit zoomChanged(false);
}

void ChartView::showData(const ChartData &data)
{
    const bool hasData = !data.series.isEmpty() && !data.series.constFirst().points.isEmpty();
    const bool inPlace = m_hasData && hasData && sameShape(m_data, data);
    if (inPlace) {
        hideCrosshair();
        hideBand();
    } else {
        removeEverything();
    }
    m_data = data;
    m_hasData = hasData;
    if (chart()->title() != data.title)
        chart()->setTitle(data.title);
    if (!m_hasData)
        return;

    // The ranges: x over the computed points, y over every value drawn against the axis.
    const QList<QPointF> &firstPoints = data.series.constFirst().points;
    Range xRange{firstPoints.constFirst().x(), firstPoints.constLast().x()};
    // A single point (a deposit of no months) still gets an axis to stand on: a month on
    // from it, never before the start.
    if (!(xRange.second > xRange.first)) {
        if (data.x.wholeSteps && xRange.first >= 0)
            xRange.second = xRange.first + 1;
        else
            xRange = {xRange.first - 0.5, xRange.second + 0.5};
    }
    QList<double> left;
    QList<double> right;
    bool tinted = false;
    for (const ChartSeries &series : data.series) {
        QList<double> &values = series.secondAxis ? right : left;
        for (const QPointF &point : series.points)
            values.append(point.y());
        tinted = tinted || series.tinted;
    }
    for (const ChartMarker &marker : data.markers)
        left.append(marker.y);
    const Range leftRange = paddedRange(left, tinted);
    const double offset = data.y2Offset.value_or(0);
    const double scale = data.y2Scale.value_or(1);
    const Range rightRange
        = data.y2Offset || data.y2Scale
              ? Range{(leftRange.first + offset) * scale, (leftRange.second + offset) * scale}
              : paddedRange(right, false);

    m_xRange = xRange;
    m_fullXRange = m_xRange;
    m_yRange = leftRange;
    if (inPlace)
        redrawInPlace(xRange, leftRange, rightRange);
    else
        draw(xRange, leftRange, rightRange);
    placeMarkerLabels();
    emit zoomChanged(false);
}

void ChartView::draw(Range xRange, Range leftRange, Range rightRange)
{
    const ChartData &data = m_data;
    QChart *drawn = chart();
    QCategoryAxis *xAxis = makeAxis(data.x, xRange);
    m_xAxis = xAxis;
    QCategoryAxis *yAxis = makeAxis(data.y, leftRange);
    m_yAxis = yAxis;
    drawn->addAxis(xAxis, Qt::AlignBottom);
    drawn->addAxis(yAxis, Qt::AlignLeft);
    if (withRightAxis(data)) {
        m_y2Axis = makeAxis(*data.y2, rightRange);
        // The grid is the left axis's.
        m_y2Axis->setGridLineVisible(false);
        drawn->addAxis(m_y2Axis, Qt::AlignRight);
    }

    auto add = [&](QAbstractSeries *series, bool secondAxis, bool inLegend) {
        drawn->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(secondAxis && m_y2Axis ? m_y2Axis : yAxis);
        if (!inLegend)
            hideFromLegend(drawn, series);
    };

    // The tint first, so that the lines lie over it.
    bool tinted = false;
    for (const ChartSeries &series : data.series) {
        if (!series.tinted)
            continue;
        tinted = true;
        const auto [above, below] = splitAtZero(series.points);
        QAreaSeries *profit = tint(QStringLiteral("利益"), above, true, Colours::profitGreen);
        QAreaSeries *loss = tint(QStringLiteral("損失"), below, false, Colours::lossRed);
        add(profit, series.secondAxis, true);
        add(loss, series.secondAxis, true);
        m_tints.append(std::pair(profit, loss));
    }
    if (tinted) {
        m_zero = lineOf({{xRange.first, 0}, {xRange.second, 0}});
        m_zero->setPen(QPen(Qt::black, 1));
        add(m_zero, false, false);
    }
    for (const ChartSeries &series : data.series) {
        if (!series.drawn)
            continue;
        QLineSeries *line = lineOf(series.points);
        line->setName(series.name);
        QPen pen(series.colour, 2);
        if (series.dashed)
            pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        add(line, series.secondAxis, true);
        m_lines.append(line);
        if (!m_first)
            m_first = line;
    }

    // Each marker: a dashed line across the plot and its point on the first series, labelled
    // with what it is and its value.
    for (const ChartMarker &marker : data.markers) {
        QLineSeries *across = lineOf({{marker.x, leftRange.first}, {marker.x, leftRange.second}});
        QPen dashed(marker.colour, 1);
        dashed.setStyle(Qt::DashLine);
        across->setPen(dashed);
        add(across, false, false);
        m_markerLines.append(across);

        auto *point = new QScatterSeries;
        point->append(marker.x, marker.y);
        point->setName(marker.caption);
        point->setColor(marker.colour);
        point->setBorderColor(Qt::black);
        point->setMarkerSize(10);
        add(point, false, false);
        m_markerPoints.append(point);

        // On a light ground, so that a curve or the zero line behind it does not blur it.
        auto *ground = new QGraphicsRectItem(drawn);
        ground->setPen(Qt::NoPen);
        ground->setBrush(QColor(0xFF, 0xFF, 0xFF, 0xC8));
        ground->setZValue(50);
        auto *label = new QGraphicsSimpleTextItem(ground);
        label->setBrush(marker.colour.darker(130));
        label->setPos(2, 1);
        m_markerLabels.append(label);
        labelMarker(label, marker);
    }
}

void ChartView::redrawInPlace(Range xRange, Range leftRange, Range rightRange)
{
    const ChartData &data = m_data;
    // A new range of an axis maps every point of every series attached to it anew, at once,
    // and a replaced series maps its new points: the series are emptied first, so that each
    // maps only its new points, once.
    QList<QXYSeries *> lines;
    for (const auto &[profit, loss] : std::as_const(m_tints))
        lines << profit->upperSeries() << profit->lowerSeries() << loss->upperSeries()
              << loss->lowerSeries();
    for (QLineSeries *line : std::as_const(m_lines))
        lines << line;
    for (QLineSeries *line : std::as_const(m_markerLines))
        lines << line;
    if (m_zero)
        lines << m_zero;
    for (QScatterSeries *point : std::as_const(m_markerPoints))
        lines << point;
    for (QXYSeries *line : std::as_const(lines))
        line->clear();

    numberAxis(m_xAxis, data.x, xRange.first, xRange.second);
    numberAxis(m_yAxis, data.y, leftRange.first, leftRange.second);
    if (m_y2Axis)
        numberAxis(m_y2Axis, *data.y2, rightRange.first, rightRange.second);

    qsizetype tints = 0;
    qsizetype drawn = 0;
    for (const ChartSeries &series : data.series) {
        if (series.tinted) {
            const auto [above, below] = splitAtZero(series.points);
            const auto [profit, loss] = m_tints.at(tints++);
            retint(profit, above, true);
            retint(loss, below, false);
        }
        if (series.drawn)
            m_lines.at(drawn++)->replace(series.points);
    }
    if (m_zero)
        m_zero->replace({{xRange.first, 0}, {xRange.second, 0}});
    for (qsizetype i = 0; i < data.markers.size(); ++i) {
        const ChartMarker &marker = data.markers.at(i);
        m_markerLines.at(i)->replace({{marker.x, leftRange.first}, {marker.x, leftRange.second}});
        m_markerPoints.at(i)->replace({{marker.x, marker.y}});
        labelMarker(m_markerLabels.at(i), marker);
    }
}

void ChartView::labelMarker(QGraphicsSimpleTextItem *label, const ChartMarker &marker)
{
    const QString text = markerText(marker);
    if (label->text() != text)
        label->setText(text);
    auto *ground = static_cast<QGraphicsRectItem *>(label->parentItem());
    ground->setRect(QRectF(QPointF(0, 0), label->boundingRect().size() + QSizeF(4, 2)));
}

void ChartView::placeMarkerLabels()
{
    if (m_markerLabels.isEmpty())
        return;
    // The points are found from the plot and the axes' ranges rather than through a series,
    // whose own idea of the plot may not follow a new layout until it is drawn.
    const QRectF plot = chart()->plotArea();
    auto position = [&](const ChartMarker &marker) {
        const double x
            = plot.left()
              + (marker.x - m_xRange.first) / (m_xRange.second - m_xRange.first) * plot.width();
        const double y
            = plot.bottom()
              - (marker.y - m_yRange.first) / (m_yRange.second - m_yRange.first) * plot.height();
        return QPointF(x, y);
    };
    // A marker outside the stretch shown (zoomed in) has no label.
    QList<MarkerLabels::Mark> marks;
    QList<qsizetype> shown;
    marks.reserve(m_markerLabels.size());
    for (qsizetype i = 0; i < m_markerLabels.size(); ++i) {
        const ChartMarker &marker = m_data.markers.at(i);
        const bool inside = marker.x >= m_xRange.first && marker.x <= m_xRange.second;
        m_markerLabels.at(i)->parentItem()->setVisible(inside);
        if (!inside)
            continue;
        const QPointF point = position(marker);
        marks.append({point.x(), point, m_markerLabels.at(i)->parentItem()->boundingRect().size()});
        shown.append(i);
    }
    const QList<QRectF> places = MarkerLabels::place(marks, plot);
    for (qsizetype i = 0; i < shown.size(); ++i)
        m_markerLabels.at(shown.at(i))->parentItem()->setPos(places.at(i).topLeft());
}
