#pragma once

#include "charts/chartdata.h"
#include "deposits/domesticdeposit.h"
#include "numbers/outcome.h"

// The chart of the yen fixed-term deposit window: what the deposit holds month by month over
// its period, the principal with the interest after withholding, simple and compound side by
// side. Each month's balance is what the window's "計算" shows for a deposit of that many
// months. The compound line compounds at the window's compounding period, or every six months
// (the usual interval of compound yen deposits) when the window asks for simple interest.
namespace DomesticDepositCurve {

inline const QString usualCompounding = QStringLiteral("6");
// Month by month up to this many months; a longer period is drawn at equal steps of months.
constexpr int maximumPoints = 600;

// The window's message when an input cannot be used, as its button would show it.
// Every month is computed under `rules`, as the window's button computes.
Outcome<ChartData> compute(const DomesticDeposit::Inputs &inputs, RuleSet rules);

} // namespace DomesticDepositCurve
