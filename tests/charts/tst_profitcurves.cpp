/*
 * Checks the profit charts built by DomesticProfitCurve and ForeignProfitCurve against the
 * profit-and-loss calculations and price searches they must agree with. Helper functions fill a
 * stock's input texts and wrap a calculation into a function from selling-price text to the profit
 * the button shows. The data-driven curve test compares every chart point and marker with that
 * function, checks the marker prices, and checks where the line first rises above zero. The other
 * tests check that bad input yields the message and no chart, that an unusable expected profit
 * drops only the target marker, and that the second series reads profit over buying cost.
 */
#include "charts/domesticprofitcurve.h"
#include "charts/foreignprofitcurve.h"
#include "domestic_stock/domesticpricesearch.h"
#include "domestic_stock/domesticprofitandloss.h"
#include "foreign_stock/foreignpricesearch.h"
#include "foreign_stock/foreignprofitandloss.h"
#include "numbers/boxtext.h"
#include "stock/foundprice.h"

#include <QTest>

#include <functional>

namespace {

using Profit = std::function<double(const QString &price)>;

// Fills the domestic input boxes with flag1 and flag3 fixed at "1", flag2 defaulting to "1" and a
// transaction tax of "0.001"; the expected profit stays empty unless given, and the rows below
// only list a target marker when it is set.
DomesticStockTexts domestic(const QString &kaine, const QString &kabusuu, const QString &urine,
                            const QString &kitairieki = {}, const QString &flag2 = u"1"_qs)
{
    DomesticStockTexts texts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.kitairieki = kitairieki;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    texts.flag2 = flag2;
    texts.torihikizei = u"0.001"_qs;
    return texts;
}

// Foreign counterpart: sets the rates, prices, share count and the same flag1 and flag3, leaving
// every other member at its default.
ForeignStockTexts foreign(const QString &tts, const QString &kaine, const QString &kabusuu,
                          const QString &urine, const QString &ttb, const QString &kitairieki = {})
{
    ForeignStockTexts texts;
    texts.tts = tts;
    texts.kaine = kaine;
    texts.kabusuu = kabusuu;
    texts.urine = urine;
    texts.ttb = ttb;
    texts.kitairieki = kitairieki;
    texts.flag1 = u"1"_qs;
    texts.flag3 = u"1"_qs;
    return texts;
}

// The profit the window's profit-and-loss button shows for a selling price.
Profit domesticButton(DomesticStockTexts texts, RuleSet rules = RuleSet::Described)
{
    // The lambda owns a copy of the texts and is mutable, so each call overwrites only the selling
    // price in its own copy while the other inputs stay as given; a missing calculation aborts the
    // run rather than yielding a profit to compare.
    return [texts, rules](const QString &price) mutable {
        texts.urine = price;
        const auto calculation = DomesticProfitAndLoss::calculate(texts, rules);
        if (!calculation)
            qFatal("no calculation for %s", qPrintable(price));
        // The profit is read back from the displayed soneki text, so the chart must match the
        // button's rounding, not an unrounded figure.
        return *BoxText::readDouble(calculation->texts.soneki);
    };
}

// Same wrapper for the foreign calculation, with the selling price in the currency.
Profit foreignButton(ForeignStockTexts texts, RuleSet rules = RuleSet::Described)
{
    return [texts, rules](const QString &price) mutable {
        texts.urine = price;
        const auto calculation = ForeignProfitAndLoss::calculate(texts, rules);
        if (!calculation)
            qFatal("no calculation for %s", qPrintable(price));
        return *BoxText::readDouble(calculation->texts.soneki);
    };
}

// One marker the chart must carry, in the order the chart lists its markers.
struct ExpectedMarker
{
    QString caption;
    double price;
};

} // namespace

// These declarations let the types travel through QTest data columns.
Q_DECLARE_METATYPE(ChartData)
Q_DECLARE_METATYPE(Profit)
Q_DECLARE_METATYPE(QList<ExpectedMarker>)

class tst_ProfitCurves : public QObject
{
    Q_OBJECT

private slots:
    void curve_data();
    void curve();
    void badInputGivesTheMessageAndNoChart_data();
    void badInputGivesTheMessageAndNoChart();
    void unusableExpectedProfitOnlyLeavesOutTheTarget_data();
    void unusableExpectedProfitOnlyLeavesOutTheTarget();
    void profitRateReadsOverTheBuyingCost();
};

void tst_ProfitCurves::curve_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<Profit>("profit");
    QTest::addColumn<QList<ExpectedMarker>>("markers");
    QTest::addColumn<double>("unit"); // the searches' price step: a yen, or a cent

    const QString breakEven = FoundPrice::breakEvenCaption;
    const QString target = FoundPrice::targetCaption;
    const RuleSet described = RuleSet::Described;
    const RuleSet current = RuleSet::Current;
    // A failed compute stops the run with its message, since the row could not be filled; the
    // price unit comes from the row name alone, 1 yen for names starting "domestic" and 0.01 for
    // all others, so new rows must keep that prefix.
    auto row = [](const char *name, const Outcome<ChartData> &data, const Profit &profit,
                  const QList<ExpectedMarker> &markers) {
        if (!data)
            qFatal("%s: %s", name, qPrintable(data.message()));
        const double unit = QByteArray(name).startsWith("domestic") ? 1.0 : 0.01;
        QTest::newRow(name) << *data << profit << markers << unit;
    };

    // The break-even and target prices are those the window's searches find for these inputs.
    const auto worked = domestic(u"1,000"_qs, u"1,000"_qs, u"¥1,200"_qs);
    // 1,000 shares bought at 1,000 yen and sold at ¥1,200, written with separators and a yen sign
    // to show the chart reads the texts as the window formats them.
    row("domestic: the worked example, prices as the window shows them",
        DomesticProfitCurve::compute(worked, described), domesticButton(worked),
        {{u"買値"_qs, 1000}, {u"売値"_qs, 1200}, {breakEven, 1037}});
    const auto small = domestic(u"100"_qs, u"2000"_qs, u"120"_qs);
    row("domestic: a break-even search that settles on 104",
        DomesticProfitCurve::compute(small, described), domesticButton(small),
        {{u"買値"_qs, 100}, {u"売値"_qs, 120}, {breakEven, 104}});
    const auto lifted = domestic(u"2500"_qs, u"2000"_qs, u"2400"_qs);
    row("domestic: a break-even search lifted by one yen in its last trial",
        DomesticProfitCurve::compute(lifted, described), domesticButton(lifted),
        {{u"買値"_qs, 2500}, {u"売値"_qs, 2400}, {breakEven, 2581}});
    const auto aimed = domestic(u"3000"_qs, u"2000"_qs, u"3050"_qs, u"50000"_qs);
    row("domestic: an expected profit adds the target price",
        DomesticProfitCurve::compute(aimed, described), domesticButton(aimed),
        {{u"買値"_qs, 3000}, {u"売値"_qs, 3050}, {breakEven, 3094}, {target, 3119}});
    const auto declared = domestic(u"1000"_qs, u"1000"_qs, u"1200"_qs, {}, u"2"_qs);
    row("domestic: capital gains declared separately",
        DomesticProfitCurve::compute(declared, described), domesticButton(declared),
        {{u"買値"_qs, 1000}, {u"売値"_qs, 1200}, {breakEven, 1026}});
    // Under today's rules the break-even price is not written out but taken from
    // DomesticPriceSearch::breakEven, so the chart is held to agree with the search.
    row("domestic: the worked example under today's rules",
        DomesticProfitCurve::compute(worked, current), domesticButton(worked, current),
        {{u"買値"_qs, 1000},
         {u"売値"_qs, 1200},
         {breakEven,
          *BoxText::readDouble(DomesticPriceSearch::breakEven(worked, current)->texts.urine)}});

    // 100 shares at 10.5 bought at a TTS of 110 and sold at 12.25 at a TTB of 108; the prices are
    // in the currency, so the break-even 10.86 lies on the cent grid.
    const auto example = foreign(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs);
    row("foreign: the worked example", ForeignProfitCurve::compute(example, described),
        foreignButton(example), {{u"買値"_qs, 10.5}, {u"売値"_qs, 12.25}, {breakEven, 10.86}});
    const auto even = foreign(u"100"_qs, u"10"_qs, u"100"_qs, u"12"_qs, u"100"_qs);
    row("foreign: a break-even search that ends on a profit of exactly 0",
        ForeignProfitCurve::compute(even, described), foreignButton(even),
        {{u"買値"_qs, 10}, {u"売値"_qs, 12}, {breakEven, 10.16}});
    const auto goal
        = foreign(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs, u"30000"_qs);
    row("foreign: an expected profit adds the target price",
        ForeignProfitCurve::compute(goal, described), foreignButton(goal),
        {{u"買値"_qs, 10.5}, {u"売値"_qs, 12.25}, {breakEven, 10.86}, {target, 13.64}});
    // Reuses the inputs with an expected profit; both found prices come from ForeignPriceSearch
    // under the NISA rules.
    row("foreign: the worked example under today's rules in NISA",
        ForeignProfitCurve::compute(goal, RuleSet::CurrentNisa),
        foreignButton(goal, RuleSet::CurrentNisa),
        {{u"買値"_qs, 10.5},
         {u"売値"_qs, 12.25},
         {breakEven, *BoxText::readDouble(
                         ForeignPriceSearch::breakEven(goal, RuleSet::CurrentNisa)->texts.urine)},
         {target, *BoxText::readDouble(
                      ForeignPriceSearch::targetPrice(goal, RuleSet::CurrentNisa)->texts.urine)}});
}

void tst_ProfitCurves::curve()
{
    QFETCH(ChartData, data);
    QFETCH(Profit, profit);
    QFETCH(QList<ExpectedMarker>, markers);
    QFETCH(double, unit);

    // The profit line, and the profit rate read under the pointer.
    QCOMPARE(data.series.size(), 2);
    // The first series is the profit line of 500 points, tinted; the second is the rate series.
    const QList<QPointF> points = data.series.constFirst().points;
    QCOMPARE(points.size(), 500);
    QVERIFY(data.series.constFirst().tinted);

    // Every point is what the profit-and-loss button shows for its price.
    for (const QPointF &point : points)
        QCOMPARE(point.y(), profit(BoxText::numberToText(point.x())));

    // The markers sit at the prices given and found, on the curve, and the range holds them
    // with room to spare.
    QCOMPARE(data.markers.size(), markers.size());
    // The chart step is taken from the first two points, which assumes evenly spaced prices.
    const double step = points.at(1).x() - points.at(0).x();
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const ChartMarker &marker = data.markers.at(i);
        QCOMPARE(marker.caption, markers.at(i).caption);
        QCOMPARE(marker.x, markers.at(i).price);
        QCOMPARE(marker.y, profit(BoxText::numberToText(marker.x)));
        // Strict inequalities demand more than one step of curve on each side of every marker, so
        // no marker sits on the range's edge.
        QVERIFY(points.constFirst().x() < marker.x - step);
        QVERIFY(points.constLast().x() > marker.x + step);
    }

    // The curve turns from loss to profit within one price step of the break-even price: a
    // step of the chart, or of the search where its prices lie further apart.
    qsizetype turn = 1;
    // Scans for the first pair of points going from at most zero to above zero; if none exists,
    // turn ends at the size and the next check fails.
    while (turn < points.size() && !(points.at(turn - 1).y() <= 0 && points.at(turn).y() > 0))
        ++turn;
    QVERIFY(turn < points.size());
    // Every row lists the break-even marker third, after the buying and selling prices.
    const double breakEven = data.markers.at(2).x;
    // The tolerance is the larger of the chart step and the search unit: with a chart step under
    // one yen, a domestic curve may still turn up to one yen from the marker; 1e-9 absorbs
    // floating-point error.
    QVERIFY2(std::abs(points.at(turn).x() - breakEven) <= std::max(step, unit) + 1e-9,
             qPrintable(u"turns at %1, break-even %2"_qs.arg(points.at(turn).x()).arg(breakEven)));
}

void tst_ProfitCurves::badInputGivesTheMessageAndNoChart_data()
{
    QTest::addColumn<QString>("domesticMessage");
    QTest::addColumn<QString>("foreignMessage");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    // An empty box gives the message listing every required box, which differs because the foreign
    // form also asks for TTS and TTB.
    QTest::newRow("an empty buying price")
        << u"買値、株数、売値を入力してください。"_qs
        << u"買値、株数、売値、TTS、TTBを入力してください。"_qs << u"kaine"_qs << QString();
    QTest::newRow("a buying price that is not a number")
        << u"買値を数値で入力してください。"_qs << u"買値を数値で入力してください。"_qs
        << u"kaine"_qs << u"abc"_qs;
    QTest::newRow("a selling price that is not a number")
        << u"売値を数値で入力してください。"_qs << u"売値を数値で入力してください。"_qs
        << u"urine"_qs << u"1,2,x"_qs;
    QTest::newRow("no shares to sell")
        << u"株数に0より大きい数値を入力してください。"_qs
        << u"株数に0より大きい数値を入力してください。"_qs << u"kabusuu"_qs << u"0"_qs;
}

void tst_ProfitCurves::badInputGivesTheMessageAndNoChart()
{
    QFETCH(QString, domesticMessage);
    QFETCH(QString, foreignMessage);
    QFETCH(QString, box);
    QFETCH(QString, text);

    DomesticStockTexts domesticTexts = domestic(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    ForeignStockTexts foreignTexts
        = foreign(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs);
    // Maps each box name to the same member in both structs, so one row edits the domestic and
    // foreign inputs alike.
    const QHash<QString, std::pair<QString DomesticStockTexts::*, QString ForeignStockTexts::*>>
        members{
            {u"kaine"_qs, {&DomesticStockTexts::kaine, &ForeignStockTexts::kaine}},
            {u"kabusuu"_qs, {&DomesticStockTexts::kabusuu, &ForeignStockTexts::kabusuu}},
            {u"urine"_qs, {&DomesticStockTexts::urine, &ForeignStockTexts::urine}},
            {u"kitairieki"_qs, {&DomesticStockTexts::kitairieki, &ForeignStockTexts::kitairieki}},
        };
    // Member-pointer access writes the row's text into the named box of each copy.
    domesticTexts.*members.value(box).first = text;
    foreignTexts.*members.value(box).second = text;

    // A rejected input comes back as an outcome that tests false and carries the message.
    const auto domesticChart = DomesticProfitCurve::compute(domesticTexts, RuleSet::Described);
    QVERIFY(!domesticChart);
    QCOMPARE(domesticChart.message(), domesticMessage);
    const auto foreignChart = ForeignProfitCurve::compute(foreignTexts, RuleSet::Described);
    QVERIFY(!foreignChart);
    QCOMPARE(foreignChart.message(), foreignMessage);
}

void tst_ProfitCurves::unusableExpectedProfitOnlyLeavesOutTheTarget_data()
{
    QTest::addColumn<QString>("kitairieki");
    // Two ways an expected profit is unusable: under 1,000 yen, or not a number.
    QTest::newRow("an expected profit below 1,000 yen") << u"999"_qs;
    QTest::newRow("an expected profit that is not a number") << u"たくさん"_qs;
}

void tst_ProfitCurves::unusableExpectedProfitOnlyLeavesOutTheTarget()
{
    QFETCH(QString, kitairieki);
    const auto captions = [](const ChartData &data) {
        QStringList list;
        for (const ChartMarker &marker : data.markers)
            list.append(marker.caption);
        return list;
    };
    // The chart must still hold the other three markers in this order, with only the target
    // missing.
    const QStringList withoutTarget{u"買値"_qs, u"売値"_qs, FoundPrice::breakEvenCaption};

    const auto domesticChart = DomesticProfitCurve::compute(
        domestic(u"1000"_qs, u"1000"_qs, u"1200"_qs, kitairieki), RuleSet::Described);
    QVERIFY2(domesticChart, qPrintable(domesticChart.message()));
    QCOMPARE(captions(*domesticChart), withoutTarget);
    // The full 500-point line is still drawn when the expected profit is dropped.
    QCOMPARE(domesticChart->series.constFirst().points.size(), 500);

    const auto foreignChart = ForeignProfitCurve::compute(
        foreign(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs, kitairieki),
        RuleSet::Described);
    QVERIFY2(foreignChart, qPrintable(foreignChart.message()));
    QCOMPARE(captions(*foreignChart), withoutTarget);
}

void tst_ProfitCurves::profitRateReadsOverTheBuyingCost()
{
    // 1,000 shares bought at 1,000 yen: the buying amount of 1,000,000 yen with its
    // commission and the commission's consumption tax, under the rules of the program's time.
    const DomesticStockTexts texts = domestic(u"1000"_qs, u"1000"_qs, u"1200"_qs);
    const auto chart = DomesticProfitCurve::compute(texts, RuleSet::Described);
    QVERIFY2(chart, qPrintable(chart.message()));
    QCOMPARE(chart->series.size(), 2);
    // The rate series lies on the second axis and is not drawn, so it exists only for reading
    // under the pointer.
    const ChartSeries &profit = chart->series.at(0);
    const ChartSeries &rate = chart->series.at(1);
    QCOMPARE(rate.name, u"損益率"_qs);
    QVERIFY(rate.secondAxis && !rate.drawn);
    QVERIFY(chart->y2 && chart->y2Scale);
    QCOMPARE(chart->y2->unit, u"%"_qs);

    const auto calculation = DomesticProfitAndLoss::calculate(texts, RuleSet::Described);
    QVERIFY(calculation);
    // The buying side's share of the commissions and of their consumption tax.
    const double buyingCommission = double(calculation->buying.commission);
    // The consumption tax is split in proportion to the commissions: shouhizei times the buying
    // commission over yaku is the buying side's part.
    const double cost = 1'000'000 + buyingCommission
                        + *BoxText::readDouble(calculation->texts.shouhizei) * buyingCommission
                              / *BoxText::readDouble(calculation->texts.yaku);
    // A sanity bound: commission and tax together add something, but under 20,000 yen.
    QVERIFY(cost > 1'000'000 && cost < 1'020'000);
    // Sampling every 50th point checks 10 of the 500.
    for (qsizetype i = 0; i < profit.points.size(); i += 50) {
        QCOMPARE(rate.points.at(i).x(), profit.points.at(i).x());
        // The rate is profit over cost in percent: a profit of 10,000 over a cost of 1,000,000
        // would read 1 %.
        QCOMPARE(rate.points.at(i).y(), profit.points.at(i).y() / cost * 100);
    }
    // y2Scale is the factor from the profit axis to the rate axis, 100 over the cost.
    QCOMPARE(*chart->y2Scale, 100 / cost);

    // Abroad: the buying amount and its commission in the currency, at TTS.
    const auto abroad = ForeignProfitCurve::compute(
        foreign(u"110"_qs, u"10.5"_qs, u"100"_qs, u"12.25"_qs, u"108"_qs), RuleSet::Described);
    QVERIFY(abroad);
    // Inverting the scale recovers the cost in yen, which must exceed the bare 10.5 × 100 × 110 =
    // 115,500 yen because the commission is added.
    const double foreignCost = 100.0 / *abroad->y2Scale;
    QVERIFY(foreignCost > 1050 * 110);
}

QTEST_GUILESS_MAIN(tst_ProfitCurves)
#include "tst_profitcurves.moc"
