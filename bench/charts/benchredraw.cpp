// A chart redraw after an input change, against a bare QChartView given the same number of new
// points. The redraw is the chart window's: the calculator's texts change (a selling price, a
// rate, a rate at maturity), the window works the chart out again from them and shows it, and
// the events of the change are handled, in which the view lays itself out and paints (on the
// offscreen platform, into the window's backing store). The anchor is a QChartView of the same
// size with one QLineSeries and two value axes, its points replaced by QXYSeries::replace with
// as many new points as the chart's series hold and its axes set to them, its events handled
// the same way. Both alternate between two sets of points, so that every redraw shows
// something new; the paints are counted to show that each redraw painted once.
//
// The redraw is also timed with its texts' round trip taken the old way (BoxText::Reference);
// "compute" and "show" split it into working the chart out and showing worked-out data.
#include "benchrounds.h"

#include "charts/chartview.h"
#include "charts/chartwindow.h"
#include "charts/domesticdepositcurve.h"
#include "charts/domesticprofitcurve.h"
#include "charts/foreigndepositcurve.h"
#include "charts/foreignprofitcurve.h"
#include "numbers/boxtextreference.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>
#include <cstdio>

namespace {

int repeats()
{
    const int asked = qEnvironmentVariableIntValue("BENCH_REPEATS");
    return asked > 0 ? asked : 8;
}

// Handles the events of a change as the event loop would: the view lays itself out and
// paints, and what the chart let go of is deleted (QtCharts deletes a removed series' drawing
// later, which only the event loop does by itself).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the paints of a view.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The bare chart: one line and its two axes.
class Anchor
{
public:
    Anchor(qsizetype points, QSize size)
    {
        for (int set = 0; set < 2; ++set) {
            for (qsizetype i = 0; i < points; ++i) {
                const double x = double(i);
                m_points[set].append({x, std::sin(x / 40 + set) * 1000 + x * (set + 1)});
            }
        }
        m_series = new QLineSeries;
        m_view.chart()->addSeries(m_series);
        m_view.viewport()->installEventFilter(&counter);
        m_view.chart()->addAxis(m_x, Qt::AlignBottom);
        m_view.chart()->addAxis(m_y, Qt::AlignLeft);
        m_series->attachAxis(m_x);
        m_series->attachAxis(m_y);
        m_view.resize(size);
        m_view.show();
        settle();
    }

    void redraw()
    {
        const QList<QPointF> &points = m_points[m_set];
        m_set = 1 - m_set;
        m_series->replace(points);
        double low = points.constFirst().y();
        double high = low;
        for (const QPointF &point : points) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
        m_x->setRange(points.constFirst().x(), points.constLast().x());
        m_y->setRange(low, high);
        settle();
    }

    PaintCounter counter;

private:
    QChartView m_view;
    QLineSeries *m_series = nullptr;
    QValueAxis *m_x = new QValueAxis;
    QValueAxis *m_y = new QValueAxis;
    QList<QPointF> m_points[2];
    int m_set = 0;
};

// The program's chart window over texts that a change flips between two values.
template<typename Texts>
class Program
{
public:
    using Compute = std::function<Outcome<ChartData>(const Texts &)>;

    Program(Texts start, QString Texts::*input, const QString &other, Compute compute)
        : m_texts(std::move(start))
        , m_input(input)
        , m_values{m_texts.*input, other}
        , m_compute(std::move(compute))
        , m_window(
              QStringLiteral("bench"), QStringLiteral("bench.png"),
              [this] { return m_compute(m_texts); }, nullptr)
    {
        m_window.view()->viewport()->installEventFilter(&counter);
        m_window.resize(900, 600);
        m_window.show();
        m_window.redraw();
        settle();
        for (int which = 0; which < 2; ++which)
            m_data[which] = *m_compute(texts(which));
    }

    qsizetype points() const
    {
        qsizetype count = 0;
        for (const ChartSeries &series : m_window.view()->data().series)
            count += series.points.size();
        return count;
    }
    QSize viewSize() const { return m_window.view()->size(); }

    // An input changes; the window follows it.
    void redraw()
    {
        m_which = 1 - m_which;
        m_texts = texts(m_which);
        m_window.redraw();
        settle();
    }
    // Working the chart out alone.
    void compute()
    {
        m_which = 1 - m_which;
        m_data[m_which] = *m_compute(texts(m_which));
    }
    // Showing worked-out data alone.
    void show()
    {
        m_which = 1 - m_which;
        m_window.view()->showData(m_data[m_which]);
        settle();
    }

    PaintCounter counter;

private:
    Texts texts(int which) const
    {
        Texts changed = m_texts;
        changed.*m_input = m_values[which];
        return changed;
    }

    Texts m_texts;
    QString Texts::*m_input;
    QString m_values[2];
    Compute m_compute;
    ChartWindow m_window;
    int m_which = 0;
    ChartData m_data[2];
};

template<typename Texts>
void benchRedraw(const char *name, Program<Texts> &program)
{
    Anchor anchor(program.points(), program.viewSize());
    const int runs = repeats();
    // The paints of the timed redraws alone.
    int anchorPaints = -anchor.counter.paints;
    int programPaints = -program.counter.paints;
    const std::vector<double> anchorAndRedraw
        = BenchRounds::interleaved(runs, {[&] { anchor.redraw(); },
                                          [&] {
                                              program.redraw();
                                          }});
    anchorPaints += anchor.counter.paints;
    programPaints += program.counter.paints;
    const std::vector<double> parts
        = BenchRounds::interleaved(runs, {[&] {
                                              const BoxText::Reference::Scope reference;
                                              program.redraw();
                                          },
                                          [&] { program.compute(); },
                                          [&] {
                                              program.show();
                                          }});
    const double timed = double(BenchRounds::rounds * runs);
    std::printf("%-16s %6lld %8.2f %8.2f %7.1f %9.2f %7.1f %8.2f %8.2f %7.1f %7.1f\n", name,
                static_cast<long long>(program.points()), anchorAndRedraw[0], anchorAndRedraw[1],
                anchorAndRedraw[1] / anchorAndRedraw[0], parts[0], parts[0] / anchorAndRedraw[0],
                parts[1], parts[2], anchorPaints / timed, programPaints / timed);
}

} // namespace

void benchRedraws()
{
    std::printf("\nRedraw after an input change, milliseconds of this thread's time (median of "
                "%d interleaved rounds of %d)\n",
                BenchRounds::rounds, repeats());
    std::printf("%-16s %6s %8s %8s %7s %9s %7s %8s %8s %7s %7s\n", "chart", "points", "anchor",
                "redraw", "ratio", "old trip", "ratio", "compute", "show", "paints", "paints");

    DomesticStockTexts domestic;
    domestic.kaine = u"1000"_qs;
    domestic.kabusuu = u"1000"_qs;
    domestic.urine = u"1200"_qs;
    domestic.kitairieki = u"50000"_qs;
    domestic.flag1 = domestic.flag3 = domestic.flag2 = u"1"_qs;
    domestic.torihikizei = u"0.001"_qs;
    {
        Program<DomesticStockTexts> program(
            domestic, &DomesticStockTexts::urine, u"1210"_qs, [](const DomesticStockTexts &texts) {
                return DomesticProfitCurve::compute(texts, RuleSet::Described);
            });
        benchRedraw("domestic stock", program);
    }

    ForeignStockTexts foreign;
    foreign.tts = u"110"_qs;
    foreign.kaine = u"10.5"_qs;
    foreign.kabusuu = u"100"_qs;
    foreign.urine = u"12.25"_qs;
    foreign.ttb = u"108"_qs;
    foreign.kitairieki = u"30000"_qs;
    foreign.flag1 = foreign.flag3 = u"1"_qs;
    {
        Program<ForeignStockTexts> program(
            foreign, &ForeignStockTexts::urine, u"12.5"_qs, [](const ForeignStockTexts &texts) {
                return ForeignProfitCurve::compute(texts, RuleSet::Described);
            });
        benchRedraw("foreign stock", program);
    }

    {
        Program<DomesticDeposit::Inputs> program(
            {u"1000000"_qs, u"0.5"_qs, u"499"_qs, u"6"_qs}, &DomesticDeposit::Inputs::riritsu,
            u"0.6"_qs, [](const DomesticDeposit::Inputs &inputs) {
                return DomesticDepositCurve::compute(inputs, RuleSet::Described);
            });
        benchRedraw("yen deposit", program);
    }

    {
        Program<ForeignDeposit::Inputs> program(
            {u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs},
            &ForeignDeposit::Inputs::ttb, u"124"_qs, [](const ForeignDeposit::Inputs &inputs) {
                return ForeignDepositCurve::compute(inputs, RuleSet::Described);
            });
        benchRedraw("foreign deposit", program);
    }
}
