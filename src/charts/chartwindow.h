#pragma once

#include "charts/chartdata.h"
#include "numbers/outcome.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class ChartView;
class QLabel;
class QPushButton;

// The window of a calculator's chart: the chart of the calculator's inputs as they are now,
// redrawn whenever they change, with buttons that save it as a PNG image and print it. It is a
// window of its own that belongs to its calculator window and closes with it. While an input
// cannot be used it shows the calculator's message in place of the chart.
class ChartWindow : public QWidget
{
    Q_OBJECT

public:
    // Works the chart out of the calculator's inputs as they are now.
    using Source = std::function<Outcome<ChartData>()>;

    // `fileName` is the name the save dialog proposes.
    ChartWindow(const QString &title, const QString &fileName, Source source, QWidget *calculator);
    ~ChartWindow() override;

    // Works the chart out again now: the message that stands in place of the chart, or an
    // empty text when the chart is drawn.
    QString redraw();
    // An input of the calculator changed. The chart follows once the events of the change are
    // handled, so that a whole record shown at once redraws it once. A hidden window waits for
    // the next press of the button.
    void inputsChanged();

    ChartView *view() const { return m_view; }

private:
    void savePng();
    void print();

    Source m_source;
    QString m_fileName;
    ChartView *m_view = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QTimer m_pending;
};
