#include "calculatorcharts.h"

#include "chartwindow.h"
#include "dialogs.h"
#include "domesticdepositcurve.h"
#include "domesticprofitcurve.h"
#include "foreigndepositcurve.h"
#include "foreignprofitcurve.h"
#include "gaikayokin.h"
#include "gaikokukabu.h"
#include "kokunaikabu.h"
#include "kokunaiteiki.h"
#include "toplevelwindow.h"

namespace {

// The chart window of `calculator`, made on first use; it belongs to the calculator and
// follows its inputs.
template<typename Calculator>
ChartWindow *present(Calculator *calculator, const QString &title, const QString &fileName,
                     ChartWindow::Source source)
{
    auto *chart
        = calculator->template findChild<ChartWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!chart) {
        chart = new ChartWindow(title, fileName, std::move(source), calculator);
        placeBeside(chart, calculator);
        QObject::connect(calculator, &Calculator::inputsChanged, chart,
                         &ChartWindow::inputsChanged);
    }
    const QString message = chart->redraw();
    if (!message.isEmpty()) {
        showMessage(calculator, message);
        if (!chart->isVisible())
            return nullptr;
    }
    chart->show();
    chart->raise();
    chart->activateWindow();
    return chart;
}

} // namespace

CalculatorCharts::CalculatorCharts(QObject *parent)
    : QObject(parent)
{}

template<typename Calculator>
void CalculatorCharts::watchWindow(Calculator *window)
{
    disconnect(window, &Calculator::chartRequested, this, nullptr);
    connect(window, &Calculator::chartRequested, this, [window] { showChart(window); });
}

void CalculatorCharts::watch(kokunaikabu *window)
{
    watchWindow(window);
}

void CalculatorCharts::watch(gaikokukabu *window)
{
    watchWindow(window);
}

void CalculatorCharts::watch(kokunaiteiki *window)
{
    watchWindow(window);
}

void CalculatorCharts::watch(gaikayokin *window)
{
    watchWindow(window);
}

ChartWindow *CalculatorCharts::showChart(kokunaikabu *window)
{
    return present(
        window, QStringLiteral("国内株 - 損益グラフ"), QStringLiteral("kokunaikabu.png"),
        [window] { return DomesticProfitCurve::compute(window->texts(), window->rules()); });
}

ChartWindow *CalculatorCharts::showChart(gaikokukabu *window)
{
    return present(
        window, QStringLiteral("外国株 - 損益グラフ"), QStringLiteral("gaikokukabu.png"),
        [window] { return ForeignProfitCurve::compute(window->texts(), window->rules()); });
}

ChartWindow *CalculatorCharts::showChart(kokunaiteiki *window)
{
    return present(
        window, QStringLiteral("国内定期預金 - 元利合計の推移"), QStringLiteral("kokunaiteiki.png"),
        [window] { return DomesticDepositCurve::compute(window->inputs(), window->rules()); });
}

ChartWindow *CalculatorCharts::showChart(gaikayokin *window)
{
    return present(
        window, QStringLiteral("外貨預金 - 満期時TTBと損益"), QStringLiteral("gaikayokin.png"),
        [window] { return ForeignDepositCurve::compute(window->inputs(), window->rules()); });
}
