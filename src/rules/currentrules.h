#pragma once

// The figures of today's Japanese tax and fee rules that the calculations use when a rule set
// of today is in force. The rules of the program's own time stay where their calculations are.
namespace CurrentRules {

// Tax on the gain from selling listed shares, and on deposit interest, since 2014: income tax
// 15 % (租税特別措置法 37条の10 and 37条の11 for the gain, 3条 for interest), special
// reconstruction income tax of 2.1 % of the income tax, 0.315 % (復興財源確保法 28条, charged
// from 2013 to 2037), and inhabitant tax 5 % (地方税法: 株式等譲渡所得割 and 利子割), 20.315 % in
// all. Shares are taxed on the gain only (the selling amount less the buying amount, the
// commissions and the consumption tax on them), and nothing is charged on a loss; withheld in a
// specified account or declared, the rate is the same.
constexpr double incomeTaxRate = 0.15;
constexpr double reconstructionTaxRate = 0.00315;
constexpr double inhabitantTaxRate = 0.05;

// A broker withholding on the gain and a bank withholding on interest work out two taxes and
// cut each to the yen: the national part, income tax and reconstruction tax together at
// 15.315 %, with the fraction of a yen dropped (国税通則法 119), and the local part, inhabitant
// tax at 5 %, with the fraction of a yen dropped as well (地方税法, the 1-yen rule
// of 利子割 and 株式等譲渡所得割). A bank withholding on foreign-currency interest cuts each
// part to the cent of the currency. Withholding::parts does the split.
constexpr double nationalWithholdingRate = incomeTaxRate + reconstructionTaxRate;
constexpr double localWithholdingRate = inhabitantTaxRate;
constexpr double capitalGainsTaxRate = nationalWithholdingRate + localWithholdingRate;

// The same two rates as whole hundred-thousandths, for the exact form of the withholding on a
// whole number of yen (Withholding::nationalPart and localPart): 15,315 and 5,000 in 100,000.
constexpr long long withholdingRateScale = 100'000;
constexpr long long nationalWithholdingPer100000 = 15'315;
constexpr long long localWithholdingPer100000 = 5'000;

// Interest on yen and foreign-currency deposits is taxed separately at source at the same two
// parts. Deposits cannot be held in NISA, so the tax-exempt account changes nothing for them.
constexpr double depositWithholdingRate = capitalGainsTaxRate;

// Consumption tax on brokerage commissions since October 2019: the standard rate of 10 %
// (national 7.8 %, local 2.2 %).
constexpr double consumptionTaxRate = 0.10;

// The securities transaction tax was abolished at the end of March 1999.
constexpr double transactionTaxRate = 0.0;

// Gains on shares in a NISA account are free of tax (租税特別措置法 9条の8 for dividends,
// 37条の14 for the gain).
constexpr double nisaCapitalGainsTaxRate = 0.0;

// From 2024 a NISA account takes at most 2,400,000 yen of purchases a year in its growth
// investment quota (成長投資枠, 租税特別措置法 37条の14), counted by the purchase amount. A
// larger purchase is computed as if all of it were in NISA, and the window says so.
constexpr double nisaGrowthQuota = 2'400'000;

} // namespace CurrentRules
