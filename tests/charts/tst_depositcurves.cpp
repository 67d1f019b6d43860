/*
 * Checks the chart data that DomesticDepositCurve and ForeignDepositCurve compute with no window
 * involved. The expected figures come from the deposit windows' own computations: domesticBalance
 * and foreignAt run DomesticDeposit::compute and ForeignDeposit::compute for one period or one TTB
 * rate, and read the results back the way the window shows them. Every point of each series must
 * equal those figures exactly. The markers must sit at maturity, at the rates entered and at the
 * break-even TTB. Bad inputs must give no chart and the same message as the window, and a table of
 * member pointers applies each bad text to the matching box of both input kinds.
 */
#include "charts/domesticdepositcurve.h"
#include "charts/foreigndepositcurve.h"
#include "numbers/boxtext.h"

#include <QTest>

namespace {

double shown(const QString &text)
{
    // Reads a box text back as a number. The dereference requires the text to parse.
    return *BoxText::readDouble(text);
}

// What the yen deposit window shows as principal plus interest after withholding for a
// deposit of `months` months.
double domesticBalance(DomesticDeposit::Inputs inputs, double months, const QString &compounding,
                       RuleSet rules = RuleSet::Described)
{
    // The period and the compounding replace the window's boxes, so one set of Inputs can be
    // computed for any month.
    inputs.yonyukikan = BoxText::numberToText(months);
    inputs.fukurikikan = compounding;
    const auto outcome = DomesticDeposit::compute(inputs, rules);
    // qFatal stops the run, since a failed computation leaves nothing to compare against.
    if (!outcome.computed)
        qFatal("no computation: %s", qPrintable(outcome.message));
    // The principal plus the interest after withholding, each as the window shows it.
    return shown(inputs.gankin) + shown(outcome.gensenrisokugaku);
}

// What the foreign deposit window shows at a TTB rate: the real profit and the yen at maturity.
std::pair<double, double> foreignAt(ForeignDeposit::Inputs inputs, double ttb,
                                    RuleSet rules = RuleSet::Described)
{
    // Only the TTB changes; every other input stays as the caller passed it.
    inputs.ttb = BoxText::numberToText(ttb);
    const auto outcome = ForeignDeposit::compute(inputs, rules);
    if (!outcome.computed)
        qFatal("no computation: %s", qPrintable(outcome.message));
    // soneki is the real profit and tedorigaku the yen received at maturity.
    return {shown(outcome.soneki), shown(outcome.tedorigaku)};
}

} // namespace

// Needed so that RuleSet can be a QTest data column.
Q_DECLARE_METATYPE(RuleSet)

class tst_DepositCurves : public QObject
{
    Q_OBJECT

private slots:
    void domesticBalances_data();
    void domesticBalances();
    void foreignProfitAgainstTtb_data();
    void foreignProfitAgainstTtb();
    void badInputGivesTheMessageAndNoChart();
};

void tst_DepositCurves::domesticBalances_data()
{
    QTest::addColumn<QString>("riritsu");
    QTest::addColumn<QString>("yonyukikan");
    QTest::addColumn<QString>("fukurikikan");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("compounding"); // of the compound line
    QTest::addColumn<double>("atMaturity");   // the first line's balance at maturity
    QTest::addColumn<RuleSet>("rules");

    // 1,000,000 yen at 0.5% for a year earns 5,000 yen, and 4,000 of it is left after withholding
    // under these rules.
    QTest::newRow("simple interest asked: simple first, compounded half-yearly beside it")
        << u"0.5"_qs << u"12"_qs << u"0"_qs << u"単利"_qs << u"複利（6か月ごと）"_qs << u"6"_qs
        << 1'004'000.0 << RuleSet::Described;
    QTest::newRow("compound interest asked: the window's period first, simple beside it")
        << u"1.2"_qs << u"36"_qs << u"6"_qs << u"複利（6か月ごと）"_qs << u"単利"_qs << u"6"_qs
        << 1'029'235.0 << RuleSet::Described;
    // This row and the next ones get their expected value from domesticBalance, meaning the
    // window's own computation, rather than from a fixed number.
    QTest::newRow("a compounding period typed outside the list")
        << u"2"_qs << u"24"_qs << u"2"_qs << u"複利（2か月ごと）"_qs << u"単利"_qs << u"2"_qs
        << domesticBalance({u"1,000,000"_qs, u"2"_qs, u"24"_qs, u"2"_qs}, 24, u"2"_qs)
        << RuleSet::Described;
    // 7.5 months gives points at months 0 to 7 and a last one at 7.5.
    QTest::newRow("a period that is not a whole number of months ends on its last day")
        << u"1"_qs << u"7.5"_qs << u"0"_qs << u"単利"_qs << u"複利（6か月ごと）"_qs << u"6"_qs
        << domesticBalance({u"1,000,000"_qs, u"1"_qs, u"7.5"_qs, u"0"_qs}, 7.5, u"0"_qs)
        << RuleSet::Described;
    QTest::newRow("today's rules withhold 20.315 %")
        << u"1.2"_qs << u"36"_qs << u"6"_qs << u"複利（6か月ごと）"_qs << u"単利"_qs << u"6"_qs
        << domesticBalance({u"1,000,000"_qs, u"1.2"_qs, u"36"_qs, u"6"_qs}, 36, u"6"_qs,
                           RuleSet::Current)
        << RuleSet::Current;
}

void tst_DepositCurves::domesticBalances()
{
    QFETCH(QString, riritsu);
    QFETCH(QString, yonyukikan);
    QFETCH(QString, fukurikikan);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, compounding);
    QFETCH(double, atMaturity);
    QFETCH(RuleSet, rules);

    // The principal carries the yen sign and the thousands commas the window shows.
    const DomesticDeposit::Inputs inputs{u"¥1,000,000"_qs, riritsu, yonyukikan, fukurikikan};
    const auto data = DomesticDepositCurve::compute(inputs, rules);
    QVERIFY2(data, qPrintable(data.message()));
    QCOMPARE(data->series.size(), 2);
    QCOMPARE(data->series.at(0).name, first);
    QCOMPARE(data->series.at(1).name, second);

    // Month by month from the deposit to maturity, each balance as the window shows it.
    const double period = shown(yonyukikan);
    const QList<QPointF> &points = data->series.at(0).points;
    // ceil of the period plus one points; for example, 7.5 months gives 8 + 1 = 9.
    QCOMPARE(points.size(), qsizetype(std::ceil(period)) + 1);
    QCOMPARE(points.constFirst(), QPointF(0, 1'000'000));
    QCOMPARE(points.constLast().x(), period);
    QCOMPARE(points.constLast().y(), atMaturity);
    for (const ChartSeries &series : data->series) {
        // The simple line is checked with compounding 0 and the other line with the row's
        // compounding.
        const QString kind = series.name == u"単利"_qs ? u"0"_qs : compounding;
        QCOMPARE(series.points.size(), points.size());
        for (const QPointF &point : series.points)
            QCOMPARE(point.y(), domesticBalance(inputs, point.x(), kind, rules));
    }
    // Compound interest overtakes simple interest only after its first period.
    const ChartSeries &compound = data->series.at(first == u"単利"_qs ? 1 : 0);
    const ChartSeries &simple = data->series.at(first == u"単利"_qs ? 0 : 1);
    // Compound may end at most 1 yen below simple, allowing for rounding.
    QVERIFY(compound.points.constLast().y() >= simple.points.constLast().y() - 1);

    QCOMPARE(data->markers.size(), 1);
    QCOMPARE(data->markers.constFirst().caption, u"満期"_qs);
    QCOMPARE(data->markers.constFirst().x, period);
    QCOMPARE(data->markers.constFirst().y, atMaturity);
    QCOMPARE(data->x.unit, u"か月"_qs);
    QVERIFY(data->x.wholeSteps);
    // The label tells what compounding adds by maturity, however close the lines lie.
    const double added = compound.points.constLast().y() - simple.points.constLast().y();
    QCOMPARE(data->markers.constFirst().detail,
             u"複利効果（複利−単利）+"_qs
                 + BoxText::formatValue(added, BoxText::Pattern::Currency));
}

void tst_DepositCurves::foreignProfitAgainstTtb_data()
{
    QTest::addColumn<QString>("fukurikikan");
    QTest::addColumn<double>("profitAtTtb"); // at the TTB entered, 123
    QTest::addColumn<RuleSet>("rules");
    // These inputs give a real profit of 15,488 yen at the TTB of 123.
    QTest::newRow("simple interest, the worked example")
        << u"0"_qs << 15'488.0 << RuleSet::Described;
    QTest::newRow("compounded every six months") << u"6"_qs << 15'803.0 << RuleSet::Described;
    QTest::newRow("today's rules")
        << u"6"_qs
        << foreignAt({u"1000000"_qs, u"125"_qs, u"4"_qs, u"12"_qs, u"6"_qs, u"123"_qs}, 123,
                     RuleSet::Current)
               .first
        << RuleSet::Current;
}

void tst_DepositCurves::foreignProfitAgainstTtb()
{
    QFETCH(QString, fukurikikan);
    QFETCH(double, profitAtTtb);
    QFETCH(RuleSet, rules);

    // 1,000,000 yen at a TTS of 125 and 4% interest for 12 months, with a TTB of 123.
    const ForeignDeposit::Inputs inputs{u"¥1,000,000"_qs, u"125"_qs,   u"4"_qs,
                                        u"12"_qs,         fukurikikan, u"123"_qs};
    const auto data = ForeignDepositCurve::compute(inputs, rules);
    QVERIFY2(data, qPrintable(data.message()));
    QCOMPARE(data->series.size(), 2);
    const ChartSeries &profit = data->series.at(0);
    const ChartSeries &yen = data->series.at(1);
    QVERIFY(profit.tinted);
    QVERIFY(yen.secondAxis);
    // 500 sampled TTB rates, each checked against the window's computation at that rate.
    QCOMPARE(profit.points.size(), 500);
    for (qsizetype i = 0; i < profit.points.size(); ++i) {
        const auto [atProfit, atYen] = foreignAt(inputs, profit.points.at(i).x(), rules);
        QCOMPARE(profit.points.at(i).y(), atProfit);
        // The yen series shares each profit point's TTB.
        QCOMPARE(yen.points.at(i), QPointF(profit.points.at(i).x(), atYen));
    }

    QCOMPARE(data->markers.size(), 3);
    QCOMPARE(data->markers.at(0).caption, u"TTS（預入時）"_qs);
    QCOMPARE(data->markers.at(0).x, 125.0);
    QCOMPARE(data->markers.at(1).caption, u"TTB（満期時）"_qs);
    QCOMPARE(data->markers.at(1).x, 123.0);
    QCOMPARE(data->markers.at(1).y, profitAtTtb);

    // The break-even TTB: the real profit is zero there and a loss just below it.
    const ChartMarker &breakEven = data->markers.at(2);
    QCOMPARE(breakEven.caption, u"損益分岐点TTB"_qs);
    QCOMPARE(breakEven.y, 0.0);
    // At the break-even TTB the profit is exactly 0, and 2e-6 below it there is already a loss.
    QCOMPARE(foreignAt(inputs, breakEven.x, rules).first, 0.0);
    QVERIFY(foreignAt(inputs, breakEven.x - 2e-6, rules).first < 0);
    QVERIFY(breakEven.x > 120 && breakEven.x < 122);
    // The curve crosses zero within one step of it.
    const double step = profit.points.at(1).x() - profit.points.at(0).x();
    // Starts at 1 and stops at the first point whose profit is not negative. That point must lie
    // within one step of the break-even.
    qsizetype turn = 1;
    while (turn < profit.points.size() && profit.points.at(turn).y() < 0)
        ++turn;
    QVERIFY(std::abs(profit.points.at(turn).x() - breakEven.x) <= step);
}

void tst_DepositCurves::badInputGivesTheMessageAndNoChart()
{
    const DomesticDeposit::Inputs domestic{u"1000000"_qs, u"0.5"_qs, u"12"_qs, u"0"_qs};
    const ForeignDeposit::Inputs foreign{u"1000000"_qs, u"125"_qs, u"4"_qs,
                                         u"12"_qs,      u"0"_qs,   u"123"_qs};
    // Each row holds one bad text, the box it goes into for each input kind, and the two messages
    // expected.
    const struct
    {
        const char *what;
        QString DomesticDeposit::Inputs::*domesticBox;
        QString ForeignDeposit::Inputs::*foreignBox;
        QString text;
        QString domesticMessage;
        QString foreignMessage;
    } rows[] = {
        {"an empty principal",
         &DomesticDeposit::Inputs::gankin,
         &ForeignDeposit::Inputs::gankin,
         {},
         u"元金、年利率、預入期間を入力してください。"_qs,
         u"元金(円)、TTSレート、利率、預入期間、TTBレートを入力してください。"_qs},
        {"a rate that is not a number", &DomesticDeposit::Inputs::riritsu,
         &ForeignDeposit::Inputs::riritsu, u"abc"_qs, u"年利率を数値で入力してください。"_qs,
         u"利率を数値で入力してください。"_qs},
        {"a zero compounding period written as 00", &DomesticDeposit::Inputs::fukurikikan,
         &ForeignDeposit::Inputs::fukurikikan, u"00"_qs,
         DomesticDeposit::compute({u"1"_qs, u"1"_qs, u"1"_qs, u"00"_qs}).message,
         DomesticDeposit::compute({u"1"_qs, u"1"_qs, u"1"_qs, u"00"_qs}).message},
    };
    for (const auto &row : rows) {
        DomesticDeposit::Inputs domesticInputs = domestic;
        // .* writes the row's text into the named box of a fresh copy, leaving the other inputs
        // valid.
        domesticInputs.*row.domesticBox = row.text;
        const auto domesticChart
            = DomesticDepositCurve::compute(domesticInputs, RuleSet::Described);
        QVERIFY2(!domesticChart, row.what);
        QCOMPARE(domesticChart.message(), row.domesticMessage);

        ForeignDeposit::Inputs foreignInputs = foreign;
        foreignInputs.*row.foreignBox = row.text;
        const auto foreignChart = ForeignDepositCurve::compute(foreignInputs, RuleSet::Described);
        QVERIFY2(!foreignChart, row.what);
        QCOMPARE(foreignChart.message(), row.foreignMessage);
    }
    // The TTS rate exists only in the foreign inputs, so its zero case is checked on its own.
    ForeignDeposit::Inputs noRate = foreign;
    noRate.tts = u"0"_qs;
    QCOMPARE(ForeignDepositCurve::compute(noRate, RuleSet::Described).message(),
             u"TTSレートに0より大きい数値を入力してください。"_qs);
}

QTEST_GUILESS_MAIN(tst_DepositCurves)
#include "tst_depositcurves.moc"
