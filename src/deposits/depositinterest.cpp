/*
 * Deposit arithmetic that both deposit windows use. It reads the compounding period, gives the
 * growth of compound or simple interest with its intermediate terms held in single precision, and
 * gives the interest left after withholding under a rule set.
 */
#include "deposits/depositinterest.h"

#include "numbers/boxtext.h"

#include <cmath>

namespace DepositInterest {

UsableNumber::Reading compoundingPeriod(const QString &text)
{
    // Only the exact text zero takes this path; every other text, including other zeros, goes
    // through UsableNumber::read.
    if (BoxText::halfWidth(text) == u"0")
        return {0.0, {}};
    if (text.isEmpty())
        return {std::nullopt, compoundingPeriodBox + u"を入力してください。"_qs};
    UsableNumber::Reading period = UsableNumber::read(text, compoundingPeriodBox);
    // A zero read from another form is turned into a refusal, since compoundGrowth divides by the
    // period.
    if (period && *period == 0) {
        period.value.reset();
        period.message
            = compoundingPeriodBox + u"は単利なら0、複利なら0より大きい数値を入力してください。"_qs;
    }
    return period;
}

double compoundGrowth(double annualRate, double months, double compoundingPeriod)
{
    // Example: 1.2 % a year over 6 months compounded monthly gives p = 0.1 and n = 6, so the
    // growth is 1.001 to the 6th, about 1.006015.
    const float periodRate = BoxText::toSingle(annualRate / 12 * compoundingPeriod);
    const float periods = BoxText::toSingle(months / compoundingPeriod);
    return std::pow(1 + double(periodRate) / 100, double(periods));
}

double simpleFraction(double annualRate, double months)
{
    return double(BoxText::toSingle(annualRate / 12 * months)) / 100;
}

AfterTax afterWithholding(double interest, RuleSet rules, Withholding::Unit unit)
{
    // Deposits are never held in NISA: both of today's rule sets withhold alike.
    if (RuleSets::isCurrent(rules)) {
        const Withholding::Parts parts = Withholding::parts(interest, unit);
        return {interest - parts.total(), parts, true};
    }
    // Under the older rules a flat 20 % is withheld, with no parts and split false.
    return {interest * 0.8, {}, false};
}

} // namespace DepositInterest
