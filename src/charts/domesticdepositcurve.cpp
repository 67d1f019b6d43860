/*
 * Builds the deposit chart by running the window's own deposit calculation again for each month.
 * The current inputs are checked once first. Then a grid of months from 0 to the period is walked
 * twice: once on a copy forced to simple interest, and once on a copy that compounds. Each point
 * is the principal plus the after-withholding interest read back from that month's outcome. The
 * series the inputs ask for comes first and solid, the other is dashed, and a maturity marker
 * carries the compound-minus-simple gain. A failure in any month abandons the whole chart with
 * that month's message.
 */
#include "charts/domesticdepositcurve.h"

#include "charts/chartcolours.h"
#include "deposits/depositinterest.h"
#include "numbers/boxtext.h"
#include "rules/ruleset.h"

#include <cmath>

namespace DomesticDepositCurve {

namespace {

// The principal and the interest after withholding of a deposit of `months` months, as the
// window shows them.
Outcome<double> balance(DomesticDeposit::Inputs inputs, double months, double principal,
                        RuleSet rules)
{
    // The month count goes back in as text because the calculation reads its inputs as box texts,
    // so each month is parsed and rounded exactly as a typed period would be.
    inputs.yonyukikan = BoxText::numberToText(months);
    const DomesticDeposit::Outcome outcome = DomesticDeposit::compute(inputs, rules);
    if (!outcome.computed)
        return Outcome<double>::failure(outcome.message);
    // The outcome holds the interest as display text, so it is read back and added to the
    // principal the caller has already parsed.
    return principal + *BoxText::readDouble(outcome.gensenrisokugaku);
}

} // namespace

Outcome<ChartData> compute(const DomesticDeposit::Inputs &inputs, RuleSet rules)
{
    // An unusable input returns the calculation's own message before any month is tried, so the
    // chart shows what the button would.
    const DomesticDeposit::Outcome current = DomesticDeposit::compute(inputs, rules);
    if (!current.computed)
        return Outcome<ChartData>::failure(current.message);
    // The calculation has read these as usable numbers.
    const double principal = *BoxText::readDouble(inputs.gankin);
    const double period = *BoxText::readDouble(inputs.yonyukikan);
    // A compounding period that reads as 0 means simple interest, which decides which copy is
    // "asked" and how the legend and inputs read.
    const bool simpleAsked = *DepositInterest::compoundingPeriod(inputs.fukurikikan) == 0;

    // The simple copy is forced to "0"; the compound copy keeps the window's period unless that is
    // simple, in which case it takes `usualCompounding`.
    DomesticDeposit::Inputs simple = inputs;
    simple.fukurikikan = QStringLiteral("0");
    DomesticDeposit::Inputs compound = inputs;
    if (simpleAsked)
        compound.fukurikikan = usualCompounding;

    ChartSeries simpleLine;
    simpleLine.name = QStringLiteral("単利");
    ChartSeries compoundLine;
    // The caption reads the compound copy's period, so it shows 6 months when simple interest was
    // asked.
    compoundLine.name = QStringLiteral("複利（%1か月ごと）")
                            .arg(BoxText::numberToText(
                                *DepositInterest::compoundingPeriod(compound.fukurikikan)));

    QList<double> months;
    // Example: a period of 36 gives ceil(36/600)=1, so months 0..35 plus 36 make 37 points; a
    // period of 1200 gives a step of 2, so 0,2,…,1198 plus 1200 make 601 points.
    const double step = std::max(1.0, std::ceil(period / maximumPoints));
    for (double month = 0; month < period; month += step)
        months.append(month);
    // The loop stops short of the period and the period is added last, so the final point is
    // exactly maturity even when the step does not divide it. A period of 0 leaves the single
    // month 0.
    months.append(period);
    for (double month : months) {
        // Both balances are computed for every month, so each series has one point per month and
        // their last points line up at maturity.
        const auto simpleBalance = balance(simple, month, principal, rules);
        if (!simpleBalance)
            return Outcome<ChartData>::failure(simpleBalance.message());
        const auto compoundBalance = balance(compound, month, principal, rules);
        if (!compoundBalance)
            return Outcome<ChartData>::failure(compoundBalance.message());
        simpleLine.points.append({month, *simpleBalance});
        compoundLine.points.append({month, *compoundBalance});
    }

    // The kind the window computes comes first and carries the mark of maturity.
    ChartSeries &asked = simpleAsked ? simpleLine : compoundLine;
    ChartSeries &other = simpleAsked ? compoundLine : simpleLine;
    // The asked series gets the main curve colour, and the other gets the second colour and a
    // dash, so the two can be told apart even where they overlap.
    asked.colour = ChartColours::curve;
    other.colour = ChartColours::secondCurve;
    other.dashed = true;

    ChartData data;
    data.title = QStringLiteral("預入期間と元利合計（源泉後）");
    data.xName = QStringLiteral("経過");
    data.x = {QStringLiteral("経過月数"), BoxText::Pattern::Whole, QStringLiteral("か月"), true};
    data.y = {QStringLiteral("元利合計（源泉後）"), BoxText::Pattern::Currency, {}};
    data.series = {asked, other};
    // What compounding adds by maturity, which at small rates the two lines are too close to
    // show.
    const double gain = compoundLine.points.constLast().y() - simpleLine.points.constLast().y();
    // A gain of zero or more gets an explicit plus; a negative gain keeps whatever sign the
    // formatter writes. Example: 1,000,600 against 1,000,500 shows as +100.
    QString added = BoxText::formatValue(gain, BoxText::Pattern::Currency);
    if (gain >= 0)
        added.prepend(QLatin1Char('+'));
    // The marker stands at the period on the asked line's last value.
    data.markers.append({QStringLiteral("満期"),
                         period,
                         asked.points.constLast().y(),
                         ChartColours::sellingPrice,
                         ChartMarker::Amount::Plain,
                         {},
                         QStringLiteral("複利効果（複利−単利）") + added});
    // The inputs are shown as the texts typed, not as the parsed numbers.
    data.inputs = {
        QStringLiteral("元本 ") + inputs.gankin,
        QStringLiteral("利率 ") + inputs.riritsu + QStringLiteral("%"),
        QStringLiteral("預入期間 ") + inputs.yonyukikan + QStringLiteral("か月"),
        QStringLiteral("複利期間 ")
            + (simpleAsked ? QStringLiteral("単利") : inputs.fukurikikan + QStringLiteral("か月"))};
    // The caption names the rule set every month was computed under.
    data.rules = RuleSets::caption(rules);
    return data;
}

} // namespace DomesticDepositCurve
