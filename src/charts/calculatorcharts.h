#pragma once

#include <QObject>

class ChartWindow;
class gaikayokin;
class gaikokukabu;
class kokunaikabu;
class kokunaiteiki;

// Opens the chart of a calculator window: from the window's グラフ button once the window is
// watched, or from a menu entry. The calculator windows know nothing of the charts; they ask
// for one by a signal and tell when an input changes.
class CalculatorCharts : public QObject
{
    Q_OBJECT

public:
    explicit CalculatorCharts(QObject *parent = nullptr);

    // The window's グラフ button opens its chart from now on. Watching a window again changes
    // nothing.
    void watch(kokunaikabu *window);
    void watch(gaikokukabu *window);
    void watch(kokunaiteiki *window);
    void watch(gaikayokin *window);

    // Shows the chart of the window's inputs as they are now, brought to the front, and keeps
    // it following them. With an input that cannot be used the user gets the window's message
    // and no chart; nullptr then, unless the chart window was open already.
    static ChartWindow *showChart(kokunaikabu *window);
    static ChartWindow *showChart(gaikokukabu *window);
    static ChartWindow *showChart(kokunaiteiki *window);
    static ChartWindow *showChart(gaikayokin *window);

private:
    template<typename Calculator>
    void watchWindow(Calculator *window);
};
