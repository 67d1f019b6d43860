#pragma once

#include "charts/chartdata.h"

#include <QChartView>

#include <utility>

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
    // The area inside the axes, in the scene's coordinates.
    QRectF plotArea() const;

    // The chart as drawn, without the crosshair, at the view's size.
    QImage image();
    // The chart on the printer's first page, as large as the page allows.
    bool print(QPrinter *printer);

    // A number as the axis shows it, with its unit; `exact` keeps the decimals of a value the
    // pattern would round (a price of 1,036.40 yen in the reading under the pointer).
    static QString axisText(const ChartAxis &axis, double value, bool exact = false);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void removeEverything();
    void showCrosshair(qsizetype index);
    void hideCrosshair();
    void placeMarkerLabels();

    ChartData m_data;
    bool m_hasData = false;
    QLineSeries *m_first = nullptr; // the first series as drawn: maps values to positions

    // Each marker's point (drawn against the axes the marker is read on) and its label, drawn
    // on a ground of its own.
    QList<QScatterSeries *> m_markerPoints;
    QList<QGraphicsSimpleTextItem *> m_markerLabels;
    // The ranges of the x axis and the axis at the left, as drawn.
    std::pair<double, double> m_xRange{0, 1};
    std::pair<double, double> m_yRange{0, 1};

    QGraphicsLineItem *m_vertical = nullptr;
    QGraphicsLineItem *m_horizontal = nullptr;
    QGraphicsRectItem *m_labelBox = nullptr;
    QGraphicsSimpleTextItem *m_label = nullptr;
};
