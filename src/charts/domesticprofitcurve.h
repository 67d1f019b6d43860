#pragma once

#include "charts/chartdata.h"
#include "domestic_stock/domesticstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"

// The chart of the domestic stock window: the profit after every cost and tax against the
// selling price, each point evaluated as the profit-and-loss button evaluates a selling price,
// over a range that holds the buying price, the selling price, the break-even price and (with
// an expected profit) the target price. The two found prices are those the window's searches
// find.
namespace DomesticProfitCurve {

constexpr int defaultPoints = 500;

// The window's message when an input cannot be used, as its buttons would show it.
// Every evaluation and search follows `rules`, as the window's buttons do.
Outcome<ChartData> compute(const DomesticStockTexts &texts, RuleSet rules,
                           int points = defaultPoints);

} // namespace DomesticProfitCurve
