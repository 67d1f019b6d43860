#include "deposits/foreigndeposit.h"

#include "deposits/depositinterest.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"
#include "widgets/colours.h"

namespace ForeignDeposit {

namespace {

Outcome refused(const QString &message)
{
    Outcome outcome;
    outcome.message = message;
    return outcome;
}

const QString principalBox = QStringLiteral("元金(円)");
const QString ttsBox = QStringLiteral("TTSレート");
const QString rateBox = QStringLiteral("利率");
const QString ttbBox = QStringLiteral("TTBレート");

} // namespace

Outcome compute(const Inputs &inputs, RuleSet rules)
{
    using namespace BoxText;
    using UsableNumber::beyondRange;

    if (inputs.gankin.isEmpty() || inputs.tts.isEmpty() || inputs.riritsu.isEmpty()
        || inputs.yonyukikan.isEmpty() || inputs.ttb.isEmpty())
        return refused(requiredInputsMessage);
    const auto yenPrincipal = UsableNumber::read(inputs.gankin, principalBox);
    if (!yenPrincipal)
        return refused(yenPrincipal.message);
    // The principal is divided by the TTS rate.
    const auto tts = UsableNumber::read(inputs.tts, ttsBox, UsableNumber::Sign::Positive);
    if (!tts)
        return refused(tts.message);
    const auto rate = UsableNumber::read(inputs.riritsu, rateBox);
    if (!rate)
        return refused(rate.message);
    const auto months = UsableNumber::read(inputs.yonyukikan, DepositInterest::depositPeriodBox);
    if (!months)
        return refused(months.message);
    const auto period = DepositInterest::compoundingPeriod(inputs.fukurikikan);
    if (!period)
        return refused(period.message);
    const auto ttb = UsableNumber::read(inputs.ttb, ttbBox);
    if (!ttb)
        return refused(ttb.message);

    const double exchanged = *yenPrincipal / *tts;
    if (!UsableNumber::fits(exchanged))
        return refused(beyondRange(u"元本（外貨建て）"_qs, u"元金(円)、TTSレート"_qs));
    // From here on the principal in the currency is the text shown, rounded to two decimals;
    // the total and the base of compound interest take it in single precision.
    const QString ganpon = formatValue(exchanged, Pattern::TwoDecimalsBare);
    const double principal = *readDouble(ganpon);
    const float principalSingle = *readSingle(ganpon);

    QString interestText;
    QString afterTaxText;
    DepositInterest::AfterTax afterTax;
    const QString interestBeyondRange = beyondRange(
        u"利息額（外貨建て）"_qs, u"元金(円)、TTSレート、利率、預入期間、複利期間"_qs);
    if (*period > 0) {
        // Compound interest grows the principal in single precision and subtracts the
        // principal as shown.
        const double interest
            = double(principalSingle) * DepositInterest::compoundGrowth(*rate, *months, *period)
              - principal;
        if (!UsableNumber::fits(interest))
            return refused(interestBeyondRange);
        interestText = numberToText(interest);
        afterTax = DepositInterest::afterWithholding(*readDouble(interestText), rules,
                                                     Withholding::Unit::Cent);
        afterTaxText = numberToText(afterTax.interest);
    } else {
        const double interest = principal * DepositInterest::simpleFraction(*rate, *months);
        if (!UsableNumber::fits(interest))
            return refused(interestBeyondRange);
        interestText = formatValue(interest, Pattern::TwoDecimalsBare);
        afterTax = DepositInterest::afterWithholding(*readDouble(interestText), rules,
                                                     Withholding::Unit::Cent);
        afterTaxText = formatValue(afterTax.interest, Pattern::TwoDecimalsBare);
    }

    // The total is held in single precision, so it keeps seven significant digits at most.
    const float total = toSingle(double(principalSingle) + double(*readSingle(afterTaxText)));
    const double yenAtMaturity = double(total) * *ttb;
    if (!UsableNumber::fits(double(total)) || !UsableNumber::fits(yenAtMaturity))
        return refused(beyondRange(u"手取額(円)"_qs, u"元金(円)、TTSレート、利率、TTBレート"_qs));
    const QString tedorigaku = formatValue(yenAtMaturity, Pattern::Currency);
    // The profit takes the yen at maturity as shown, rounded to whole yen. Both amounts lie
    // below the limit, so the difference is shown to the yen as well.
    const double profit = *readDouble(tedorigaku) - *yenPrincipal;

    Outcome outcome;
    outcome.computed = true;
    outcome.ganpon = ganpon;
    outcome.risokugaku = formatText(interestText, Pattern::TwoDecimalsBare);
    outcome.gensenrisokugaku = formatText(afterTaxText, Pattern::TwoDecimalsBare);
    if (afterTax.split)
        outcome.withholding = Withholding::describeCurrency(afterTax.parts);
    outcome.goukei = formatText(numberToText(total), Pattern::TwoDecimalsBare);
    outcome.tedorigaku = tedorigaku;
    outcome.soneki = formatValue(profit, Pattern::Currency);
    outcome.sonekiBackground
        = *readDouble(outcome.soneki) > 0 ? Colours::profitGreen : Colours::lossRed;
    return outcome;
}

} // namespace ForeignDeposit
