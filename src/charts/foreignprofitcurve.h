#pragma once

#include "charts/chartdata.h"
#include "foreign_stock/foreignstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"

// The chart of the foreign stock window: the profit in yen after both commissions against the
// selling price in the currency, each point tried as the profit-and-loss button tries a
// selling price, over a range that holds the buying price, the selling price, the break-even
// price and (with an expected profit) the target price, as the window's searches find them.
namespace ForeignProfitCurve {

constexpr int defaultPoints = 500;

// The window's message when an input cannot be used, as its buttons would show it.
// Every trial and search follows `rules`, as the window's buttons do.
Outcome<ChartData> compute(const ForeignStockTexts &texts, RuleSet rules,
                           int points = defaultPoints);

} // namespace ForeignProfitCurve
