// Times each chart of the calculators on its worked example: working out its points from the
// calculation functions (500 for the stock charts), and drawing them into the chart view and
// rendering the view into an image as the screen would show it. The yen deposit runs 499 months,
// so that each of its two lines has 500 points. Prints the figures in
// milliseconds; checks nothing. Then one evaluation of each calculator (benchevaluation.cpp) and
// a redraw after an input change against a bare QChartView (benchredraw.cpp), each with the
// ratio to its anchor.
#include "charts/chartview.h"
#include "charts/domesticdepositcurve.h"
#include "charts/domesticprofitcurve.h"
#include "charts/foreigndepositcurve.h"
#include "charts/foreignprofitcurve.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

void benchEvaluations();
void benchRedraws();

namespace {

constexpr int repeats = 40;

struct Figure
{
    double median = 0; // milliseconds
    double worst = 0;
};

Figure timeIt(const std::function<void()> &measured)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        measured();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void bench(const char *name, const std::function<Outcome<ChartData>()> &compute)
{
    const Outcome<ChartData> data = compute();
    if (!data) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(data.message()));
        return;
    }
    ChartView view;
    view.resize(900, 600);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);

    const Figure computing = timeIt([&] { compute(); });
    const Figure drawing = timeIt([&] {
        view.showData(*data);
        QPainter painter(&image);
        view.render(&painter);
    });
    const Figure both = timeIt([&] {
        view.showData(*compute());
        QPainter painter(&image);
        view.render(&painter);
    });
    qsizetype points = 0;
    for (const ChartSeries &series : data->series)
        points += series.points.size();
    std::printf("%-22s %6lld %12.2f %10.2f %12.2f %10.2f %12.2f %10.2f\n", name,
                static_cast<long long>(points), computing.median, computing.worst, drawing.median,
                drawing.worst, both.median, both.worst);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    DomesticStockTexts domestic;
    domestic.kaine = u"1000"_qs;
    domestic.kabusuu = u"1000"_qs;
    domestic.urine = u"1200"_qs;
    domestic.kitairieki = u"50000"_qs;
    domestic.flag1 = domestic.flag3 = domestic.flag2 = u"1"_qs;
    domestic.torihikizei = u"0.001"_qs;

    ForeignStockTexts foreign;
    foreign.tts = u"110"_qs;
    foreign.kaine = u"10.5"_qs;
    foreign.kabusuu = u"100"_qs;
    foreign.urine = u"12.25"_qs;
    foreign.ttb = u"108"_qs;
    foreign.kitairieki = u"30000"_qs;
    foreign.flag1 = foreign.flag3 = u"1"_qs;

    // "evaluations" or "redraws" runs that part alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only == u"evaluations") {
        benchEvaluations();
        return 0;
    }
    if (only == u"redraws") {
        benchRedraws();
        return 0;
    }
    std::printf("%d runs each, milliseconds (median, worst)\n", repeats);
    std::printf("%-22s %6s %12s %10s %12s %10s %12s %10s\n", "chart", "points", "compute", "worst",
                "draw", "worst", "both", "worst");
    bench("domestic stock",
          [&] { return DomesticProfitCurve::compute(domestic, RuleSet::Described); });
    bench("foreign stock",
          [&] { return ForeignProfitCurve::compute(foreign, RuleSet::Described); });
    const DomesticDeposit::Inputs teiki{u"1000000"_qs, u"0.5"_qs, u"499"_qs, u"6"_qs};
    bench("yen deposit", [&] { return DomesticDepositCurve::compute(teiki, RuleSet::Described); });
    const ForeignDeposit::Inputs yokin{u"1000000"_qs, u"125"_qs, u"4"_qs,
                                       u"12"_qs,      u"6"_qs,   u"123"_qs};
    bench("foreign deposit",
          [&] { return ForeignDepositCurve::compute(yokin, RuleSet::Described); });
    benchEvaluations();
    benchRedraws();
    return 0;
}
