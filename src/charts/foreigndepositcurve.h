#pragma once

#include "charts/chartdata.h"
#include "deposits/foreigndeposit.h"
#include "numbers/outcome.h"

// The chart of the foreign-currency deposit window: the real profit and the yen at maturity
// against the TTB rate at maturity, each point computed as the window's "計算" computes it with
// that rate, over a range that holds the TTS rate, the TTB rate entered and the break-even
// TTB, the rate at which the real profit turns zero.
namespace ForeignDepositCurve {

constexpr int defaultPoints = 500;

// The break-even TTB: the lowest rate at which the real profit as shown is no longer a loss,
// found to a millionth of a yen by halving, each trial computed by the window's calculation.
// None when every rate breaks even (no principal) or none does.
std::optional<double> breakEvenTtb(const ForeignDeposit::Inputs &inputs, RuleSet rules);

// The window's message when an input cannot be used, as its button would show it.
// Every rate is computed under `rules`, as the window's button computes.
Outcome<ChartData> compute(const ForeignDeposit::Inputs &inputs, RuleSet rules,
                           int points = defaultPoints);

} // namespace ForeignDepositCurve
