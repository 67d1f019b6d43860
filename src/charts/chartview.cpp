#include "charts/chartview.h"

#include "charts/axisticks.h"
#include "charts/markerlabels.h"
#include "widgets/colours.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScatterSeries>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int wantedTicks = 7;
// The tint lets the grid and the curve show through.
constexpr int tintAlpha = 90;

struct Range
{
    double min;
    double max;
};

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

// The numbers of an axis over a range: at round values, and never closer than the smallest
// step the axis's numbers show (a whole month, a yen, a hundredth), so that no two ticks read
// alike.
double smallestStep(const ChartAxis &axis)
{
    using BoxText::Pattern;
    return axis.wholeSteps || axis.pattern == Pattern::Currency || axis.pattern == Pattern::Whole
               ? 1.0
               : 0.01;
}

void numberAxis(QCategoryAxis *made, const ChartAxis &axis, Range range)
{
    const QStringList old = made->categoriesLabels();
    for (const QString &label : old)
        made->remove(label);
    const double step
        = std::max(AxisTicks::step(range.max - range.min, wantedTicks), smallestStep(axis));
    made->setStartValue(range.min - step);
    const QList<double> ticks = AxisTicks::ticks(range.min, range.max, step);
    for (double tick : ticks)
        made->append(ChartView::axisText(axis, tick), tick);
    made->setRange(range.min, range.max);
}

// An axis whose numbers stand at round values and read as the window shows such numbers.
QCategoryAxis *makeAxis(const ChartAxis &axis, Range range)
{
    auto *made = new QCategoryAxis;
    made->setTitleText(axis.title);
    made->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numberAxis(made, axis, range);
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

QAreaSeries *tint(const QString &name, const QList<QPointF> &edge, bool above, QColor colour)
{
    QList<QPointF> zero;
    zero.reserve(edge.size());
    for (const QPointF &point : edge)
        zero.append({point.x(), 0});
    auto *area = new QAreaSeries;
    QLineSeries *edgeLine = lineOf(edge, area);
    QLineSeries *zeroLine = lineOf(zero, area);
    area->setUpperSeries(above ? edgeLine : zeroLine);
    area->setLowerSeries(above ? zeroLine : edgeLine);
    area->setName(name);
    colour.setAlpha(tintAlpha);
    area->setBrush(colour);
    area->setPen(Qt::NoPen);
    return area;
}

} // namespace

ChartView::ChartView(QWidget *parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("chartView"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // Room at the right for the last label of the x axis and a marker's label at the edge.
    chart()->setMargins(QMargins(8, 8, 40, 8));

    QPen crosshair(QColor(0x40, 0x40, 0x40));
    crosshair.setStyle(Qt::DashLine);
    m_vertical = new QGraphicsLineItem(chart());
    m_horizontal = new QGraphicsLineItem(chart());
    m_labelBox = new QGraphicsRectItem(chart());
    m_label = new QGraphicsSimpleTextItem(m_labelBox);
    for (QGraphicsLineItem *line : {m_vertical, m_horizontal}) {
        line->setPen(crosshair);
        line->setZValue(100);
    }
    m_labelBox->setBrush(QColor(0xFF, 0xFF, 0xE0, 0xF0));
    m_labelBox->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    m_labelBox->setZValue(101);
    hideCrosshair();
    // The stretch chosen to zoom in on, across the plot's height.
    m_band = new QGraphicsRectItem(chart());
    m_band->setBrush(QColor(0x30, 0x60, 0xC0, 0x40));
    m_band->setPen(QPen(QColor(0x30, 0x60, 0xC0), 1));
    m_band->setZValue(99);
    m_band->hide();
    // The labels go where the plot is once the chart has laid itself out, at every size.
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::placeMarkerLabels);
}

ChartView::~ChartView() = default;

QString ChartView::axisText(const ChartAxis &axis, double value, bool exact)
{
    using BoxText::Pattern;
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    QString text;
    if (exact && !whole && (axis.pattern == Pattern::Currency || axis.pattern == Pattern::Whole)) {
        text = BoxText::formatValue(std::abs(value), Pattern::TwoDecimals);
        if (axis.pattern == Pattern::Currency)
            text.prepend(QChar(0x00A5));
        if (value < 0)
            text.prepend(QLatin1Char('-'));
    } else {
        text = BoxText::formatValue(value, axis.pattern);
    }
    return text + axis.unit;
}

QString ChartView::markerText(const ChartMarker &marker) const
{
    QString text = (marker.label.isEmpty() ? marker.caption : marker.label) + QLatin1Char(' ')
                   + axisText(m_data.x, marker.x, true);
    if (marker.amount != ChartMarker::Amount::None) {
        text += QLatin1Char(' ');
        if (marker.amount == ChartMarker::Amount::Signed && marker.y > 0)
            text += QLatin1Char('+');
        text += axisText(m_data.y, marker.y, true);
    }
    if (!marker.detail.isEmpty())
        text += QLatin1Char('\n') + marker.detail;
    return text;
}

void ChartView::removeEverything()
{
    hideCrosshair();
    hideBand();
    m_first = nullptr;
    m_xAxis = nullptr;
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
    removeEverything();
    m_data = data;
    m_hasData = !data.series.isEmpty() && !data.series.constFirst().points.isEmpty();
    QChart *drawn = chart();
    drawn->setTitle(data.title);
    if (!m_hasData)
        return;

    // The ranges: x over the computed points, y over every value drawn against the axis.
    const QList<QPointF> &firstPoints = data.series.constFirst().points;
    Range xRange{firstPoints.constFirst().x(), firstPoints.constLast().x()};
    // A single point (a deposit of no months) still gets an axis to stand on: a month on
    // from it, never before the start.
    if (!(xRange.max > xRange.min)) {
        if (data.x.wholeSteps && xRange.min >= 0)
            xRange.max = xRange.min + 1;
        else
            xRange = {xRange.min - 0.5, xRange.max + 0.5};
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

    m_xRange = {xRange.min, xRange.max};
    m_fullXRange = m_xRange;
    m_yRange = {leftRange.min, leftRange.max};
    QCategoryAxis *xAxis = makeAxis(data.x, xRange);
    m_xAxis = xAxis;
    QCategoryAxis *yAxis = makeAxis(data.y, leftRange);
    drawn->addAxis(xAxis, Qt::AlignBottom);
    drawn->addAxis(yAxis, Qt::AlignLeft);
    QCategoryAxis *y2Axis = nullptr;
    if (data.y2 && !right.isEmpty()) {
        const double offset = data.y2Offset.value_or(0);
        const double scale = data.y2Scale.value_or(1);
        const Range rightRange
            = data.y2Offset || data.y2Scale
                  ? Range{(leftRange.min + offset) * scale, (leftRange.max + offset) * scale}
                  : paddedRange(right, false);
        y2Axis = makeAxis(*data.y2, rightRange);
        // The grid is the left axis's.
        y2Axis->setGridLineVisible(false);
        drawn->addAxis(y2Axis, Qt::AlignRight);
    }

    auto add = [&](QAbstractSeries *series, bool secondAxis, bool inLegend) {
        drawn->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(secondAxis && y2Axis ? y2Axis : yAxis);
        if (!inLegend)
            hideFromLegend(drawn, series);
    };

    // The tint first, so that the lines lie over it.
    for (const ChartSeries &series : data.series) {
        if (!series.tinted)
            continue;
        const auto [above, below] = splitAtZero(series.points);
        add(tint(QStringLiteral("利益"), above, true, Colours::profitGreen), series.secondAxis,
            true);
        add(tint(QStringLiteral("損失"), below, false, Colours::lossRed), series.secondAxis, true);
    }
    if (tinted) {
        QLineSeries *zero = lineOf({{xRange.min, 0}, {xRange.max, 0}});
        zero->setPen(QPen(Qt::black, 1));
        add(zero, false, false);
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
        if (!m_first)
            m_first = line;
    }

    // Each marker: a dashed line across the plot and its point on the first series, labelled
    // with what it is and its value.
    for (const ChartMarker &marker : data.markers) {
        QLineSeries *across = lineOf({{marker.x, leftRange.min}, {marker.x, leftRange.max}});
        QPen dashed(marker.colour, 1);
        dashed.setStyle(Qt::DashLine);
        across->setPen(dashed);
        add(across, false, false);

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
        auto *label = new QGraphicsSimpleTextItem(markerText(marker), ground);
        label->setBrush(marker.colour.darker(130));
        label->setPos(2, 1);
        ground->setRect(QRectF(QPointF(0, 0), label->boundingRect().size() + QSizeF(4, 2)));
        m_markerLabels.append(label);
    }
    placeMarkerLabels();
    emit zoomChanged(false);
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

QList<ChartView::MarkerLabel> ChartView::markerLabels() const
{
    QList<MarkerLabel> labels;
    for (qsizetype i = 0; i < m_markerLabels.size(); ++i) {
        const QGraphicsSimpleTextItem *label = m_markerLabels.at(i);
        if (!label->parentItem()->isVisible())
            continue;
        const ChartMarker &marker = m_data.markers.at(i);
        const QPointF point = chart()->mapToPosition({marker.x, marker.y}, m_markerPoints.at(i));
        labels.append({label->text(), label->parentItem()->sceneBoundingRect(),
                       chart()->mapToScene(point).x()});
    }
    return labels;
}

QList<ChartView::Tick> ChartView::xTicks() const
{
    QList<Tick> ticks;
    if (!m_xAxis)
        return ticks;
    const QStringList labels = m_xAxis->categoriesLabels();
    for (const QString &label : labels)
        ticks.append({m_xAxis->endValue(label), label});
    return ticks;
}

QRectF ChartView::plotArea() const
{
    return chart()->mapRectToScene(chart()->plotArea());
}

QString ChartView::readingAt(qsizetype index) const
{
    if (!m_hasData || index < 0 || index >= m_data.series.constFirst().points.size())
        return {};
    QStringList lines;
    lines.append(m_data.xName + QStringLiteral("　")
                 + axisText(m_data.x, m_data.series.constFirst().points.at(index).x(), true));
    for (const ChartSeries &series : m_data.series) {
        if (index >= series.points.size())
            continue;
        const ChartAxis &axis = series.secondAxis && m_data.y2 ? *m_data.y2 : m_data.y;
        lines.append(series.name + QStringLiteral("　")
                     + axisText(axis, series.points.at(index).y(), true));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ChartView::reading() const
{
    return m_labelBox->isVisible() ? m_label->text() : QString();
}

QPoint ChartView::positionOf(qsizetype index) const
{
    if (!m_first || index < 0 || index >= m_data.series.constFirst().points.size())
        return {};
    const QPointF inChart
        = chart()->mapToPosition(m_data.series.constFirst().points.at(index), m_first);
    return mapFromScene(chart()->mapToScene(inChart));
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_band->isVisible()) {
        const QPointF inChart = chart()->mapFromScene(mapToScene(event->position().toPoint()));
        const QRectF plot = chart()->plotArea();
        const double x = std::clamp(inChart.x(), plot.left(), plot.right());
        m_band->setRect(
            QRectF(std::min(x, m_bandStart), plot.top(), std::abs(x - m_bandStart), plot.height()));
        return;
    }
    QChartView::mouseMoveEvent(event);
    if (!m_first) {
        hideCrosshair();
        return;
    }
    const QPointF inChart = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (!chart()->plotArea().contains(inChart)) {
        hideCrosshair();
        return;
    }
    // The computed point nearest the pointer's x.
    const double x = chart()->mapToValue(inChart, m_first).x();
    const QList<QPointF> &points = m_data.series.constFirst().points;
    auto after
        = std::lower_bound(points.cbegin(), points.cend(), x,
                           [](const QPointF &point, double value) { return point.x() < value; });
    qsizetype index = after - points.cbegin();
    if (index >= points.size() || (index > 0 && x - points.at(index - 1).x() < after->x() - x))
        --index;
    showCrosshair(index);
}

void ChartView::leaveEvent(QEvent *event)
{
    hideCrosshair();
    QChartView::leaveEvent(event);
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    hideCrosshair();
    QChartView::resizeEvent(event);
    placeMarkerLabels();
}

void ChartView::showCrosshair(qsizetype index)
{
    const QRectF area = chart()->plotArea();
    const QPointF at = chart()->mapToPosition(m_data.series.constFirst().points.at(index), m_first);
    m_vertical->setLine(at.x(), area.top(), at.x(), area.bottom());
    m_horizontal->setLine(area.left(), at.y(), area.right(), at.y());
    m_label->setText(readingAt(index));
    const QRectF text = m_label->boundingRect();
    const QRectF box(0, 0, text.width() + 12, text.height() + 8);
    m_labelBox->setRect(box);
    m_label->setPos(6, 4);
    // Beside the point, turned to the side where the plot has room for it.
    QPointF place(at.x() + 12, at.y() - box.height() - 12);
    if (place.x() + box.width() > area.right())
        place.setX(at.x() - box.width() - 12);
    if (place.y() < area.top())
        place.setY(at.y() + 12);
    m_labelBox->setPos(place);
    for (QGraphicsItem *item :
         {static_cast<QGraphicsItem *>(m_vertical), static_cast<QGraphicsItem *>(m_horizontal),
          static_cast<QGraphicsItem *>(m_labelBox)})
        item->show();
}

void ChartView::hideCrosshair()
{
    m_vertical->hide();
    m_horizontal->hide();
    m_labelBox->hide();
}

void ChartView::zoomTo(double min, double max)
{
    if (!m_xAxis)
        return;
    const auto [fullMin, fullMax] = m_fullXRange;
    // No narrower than a hundredth of the whole stretch, so that a few computed points stay in
    // view, nor than a few steps of the axis's numbers.
    const double narrowest = std::min(
        std::max((fullMax - fullMin) / 100, 3 * smallestStep(m_data.x)), fullMax - fullMin);
    if (max - min < narrowest) {
        const double middle = (min + max) / 2;
        min = middle - narrowest / 2;
        max = middle + narrowest / 2;
    }
    if (min < fullMin) {
        max += fullMin - min;
        min = fullMin;
    }
    if (max > fullMax) {
        min -= max - fullMax;
        max = fullMax;
    }
    min = std::max(min, fullMin);
    if (!(max > min))
        return;
    hideCrosshair();
    m_xRange = {min, max};
    numberAxis(m_xAxis, m_data.x, {min, max});
    placeMarkerLabels();
    emit zoomChanged(isZoomed());
}

void ChartView::resetZoom()
{
    zoomTo(m_fullXRange.first, m_fullXRange.second);
}

double ChartView::xValueAt(double chartX) const
{
    const QRectF plot = chart()->plotArea();
    const double share = std::clamp((chartX - plot.left()) / plot.width(), 0.0, 1.0);
    return m_xRange.first + share * (m_xRange.second - m_xRange.first);
}

void ChartView::wheelEvent(QWheelEvent *event)
{
    const QPointF inChart = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (!m_xAxis || event->angleDelta().y() == 0 || !chart()->plotArea().contains(inChart)) {
        QChartView::wheelEvent(event);
        return;
    }
    // Each notch of the wheel away from the user narrows the stretch shown by a fifth, around
    // the value under the pointer; towards the user widens it again.
    const double factor = std::pow(0.8, event->angleDelta().y() / 120.0);
    const double at = xValueAt(inChart.x());
    zoomTo(at - (at - m_xRange.first) * factor, at + (m_xRange.second - at) * factor);
    event->accept();
}

void ChartView::mousePressEvent(QMouseEvent *event)
{
    const QPointF inChart = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (m_xAxis && event->button() == Qt::LeftButton && chart()->plotArea().contains(inChart)) {
        hideCrosshair();
        m_bandStart = inChart.x();
        const QRectF plot = chart()->plotArea();
        m_band->setRect(QRectF(m_bandStart, plot.top(), 0, plot.height()));
        m_band->show();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_band->isVisible() && event->button() == Qt::LeftButton) {
        const QRectF band = m_band->rect();
        hideBand();
        // A click without a drag zooms nothing.
        if (band.width() >= 6)
            zoomTo(xValueAt(band.left()), xValueAt(band.right()));
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_xAxis && event->button() == Qt::LeftButton) {
        resetZoom();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void ChartView::hideBand()
{
    m_band->hide();
}
