#pragma once

// The figures of today's Japanese tax and fee rules that the calculations use when a rule set
// of today is in force. The rules of the program's own time stay where their calculations are.
namespace CurrentRules {

// Tax on the gain from selling listed shares, and on deposit interest, since 2014: income tax
// 15 %, special reconstruction income tax 0.315 % (2.1 % of the income tax, charged from 2013
// to 2037) and inhabitant tax 5 %, 20.315 % in all. Shares are taxed on the gain only (the
// selling amount less the buying amount, the commissions and the consumption tax on them),
// and nothing is charged on a loss; withheld in a specified account or declared, the rate is
// the same.
constexpr double capitalGainsTaxRate = 0.20315;

// Interest on yen and foreign-currency deposits is taxed separately at source at the same
// 20.315 % (income tax 15 %, reconstruction tax 0.315 %, inhabitant tax on interest 5 %).
// Deposits cannot be held in NISA, so the tax-exempt account changes nothing for them.
constexpr double depositWithholdingRate = 0.20315;

// Consumption tax on brokerage commissions since October 2019: the standard rate of 10 %
// (national 7.8 %, local 2.2 %).
constexpr double consumptionTaxRate = 0.10;

// The securities transaction tax was abolished at the end of March 1999.
constexpr double transactionTaxRate = 0.0;

// Gains on shares in a NISA account are free of tax.
constexpr double nisaCapitalGainsTaxRate = 0.0;

} // namespace CurrentRules
