#include "foreigndeposit.h"

#include "boxtext.h"
#include "colours.h"
#include "depositinterest.h"

#include <cmath>

namespace ForeignDeposit {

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

    if (inputs.gankin.isEmpty() || inputs.tts.isEmpty() || inputs.riritsu.isEmpty()
        || inputs.yonyukikan.isEmpty() || inputs.ttb.isEmpty())
        return refused();
    const auto yenPrincipal = readDouble(inputs.gankin);
    const auto tts = readDouble(inputs.tts);
    const auto rate = readDouble(inputs.riritsu);
    const auto months = readDouble(inputs.yonyukikan);
    const auto ttb = readDouble(inputs.ttb);
    if (!yenPrincipal || !tts || !rate || !months || !ttb || *tts == 0)
        return refused();

    const double exchanged = *yenPrincipal / *tts;
    if (!std::isfinite(exchanged))
        return refused();
    // From here on the principal in the currency is the text shown, rounded to two decimals;
    // the total and the base of compound interest take it in single precision.
    const QString ganpon = formatValue(exchanged, Pattern::TwoDecimalsBare);
    const auto principal = readDouble(ganpon);
    const auto principalSingle = readSingle(ganpon);
    if (!principal || !principalSingle)
        return refused();

    QString interestText;
    QString afterTaxText;
    if (!DepositInterest::isSimple(inputs.fukurikikan)) {
        const auto growth = DepositInterest::compoundGrowth(*rate, *months, inputs.fukurikikan);
        if (!growth)
            return refused();
        // Compound interest grows the principal in single precision and subtracts the
        // principal as shown.
        const double interest = double(*principalSingle) * *growth - *principal;
        if (!std::isfinite(interest))
            return refused();
        interestText = numberToText(interest);
        afterTaxText = numberToText(*readDouble(interestText) * 0.8);
    } else {
        const double interest = *principal * DepositInterest::simpleFraction(*rate, *months);
        if (!std::isfinite(interest))
            return refused();
        interestText = formatValue(interest, Pattern::TwoDecimalsBare);
        afterTaxText = formatValue(*readDouble(interestText) * 0.8, Pattern::TwoDecimalsBare);
    }

    // The total is held in single precision, so it keeps seven significant digits at most.
    const auto afterTaxSingle = readSingle(afterTaxText);
    if (!afterTaxSingle)
        return refused();
    const float total = toSingle(double(*principalSingle) + double(*afterTaxSingle));
    const double yenAtMaturity = double(total) * *ttb;
    if (!std::isfinite(total) || !std::isfinite(yenAtMaturity))
        return refused();
    const QString tedorigaku = formatValue(yenAtMaturity, Pattern::Currency);
    // The profit takes the yen at maturity as shown, rounded to whole yen.
    const double profit = *readDouble(tedorigaku) - *yenPrincipal;
    if (!std::isfinite(profit))
        return refused();

    Outcome outcome;
    outcome.computed = true;
    outcome.ganpon = ganpon;
    outcome.risokugaku = formatText(interestText, Pattern::TwoDecimalsBare);
    outcome.gensenrisokugaku = formatText(afterTaxText, Pattern::TwoDecimalsBare);
    outcome.goukei = formatText(numberToText(total), Pattern::TwoDecimalsBare);
    outcome.tedorigaku = tedorigaku;
    outcome.soneki = formatValue(profit, Pattern::Currency);
    outcome.sonekiBackground
        = *readDouble(outcome.soneki) > 0 ? Colours::profitGreen : Colours::lossRed;
    return outcome;
}

} // namespace ForeignDeposit
