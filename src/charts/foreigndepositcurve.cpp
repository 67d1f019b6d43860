/*
 * Charts the foreign-currency deposit by re-running the window's calculation at many maturity TTB
 * rates. Each trial goes through `atRate`, which writes the rate into a copy of the inputs as
 * text. The entered inputs are validated once. Markers are placed at the TTS, at the TTB and, when
 * one is found, at the break-even TTB. A range is then spread around those rates and sampled. Only
 * the profit line is drawn; the yen line shares its shape and is read on a right axis shifted by
 * the principal.
 */
#include "charts/foreigndepositcurve.h"

#include "charts/chartcolours.h"
#include "charts/pricerange.h"
#include "numbers/boxtext.h"
#include "rules/ruleset.h"

#include <algorithm>

namespace ForeignDepositCurve {

namespace {

// The two figures one trial yields, both read back from the outcome's display texts.
struct AtRate
{
    // The outcome's `soneki`, plotted on the left axis.
    double profit;
    // The outcome's `tedorigaku`, kept for the right axis.
    double yen;
};

// The window's calculation with `ttb` as the rate at maturity.
Outcome<AtRate> atRate(ForeignDeposit::Inputs inputs, double ttb, RuleSet rules)
{
    // The rate is written as the box would hold it, so the calculation parses it exactly as a
    // typed rate.
    inputs.ttb = BoxText::numberToText(ttb);
    const ForeignDeposit::Outcome outcome = ForeignDeposit::compute(inputs, rules);
    if (!outcome.computed)
        return Outcome<AtRate>::failure(outcome.message);
    return AtRate{*BoxText::readDouble(outcome.soneki), *BoxText::readDouble(outcome.tedorigaku)};
}

} // namespace

std::optional<double> breakEvenTtb(const ForeignDeposit::Inputs &inputs, RuleSet rules)
{
    // A rate of 0 is the worst case tried. If even that is no loss, or it cannot be computed,
    // there is no break-even to mark.
    const auto atZero = atRate(inputs, 0, rules);
    if (!atZero || atZero->profit >= 0)
        return std::nullopt;
    double low = 0;
    // The upper bound starts at the larger of the two entered rates, but at least 1, so that a
    // bound of zero can still double.
    double high
        = std::max({*BoxText::readDouble(inputs.tts), *BoxText::readDouble(inputs.ttb), 1.0});
    // The bound doubles until the profit is no longer a loss. It gives up on a failed trial or
    // after 61 doublings. Example: with a TTS of 150 that is still a loss at 150, the bracket
    // moves to low 150, high 300.
    for (int doubling = 0;; ++doubling) {
        const auto at = atRate(inputs, high, rules);
        if (!at || doubling > 60)
            return std::nullopt;
        if (at->profit >= 0)
            break;
        low = high;
        high *= 2;
    }
    // The loss lies at low, the break-even at high.
    while (high - low > 1e-6) {
        // Each halving keeps a loss at `low` and a break-even at `high`, until the two are within
        // a millionth.
        const double middle = (low + high) / 2;
        const auto at = atRate(inputs, middle, rules);
        if (!at)
            return std::nullopt;
        (at->profit >= 0 ? high : low) = middle;
    }
    // `high` is returned so that the rate given is one already shown to break even.
    return high;
}

Outcome<ChartData> compute(const ForeignDeposit::Inputs &inputs, RuleSet rules, int points)
{
    // An unusable input returns the calculation's message before any rate is tried.
    const ForeignDeposit::Outcome current = ForeignDeposit::compute(inputs, rules);
    if (!current.computed)
        return Outcome<ChartData>::failure(current.message);
    const double tts = *BoxText::readDouble(inputs.tts);
    const double ttb = *BoxText::readDouble(inputs.ttb);

    ChartData data;
    data.title = QStringLiteral("満期時のTTBレートと実質損益・手取額");
    data.xName = QStringLiteral("TTB");
    data.x = {QStringLiteral("TTBレート（満期時）"), BoxText::Pattern::TwoDecimals, {}};
    data.y = {QStringLiteral("実質損益(円)"), BoxText::Pattern::Currency, {}};
    // The right axis exists for the undrawn yen series.
    data.y2 = ChartAxis{QStringLiteral("手取額(円)"), BoxText::Pattern::Currency, {}};

    using Amount = ChartMarker::Amount;
    struct Mark
    {
        QString caption;
        double rate;
        QColor colour;
        Amount amount;
    };
    // TTS and TTB are always marked; the break-even is marked only when the search finds one.
    QList<Mark> marks{
        {QStringLiteral("TTS（預入時）"), tts, ChartColours::buyingPrice, Amount::Signed},
        {QStringLiteral("TTB（満期時）"), ttb, ChartColours::sellingPrice, Amount::Signed},
    };
    if (const auto breakEven = breakEvenTtb(inputs, rules))
        marks.append(
            {QStringLiteral("損益分岐点TTB"), *breakEven, ChartColours::breakEven, Amount::None});

    QList<double> rates;
    for (const Mark &mark : marks) {
        // Each marker's height is the profit computed at its own rate. The marked rates also set
        // the range the curve spans.
        const auto at = atRate(inputs, mark.rate, rules);
        if (!at)
            return Outcome<ChartData>::failure(at.message());
        data.markers.append(
            {mark.caption, mark.rate, at->profit, mark.colour, mark.amount, {}, {}});
        rates.append(mark.rate);
    }

    ChartSeries profit;
    profit.name = QStringLiteral("実質損益");
    profit.colour = ChartColours::curve;
    profit.tinted = true;
    ChartSeries yen;
    yen.name = QStringLiteral("手取額");
    yen.colour = ChartColours::secondCurve;
    yen.secondAxis = true;
    // The yen at maturity is the principal plus the real profit: its line is the profit's, read
    // on the axis at the right.
    yen.drawn = false;
    // The principal, as parsed from the text typed.
    data.y2Offset = *BoxText::readDouble(inputs.gankin);
    profit.points.reserve(points);
    yen.points.reserve(points);
    // Example: rates 140, 150 and 155 span 15, so the margin is max(3.75, 7.75, 0.01)=7.75 and the
    // curve runs from 132.25 to 162.75 in `points` steps.
    for (double rate : PriceRange::around(rates).steps(points)) {
        // The rate as its box would hold it, so that the point is the rate computed.
        const double typed = *BoxText::readDouble(BoxText::numberToText(rate));
        const auto at = atRate(inputs, typed, rules);
        if (!at)
            return Outcome<ChartData>::failure(at.message());
        // The x is the rate as reparsed, so each point sits at the rate actually computed.
        profit.points.append({typed, at->profit});
        yen.points.append({typed, at->yen});
    }
    data.series = {profit, yen};
    // A compounding text of exactly "0" is listed as simple interest; any other text is listed as
    // months.
    data.inputs = {QStringLiteral("元本 ") + inputs.gankin,
                   QStringLiteral("TTS ") + inputs.tts,
                   QStringLiteral("利率 ") + inputs.riritsu + QStringLiteral("%"),
                   QStringLiteral("預入期間 ") + inputs.yonyukikan + QStringLiteral("か月"),
                   QStringLiteral("複利期間 ")
                       + (inputs.fukurikikan == QStringLiteral("0")
                              ? QStringLiteral("単利")
                              : inputs.fukurikikan + QStringLiteral("か月")),
                   QStringLiteral("TTB ") + inputs.ttb};
    data.rules = RuleSets::caption(rules);
    return data;
}

} // namespace ForeignDepositCurve
