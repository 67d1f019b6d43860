/*
 * Links each of the four calculator windows to its chart. watch() routes a window's chartRequested
 * signal to showChart(), and showChart() wraps the window's curve calculation in a source that the
 * chart window calls on every redraw. The chart window is made once as a direct child of its
 * calculator, so later requests find and reuse it. It is also connected to the calculator's
 * inputsChanged at that point. Each source sets the calculator title on the result, and for the
 * two stock windows the typed 銘柄名 as well.
 */
#include "charts/calculatorcharts.h"

#include "charts/chartwindow.h"
#include "charts/domesticdepositcurve.h"
#include "charts/domesticprofitcurve.h"
#include "charts/foreigndepositcurve.h"
#include "charts/foreignprofitcurve.h"
#include "deposits/gaikayokin.h"
#include "deposits/kokunaiteiki.h"
#include "domestic_stock/kokunaikabu.h"
#include "foreign_stock/gaikokukabu.h"
#include "widgets/dialogs.h"
#include "widgets/toplevelwindow.h"

#include <QPlainTextEdit>

namespace {

// The chart with its title block's calculator and 銘柄名, which the window holds.
Outcome<ChartData> titled(Outcome<ChartData> data, const QString &calculator,
                          const QWidget *window = nullptr)
{
    // An outcome without data is passed on as it is, with nothing set on it.
    if (!data)
        return data;
    data->calculator = calculator;
    if (window) {
        // The name box is looked up by its object name; without a window or such a box the name is
        // left as computed.
        if (const auto *name = window->findChild<QPlainTextEdit *>(QStringLiteral("meigaramei")))
            data->name = name->toPlainText().trimmed();
    }
    return data;
}

// The chart window of `calculator`, made on first use; it belongs to the calculator and
// follows its inputs.
template<typename Calculator>
ChartWindow *present(Calculator *calculator, const QString &title, const QString &fileName,
                     ChartWindow::Source source)
{
    // Only a direct child counts, so this finds the chart window made below on an earlier call.
    auto *chart
        = calculator->template findChild<ChartWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!chart) {
        chart = new ChartWindow(title, fileName, std::move(source), calculator);
        placeBeside(chart, calculator);
        // Connected only when the chart window is made, so repeated requests add no duplicate
        // connection.
        QObject::connect(calculator, &Calculator::inputsChanged, chart,
                         &ChartWindow::inputsChanged);
    }
    // A non-empty message means the inputs cannot be charted. A chart already open stays shown. A
    // newly made one stays hidden and nullptr is returned.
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
    // Dropping any earlier connection first means watching twice still opens the chart once per
    // request.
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
    const QString title = QStringLiteral("国内株 - 損益グラフ");
    // The source keeps the window pointer; the chart window is the calculator's child and goes
    // with it, so the source is not called after the window is gone.
    return present(window, title, QStringLiteral("kokunaikabu.png"), [window, title] {
        return titled(DomesticProfitCurve::compute(window->texts(), window->rules()), title,
                      window);
    });
}

ChartWindow *CalculatorCharts::showChart(gaikokukabu *window)
{
    const QString title = QStringLiteral("外国株 - 損益グラフ");
    return present(window, title, QStringLiteral("gaikokukabu.png"), [window, title] {
        return titled(ForeignProfitCurve::compute(window->texts(), window->rules()), title, window);
    });
}

ChartWindow *CalculatorCharts::showChart(kokunaiteiki *window)
{
    const QString title = QStringLiteral("国内定期預金 - 元利合計の推移");
    return present(window, title, QStringLiteral("kokunaiteiki.png"), [window, title] {
        // The deposit calculators pass no window, so their charts carry no 銘柄名.
        return titled(DomesticDepositCurve::compute(window->inputs(), window->rules()), title);
    });
}

ChartWindow *CalculatorCharts::showChart(gaikayokin *window)
{
    const QString title = QStringLiteral("外貨預金 - 満期時TTBと損益");
    return present(window, title, QStringLiteral("gaikayokin.png"), [window, title] {
        return titled(ForeignDepositCurve::compute(window->inputs(), window->rules()), title);
    });
}
