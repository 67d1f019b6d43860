#pragma once

#include "numbers/usablenumber.h"
#include "rules/ruleset.h"
#include "rules/withholding.h"

#include <QString>

// The interest terms that both deposits share: a yearly rate in percent over a deposit period
// in months, simple or compounded at an interval of months.
namespace DepositInterest {

// The compounding period as the calculations take it: 0 for simple interest, asked for only by
// the text "0" (also as an input method types it, "０"), or a period of more than 0 months.
// Otherwise the message naming the box: an empty box, a text that is not a usable number, or a
// zero written otherwise than "0" ("00", "0.0"), which would divide by zero.
UsableNumber::Reading compoundingPeriod(const QString &text);

// What one unit grows to under compound interest: (1 + p / 100) to the power n, with the rate
// per compounding period p = R / 12 x C and the number of periods n = D / C both held in single
// precision (n may be a fraction). C is more than 0.
double compoundGrowth(double annualRate, double months, double compoundingPeriod);

// The fraction of the principal that simple interest adds: R / 12 x D, held in single
// precision, over 100.
double simpleFraction(double annualRate, double months);

// The interest that remains after the tax withheld at source: 80 % under the rules of the
// program's time; under today's rules the interest less the tax's two parts, each cut to
// `unit` (Withholding::parts), which `parts` then holds.
struct AfterTax
{
    double interest = 0;      // what remains
    Withholding::Parts parts; // today's rules only
    bool split = false;       // the tax was withheld as two parts
};
AfterTax afterWithholding(double interest, RuleSet rules, Withholding::Unit unit);

// The box names of the deposit windows' messages.
inline const QString compoundingPeriodBox = QStringLiteral("複利期間");
inline const QString depositPeriodBox = QStringLiteral("預入期間");

} // namespace DepositInterest
