/*
 * Tests ChartView and the four curve computations. One test shows a chart, then new data in the
 * same view. It checks that the plot area, x ticks, marker labels, the answers at 10 and the
 * rendered pixels equal those of a second view that was given only the new data. The other test
 * computes each chart under every RuleSet twice: first normally, then while a
 * BoxText::Reference::Scope is alive. Every point and marker of the two results must match bit for
 * bit.
 */
#include "charts/chartview.h"
#include "charts/domesticdepositcurve.h"
#include "charts/domesticprofitcurve.h"
#include "charts/foreigndepositcurve.h"
#include "charts/foreignprofitcurve.h"
#include "numbers/boxtextreference.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <bit>

// Lets ChartData and RuleSet be columns of the data-driven tests.
Q_DECLARE_METATYPE(ChartData)
Q_DECLARE_METATYPE(RuleSet)

// A chart view that shows new data of the same shape keeps its drawing and gives it the new
// points and labels: what it then shows must be what a view that never showed anything else
// shows. And every chart's points, worked out with the fast round trip of the calculators'
// texts, must be those of the reference round trip, to the bit.
class tst_ChartRedraw : public QObject
{
    Q_OBJECT

private slots:
    void redrawShowsWhatAFreshViewShows_data();
    void redrawShowsWhatAFreshViewShows();
    void pointsAsTheReference_data();
    void pointsAsTheReference();
};

namespace {

// Fixed domestic stock inputs in which only urine and kitairieki vary. An empty kitairieki gives
// the rows that take the expected-profit mark away.
DomesticStockTexts domestic(const QString &urine, const QString &kitairieki = u"50000"_qs)
{
    DomesticStockTexts texts;
    texts.kaine = u"1000"_qs;
    texts.kabusuu = u"1000"_qs;
    texts.urine = urine;
    texts.kitairieki = kitairieki;
    texts.flag1 = texts.flag3 = texts.flag2 = u"1"_qs;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

ForeignStockTexts foreign(const QString &urine)
{
    ForeignStockTexts texts;
    texts.tts = u"110"_qs;
    texts.kaine = u"10.5"_qs;
    texts.kabusuu = u"100"_qs;
    texts.urine = urine;
    texts.ttb = u"108"_qs;
    texts.kitairieki = u"30000"_qs;
    texts.flag1 = texts.flag3 = u"1"_qs;
    return texts;
}

// Inputs listed in the struct's field order; only the second text varies.
DomesticDeposit::Inputs teiki(const QString &riritsu)
{
    return {u"1000000"_qs, riritsu, u"24"_qs, u"6"_qs};
}

// Only the last text varies between rows.
ForeignDeposit::Inputs yokin(const QString &ttb)
{
    return {u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, ttb};
}

// The view laid out and drawn, as the screen shows it.
QImage drawn(ChartView &view)
{
    // Pending events are delivered first, including deferred deletions that processEvents leaves
    // queued, so both views render a settled state.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Filled white before rendering, so pixels the view leaves untouched are the same in both
    // images.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter);
    return image;
}

// Every point and mark of a chart, to the bit.
QStringList values(const ChartData &data)
{
    // Compares exact bits, not printed decimals. For example, 0.1 + 0.2 gives 3fd3333333333334
    // while 0.3 gives 3fd3333333333333, a difference that a rounded print would hide.
    const auto bits = [](double value) {
        return QString::number(std::bit_cast<quint64>(value), 16);
    };
    QStringList all;
    for (const ChartSeries &series : data.series) {
        // Each series name goes before its points, so a point that moved to another series also
        // shows as a difference.
        all << series.name;
        for (const QPointF &point : series.points)
            all << bits(point.x()) + u' ' + bits(point.y());
    }
    for (const ChartMarker &marker : data.markers)
        all << marker.caption << bits(marker.x) << bits(marker.y) << marker.detail;
    return all;
}

} // namespace

void tst_ChartRedraw::redrawShowsWhatAFreshViewShows_data()
{
    QTest::addColumn<ChartData>("first");
    QTest::addColumn<ChartData>("second");
    const RuleSet rules = RuleSet::Described;
    QTest::newRow("a new selling price moves the curve, the marks and the numbers")
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs), rules)
        << *DomesticProfitCurve::compute(domestic(u"1500"_qs), rules);
    QTest::newRow("a selling price at a loss leaves less of the profit tint")
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs), rules)
        << *DomesticProfitCurve::compute(domestic(u"700"_qs), rules);
    QTest::newRow("an expected profit taken away takes its mark away")
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs), rules)
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs, QString()), rules);
    QTest::newRow("an expected profit given adds its mark")
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs, QString()), rules)
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs), rules);
    QTest::newRow("a new selling price of a foreign stock")
        << *ForeignProfitCurve::compute(foreign(u"12.25"_qs), rules)
        << *ForeignProfitCurve::compute(foreign(u"14"_qs), rules);
    QTest::newRow("a new rate of a yen deposit")
        << *DomesticDepositCurve::compute(teiki(u"0.5"_qs), rules)
        << *DomesticDepositCurve::compute(teiki(u"3"_qs), rules);
    QTest::newRow("a new rate at maturity of a foreign deposit")
        << *ForeignDepositCurve::compute(yokin(u"123"_qs), rules)
        << *ForeignDepositCurve::compute(yokin(u"100"_qs), rules);
    QTest::newRow("another calculator's chart")
        << *DomesticProfitCurve::compute(domestic(u"1200"_qs), rules)
        << *ForeignDepositCurve::compute(yokin(u"123"_qs), rules);
}

void tst_ChartRedraw::redrawShowsWhatAFreshViewShows()
{
    QFETCH(ChartData, first);
    QFETCH(ChartData, second);
    ChartView redrawn;
    ChartView fresh;
    for (ChartView *view : {&redrawn, &fresh}) {
        view->resize(900, 600);
        view->show();
    }
    // The first data is drawn before the second is shown, so the redrawn view already holds a
    // laid-out drawing when the new data arrives.
    redrawn.showData(first);
    drawn(redrawn);
    redrawn.showData(second);
    fresh.showData(second);
    const QImage redrawnImage = drawn(redrawn);
    const QImage freshImage = drawn(fresh);

    QCOMPARE(redrawn.plotArea(), fresh.plotArea());
    QStringList redrawnTicks;
    QStringList freshTicks;
    for (const ChartView::Tick &tick : redrawn.xTicks())
        redrawnTicks << tick.text;
    for (const ChartView::Tick &tick : fresh.xTicks())
        freshTicks << tick.text;
    QCOMPARE(redrawnTicks, freshTicks);
    QStringList redrawnLabels;
    QStringList freshLabels;
    for (const ChartView::MarkerLabel &label : redrawn.markerLabels())
        redrawnLabels << label.text;
    for (const ChartView::MarkerLabel &label : fresh.markerLabels())
        freshLabels << label.text;
    QCOMPARE(redrawnLabels, freshLabels);
    // Both views are asked about the same value, 10, and their answers must agree as well as their
    // pixels.
    QCOMPARE(redrawn.readingAt(10), fresh.readingAt(10));
    QCOMPARE(redrawn.positionOf(10), fresh.positionOf(10));
    QVERIFY(redrawnImage == freshImage);
}

void tst_ChartRedraw::pointsAsTheReference_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<RuleSet>("rules");
    const char *charts[] = {"domestic stock", "foreign stock", "yen deposit", "foreign deposit"};
    // Four charts times every rule set. The chart number picks the branch of compute below.
    for (int chart = 0; chart < 4; ++chart) {
        for (const RuleSet rules : RuleSets::all()) {
            QTest::addRow("the %s chart under %s", charts[chart],
                          qPrintable(RuleSets::caption(rules)))
                << chart << rules;
        }
    }
}

void tst_ChartRedraw::pointsAsTheReference()
{
    QFETCH(int, chart);
    QFETCH(RuleSet, rules);
    // Every branch returns Outcome<ChartData>, so the lambda has a single return type.
    const auto compute = [&] {
        switch (chart) {
        case 0:
            return DomesticProfitCurve::compute(domestic(u"1234.5"_qs), rules);
        case 1:
            return ForeignProfitCurve::compute(foreign(u"12.345"_qs), rules);
        case 2:
            return DomesticDepositCurve::compute(teiki(u"0.35"_qs), rules);
        default:
            return ForeignDepositCurve::compute(yokin(u"123.45"_qs), rules);
        }
    };
    // Computed before the Scope exists, so only old is computed while the reference round trip is
    // in force.
    const Outcome<ChartData> fast = compute();
    QVERIFY(fast);
    const BoxText::Reference::Scope reference;
    const Outcome<ChartData> old = compute();
    QVERIFY(old);
    QCOMPARE(values(*fast), values(*old));
}

QTEST_MAIN(tst_ChartRedraw)
#include "tst_chartredraw.moc"
