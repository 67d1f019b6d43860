/*
 * Turns the yen deposit window's input texts into its result texts. compute checks that the three
 * required boxes are filled. It then reads each box and stops at the first refusal, works out
 * compound or simple interest and checks its range. Last, it withholds the tax and formats both
 * amounts as currency.
 */
#include "deposits/domesticdeposit.h"

#include "deposits/depositinterest.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"

namespace DomesticDeposit {

namespace {

Outcome refused(const QString &message)
{
    Outcome outcome;
    outcome.message = message;
    return outcome;
}

} // namespace

Outcome compute(const Inputs &inputs, RuleSet rules)
{
    using namespace BoxText;

    // The compounding period is not part of this check; an empty one is refused by
    // compoundingPeriod with its own message.
    if (inputs.gankin.isEmpty() || inputs.riritsu.isEmpty() || inputs.yonyukikan.isEmpty())
        return refused(requiredInputsMessage);
    // Each read returns at the first box that fails, so only one message is shown.
    const auto principal = UsableNumber::read(inputs.gankin, u"元金"_qs);
    if (!principal)
        return refused(principal.message);
    const auto rate = UsableNumber::read(inputs.riritsu, u"年利率"_qs);
    if (!rate)
        return refused(rate.message);
    const auto months = UsableNumber::read(inputs.yonyukikan, DepositInterest::depositPeriodBox);
    if (!months)
        return refused(months.message);
    const auto period = DepositInterest::compoundingPeriod(inputs.fukurikikan);
    if (!period)
        return refused(period.message);

    // Example: 100000 yen at 1.2 % for 6 months compounded monthly gives 100000 x 1.006015 -
    // 100000, about 601.5 yen. Simple interest over the same term gives 100000 x 0.006 = 600 yen.
    const double interest
        = *period > 0
              ? *principal * DepositInterest::compoundGrowth(*rate, *months, *period) - *principal
              : *principal * DepositInterest::simpleFraction(*rate, *months);
    if (!UsableNumber::fits(interest)) {
        return refused(
            UsableNumber::beyondRange(u"利息額"_qs, u"元金、年利率、預入期間、複利期間"_qs));
    }

    QString interestText;
    QString afterTaxText;
    DepositInterest::AfterTax afterTax;
    if (*period > 0) {
        // Compound interest is written unrounded; the display format rounds it.
        interestText = numberToText(interest);
        // The tax is worked from the interest read back from its text, so it matches the amount
        // shown.
        afterTax = DepositInterest::afterWithholding(*readDouble(interestText), rules,
                                                     Withholding::Unit::Yen);
        afterTaxText = numberToText(afterTax.interest);
    } else {
        // Simple interest is rounded to whole yen, and the tax is withheld from that amount.
        interestText = numberToText(roundTo(interest, 0));
        afterTax = DepositInterest::afterWithholding(*readDouble(interestText), rules,
                                                     Withholding::Unit::Yen);
        afterTaxText = numberToText(roundTo(afterTax.interest, 0));
    }

    Outcome outcome;
    outcome.computed = true;
    outcome.risokugaku = formatText(interestText, Pattern::Currency);
    outcome.gensenrisokugaku = formatText(afterTaxText, Pattern::Currency);
    // Only today's rules split the tax, so only then is the tooltip text filled.
    if (afterTax.split)
        outcome.withholding = Withholding::describeYen(afterTax.parts);
    return outcome;
}

} // namespace DomesticDeposit
