#include "domesticdeposit.h"

#include "boxtext.h"
#include "depositinterest.h"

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
    if (!DepositInterest::isSimple(inputs.fukurikikan)) {
        const auto growth = DepositInterest::compoundGrowth(*rate, *months, inputs.fukurikikan);
        if (!growth)
            return refused();
        const double interest = *principal * *growth - *principal;
        if (!std::isfinite(interest))
            return refused();
        // Compound interest is written unrounded; the display format rounds it.
        interestText = numberToText(interest);
        afterTaxText = numberToText(*readDouble(interestText) * 0.8);
    } else {
        const double interest = *principal * DepositInterest::simpleFraction(*rate, *months);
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
