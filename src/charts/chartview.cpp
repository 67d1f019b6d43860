/*
 * Draws a ChartData in a Qt Charts view and adds interaction: a dashed crosshair with a reading of
 * every series at the computed point nearest the pointer, marker labels kept at the plot, and
 * zooming of the x axis. The x axis zooms by wheel, by a dragged band, or back to the whole range
 * by a double click. Every zoom goes through zoomTo(), which keeps the range inside m_fullXRange,
 * renumbers the x axis and moves the marker labels. Crosshair, label box and band are graphics
 * items parented to the chart and are shown or hidden as the pointer moves. m_first is the plotted
 * series whose points positions and readings follow.
 */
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

ChartView::ChartView(QWidget *parent)
    : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("chartView"));
    setRenderHint(QPainter::Antialiasing);
    // Tracking on both the view and its viewport makes move events arrive without a button held,
    // which the crosshair needs.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    // Room at the right for the last label of the x axis and a marker's label at the edge.
    chart()->setMargins(QMargins(8, 8, 40, 8));

    QPen crosshair(QColor(0x40, 0x40, 0x40));
    crosshair.setStyle(Qt::DashLine);
    // Items parented to the chart are drawn in its coordinates and destroyed with it.
    m_vertical = new QGraphicsLineItem(chart());
    m_horizontal = new QGraphicsLineItem(chart());
    m_labelBox = new QGraphicsRectItem(chart());
    m_label = new QGraphicsSimpleTextItem(m_labelBox);
    for (QGraphicsLineItem *line : {m_vertical, m_horizontal}) {
        line->setPen(crosshair);
        // Z 100 lifts the crosshair over the series; the label box at 101 sits over the lines and
        // the band at 99 under them.
        line->setZValue(100);
    }
    m_labelBox->setBrush(QColor(0xFF, 0xFF, 0xE0, 0xF0));
    m_labelBox->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    m_labelBox->setZValue(101);
    // Hidden until the pointer is over the plot.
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
    // The tolerance lets a value such as 3.0000000001 still count as whole.
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    QString text;
    // An exact reading of a fractional currency or whole value gets two decimals; for -1234.5 on a
    // currency axis the two-decimal text of 1234.5 gets ¥ and then a leading minus, so the sign
    // stands before the yen mark.
    if (exact && !whole && (axis.pattern == Pattern::Currency || axis.pattern == Pattern::Whole)) {
        text = BoxText::formatValue(std::abs(value), Pattern::TwoDecimals);
        if (axis.pattern == Pattern::Currency)
            text.prepend(QChar(0x00A5));
        if (value < 0)
            text.prepend(QLatin1Char('-'));
    } else {
        // Tick labels and whole values keep the axis's own pattern.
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
        // Only a positive y gets +, since a negative one already carries its minus and zero takes
        // no sign.
        if (marker.amount == ChartMarker::Amount::Signed && marker.y > 0)
            text += QLatin1Char('+');
        text += axisText(m_data.y, marker.y, true);
    }
    if (!marker.detail.isEmpty())
        text += QLatin1Char('\n') + marker.detail;
    return text;
}

QList<ChartView::MarkerLabel> ChartView::markerLabels() const
{
    QList<MarkerLabel> labels;
    for (qsizetype i = 0; i < m_markerLabels.size(); ++i) {
        const QGraphicsSimpleTextItem *label = m_markerLabels.at(i);
        // Index i of m_markerLabels matches m_data.markers and m_markerPoints, so the three lists
        // must stay the same length and order; labels of hidden markers are left out.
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
    // The index is checked against the first series only; a shorter later series is skipped in the
    // loop below.
    if (!m_hasData || index < 0 || index >= m_data.series.constFirst().points.size())
        return {};
    QStringList lines;
    lines.append(m_data.xName + QStringLiteral("　")
                 + axisText(m_data.x, m_data.series.constFirst().points.at(index).x(), true));
    for (const ChartSeries &series : m_data.series) {
        if (index >= series.points.size())
            continue;
        // A secondAxis series is formatted with y2 only when the chart has one; otherwise the left
        // axis formats it.
        const ChartAxis &axis = series.secondAxis && m_data.y2 ? *m_data.y2 : m_data.y;
        lines.append(series.name + QStringLiteral("　")
                     + axisText(axis, series.points.at(index).y(), true));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ChartView::reading() const
{
    // Empty while the crosshair is hidden.
    return m_labelBox->isVisible() ? m_label->text() : QString();
}

QPoint ChartView::positionOf(qsizetype index) const
{
    // Maps a point of the first series through chart and scene coordinates to view pixels; an
    // empty QPoint when nothing is plotted or the index is out of range.
    if (!m_first || index < 0 || index >= m_data.series.constFirst().points.size())
        return {};
    const QPointF inChart
        = chart()->mapToPosition(m_data.series.constFirst().points.at(index), m_first);
    return mapFromScene(chart()->mapToScene(inChart));
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    // While a band is being dragged, only its width follows the pointer, clamped to the plot, and
    // the crosshair stays off.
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
    // Example: points at x 100 and 110 with the pointer at 104; lower_bound lands on 110, and 4 is
    // less than 6, so the index drops to the point at 100. Past the last point, the index steps
    // back onto it.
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
    // A resize moves the plot, so a shown crosshair would point at stale positions.
    hideCrosshair();
    QChartView::resizeEvent(event);
    // Labels are placed after the base view has resized the chart.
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
    // Shifting a range back inside keeps its width; the max() below cuts a range wider than the
    // whole down to it.
    if (min < fullMin) {
        max += fullMin - min;
        min = fullMin;
    }
    if (max > fullMax) {
        min -= max - fullMax;
        max = fullMax;
    }
    min = std::max(min, fullMin);
    // An empty or inverted range changes nothing, as when the whole range has zero width and
    // narrowest is 0.
    if (!(max > min))
        return;
    hideCrosshair();
    m_xRange = {min, max};
    numberAxis(m_xAxis, m_data.x, min, max);
    placeMarkerLabels();
    // Emitted on every applied zoom, a reset included.
    emit zoomChanged(isZoomed());
}

void ChartView::resetZoom()
{
    zoomTo(m_fullXRange.first, m_fullXRange.second);
}

double ChartView::xValueAt(double chartX) const
{
    const QRectF plot = chart()->plotArea();
    // Clamped so that a band dragged past the plot's edges maps to the ends of the shown range.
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
    // A left press inside the plot starts a band at the pointer's x instead of reaching the base
    // view.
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
    // A double click anywhere on the view restores the whole range once an x axis exists.
    if (m_xAxis && event->button() == Qt::LeftButton) {
        resetZoom();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void ChartView::hideBand()
{
    // Hiding the band also ends drag mode, since the move and release handlers test its
    // visibility.
    m_band->hide();
}
