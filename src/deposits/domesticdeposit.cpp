#include "domesticdeposit.h"

#include "boxtext.h"

#include <cmath>

namespace DomesticDeposit {

namespace {

Outcome refused()
{
    Outcome outcome;
    outcome.message = requiredInputsMessage;
    return outcome;
}

} // namespace

Outcome compute(const Inputs &inputs)
{
    using namespace BoxText;

    if (inputs.gankin.isEmpty() || inputs.riritsu.isEmpty() || inputs.yonyukikan.isEmpty())
        return refused();
    const auto principal = readDouble(inputs.gankin);
    const auto rate = readDouble(inputs.riritsu);
    const auto months = readDouble(inputs.yonyukikan);
    if (!principal || !rate || !months)
        return refused();

    QString interestText;
    QString afterTaxText;
    if (inputs.fukurikikan != u"0") {
        // Only the text "0" asks for simple interest; any other text must be a compounding
        // period, and a zero written otherwise ("00", "0.0") is no period at all.
        const auto period = readDouble(inputs.fukurikikan);
        if (!period || *period == 0)
            return refused();
        // The rate per compounding period and the number of periods are held in single
        // precision; the number of periods may be a fraction.
        const float periodRate = toSingle(*rate / 12 * *period);
        const float periods = toSingle(*months / *period);
        const double interest
            = *principal * std::pow(1 + double(periodRate) / 100, double(periods)) - *principal;
        if (!std::isfinite(interest))
            return refused();
        // Compound interest is written unrounded; the display format rounds it.
        interestText = numberToText(interest);
        afterTaxText = numberToText(*readDouble(interestText) * 0.8);
    } else {
        const double interest = *principal * (double(toSingle(*rate / 12 * *months)) / 100);
        if (!std::isfinite(interest))
            return refused();
        // Simple interest is rounded to whole yen, and the tax is withheld from that amount.
        interestText = numberToText(roundTo(interest, 0));
        afterTaxText = numberToText(roundTo(*readDouble(interestText) * 0.8, 0));
    }

    Outcome outcome;
    outcome.computed = true;
    outcome.risokugaku = formatText(interestText, Pattern::Currency);
    outcome.gensenrisokugaku = formatText(afterTaxText, Pattern::Currency);
    return outcome;
}

} // namespace DomesticDeposit
