#pragma once

#include <QString>

#include <optional>

// The interest terms that both deposits share: a yearly rate in percent over a deposit period
// in months, simple or compounded at an interval of months.
namespace DepositInterest {

// Only the text "0" asks for simple interest; any other text is a compounding period.
bool isSimple(const QString &compoundingPeriod);

// What one unit grows to under compound interest: (1 + p / 100) to the power n, with the rate
// per compounding period p = R / 12 x C and the number of periods n = D / C both held in single
// precision (n may be a fraction). No value when the compounding period is not a number or is
// a zero written otherwise than "0" ("00", "0.0").
std::optional<double> compoundGrowth(double annualRate, double months,
                                     const QString &compoundingPeriod);

// The fraction of the principal that simple interest adds: R / 12 x D, held in single
// precision, over 100.
double simpleFraction(double annualRate, double months);

} // namespace DepositInterest
