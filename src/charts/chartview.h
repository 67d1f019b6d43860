#pragma once

#include "charts/chartdata.h"

#include <QChartView>
#include <QDate>

#include <utility>

class QAreaSeries;
class QCategoryAxis;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QPrinter;
class QScatterSeries;

// Draws a ChartData: its series against axes numbered in the windows' display patterns, the
// region above zero of a tinted series in profit green and below in loss red, a line and a
// labelled point at every marker, and under the pointer a crosshair with the values of every
// series at the nearest computed point.
class ChartView : public QChartView
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    // Replaces what the chart shows.
    void showData(const ChartData &data);
    // Shows no chart: an empty plot without series or axes.
    void clearData();
    bool hasData() const { return m_hasData; }
    const ChartData &data() const { return m_data; }

    // What the crosshair's label says now; empty while no crosshair is shown.
    QString reading() const;
    // The values of every series at the index-th computed point, as the crosshair shows them.
    QString readingAt(qsizetype index) const;
    // Where the index-th point of the first series lies in the view's coordinates.
    QPoint positionOf(qsizetype index) const;

    // A marker's label as drawn, with its ground, in the scene's coordinates.
    struct MarkerLabel
    {
        QString text;
        QRectF rect;
        double lineX = 0; // where the marker's dashed line runs
    };
    QList<MarkerLabel> markerLabels() const;
    // The numbers of the x axis as drawn: where each stands and what it reads.
    struct Tick
    {
        double value = 0;
        QString text;
    };
    QList<Tick> xTicks() const;
    // The area inside the axes, in the scene's coordinates.
    QRectF plotArea() const;

    // The stretch of x shown: the whole of it, or what the user zoomed in on.
    std::pair<double, double> xRange() const { return m_xRange; }
    bool isZoomed() const { return m_xAxis && m_xRange != m_fullXRange; }
    // Shows x from min to max (within the whole stretch) and numbers the axis anew.
    void zoomTo(double min, double max);
    void resetZoom();

    // The title block of a saved image or a printout: the calculator, the 銘柄名 when there is
    // one, the inputs, the rule set and the date.
    QStringList titleBlock(const QDate &date) const;
    // The chart as drawn, without the crosshair, at the view's size, under its title block.
    QImage image(const QDate &date = QDate::currentDate());
    // The title block and the chart on the printer's first page, the chart scaled to fill the
    // rest of the page.
    bool print(QPrinter *printer, const QDate &date = QDate::currentDate());

    // A number as the axis shows it, with its unit; `exact` keeps the decimals of a value the
    // pattern would round (a price of 1,036.40 yen in the reading under the pointer).
    static QString axisText(const ChartAxis &axis, double value, bool exact = false);
    // Numbers an axis from min to max at round values, never closer than the axis's smallest
    // step; an axis whose numbers stay where they are keeps its labels.
    static void numberAxis(QCategoryAxis *axis, const ChartAxis &pattern, double min, double max);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

signals:
    void zoomChanged(bool zoomed);

private:
    static double smallestStep(const ChartAxis &axis);
    QString markerText(const ChartMarker &marker) const;
    // Makes the drawing of m_data over these ranges (x, the axis at the left, at the right).
    void draw(std::pair<double, double> x, std::pair<double, double> left,
              std::pair<double, double> right);
    // Gives the drawing made for data of the same shape the points and labels of m_data.
    void redrawInPlace(std::pair<double, double> x, std::pair<double, double> left,
                       std::pair<double, double> right);
    void labelMarker(QGraphicsSimpleTextItem *label, const ChartMarker &marker);
    double xValueAt(double chartX) const;
    void hideBand();
    // Paints the title block at the top of `area`: the height it takes.
    double paintTitleBlock(QPainter *painter, const QRectF &area, const QDate &date) const;
    void paintTitled(QPainter *painter, const QRectF &area, const QDate &date);
    void removeEverything();
    void showCrosshair(qsizetype index);
    void hideCrosshair();
    void placeMarkerLabels();

    ChartData m_data;
    bool m_hasData = false;
    QLineSeries *m_first = nullptr; // the first series as drawn: maps values to positions
    // The drawing, kept for the next data of the same shape: the tint of each tinted series
    // (the profit above zero, the loss below), the zero line, each drawn series' line and each
    // marker's line across the plot.
    QList<std::pair<QAreaSeries *, QAreaSeries *>> m_tints;
    QLineSeries *m_zero = nullptr;
    QList<QLineSeries *> m_lines;
    QList<QLineSeries *> m_markerLines;

    // Each marker's point (drawn against the axes the marker is read on) and its label, drawn
    // on a ground of its own.
    QList<QScatterSeries *> m_markerPoints;
    QList<QGraphicsSimpleTextItem *> m_markerLabels;
    // The ranges of the x axis and the axis at the left, as drawn.
    std::pair<double, double> m_xRange{0, 1};
    std::pair<double, double> m_yRange{0, 1};
    std::pair<double, double> m_fullXRange{0, 1};
    QCategoryAxis *m_xAxis = nullptr;
    QCategoryAxis *m_yAxis = nullptr;
    QCategoryAxis *m_y2Axis = nullptr; // only where a series is read on the axis at the right
    // The rubber band of a zoom, while the left button drags over the plot.
    QGraphicsRectItem *m_band = nullptr;
    double m_bandStart = 0;

    QGraphicsLineItem *m_vertical = nullptr;
    QGraphicsLineItem *m_horizontal = nullptr;
    QGraphicsRectItem *m_labelBox = nullptr;
    QGraphicsSimpleTextItem *m_label = nullptr;
};
