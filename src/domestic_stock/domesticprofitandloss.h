#pragma once

#include "domestic_stock/domesticstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"

#include <QString>
#include <QtGlobal>

// The profit and loss of a domestic stock trade over the window's texts: the buying side
// (amount K and commission B), and the evaluation of a selling price, which the
// profit-and-loss button and both price searches share.
//
// Every result is written as its "Currency" text, and later steps read that text back, so a
// tax enters the profit as the whole yen its box shows.
//
// Under the rules of the program's time the commission has its minimum on both sides, the
// consumption tax is 5 %, the transaction tax is the record's rate and the capital-gains tax
// is 1.05 % of the selling amount when it is withheld. Under today's rules a free-setting
// commission has no minimum, the consumption tax is 10 %, there is no transaction tax, and
// 20.315 % is charged on the gain (nothing on a loss, nothing in NISA), withheld or declared
// alike.
class DomesticProfitAndLoss
{
public:
    struct BuyingSide
    {
        qint32 amount;       // K, whole yen
        float commission;    // B, a single, not rounded
        bool beyondSchedule; // K above the schedule while the schedule prices this side: the
                             // user is told, the minimum applies
    };

    // The capital-gains taxation in `flag2`: withheld at the sale ("源泉分離課税") or declared
    // separately ("申告分離課税"). The evaluation turns any other text into the first.
    static inline const QString withheldAtSale = QStringLiteral("1");
    static inline const QString declaredSeparately = QStringLiteral("2");

    // How the evaluation treats the securities transaction tax rate.
    enum class TransactionTaxRate {
        AsStored,      // the rate the record holds
        SetBySchedule, // the searches: a selling side on the schedule also sets the rate to 0.1 %
    };

    struct Evaluation
    {
        qint32 sellingAmount;       // S, the selling amount as its box shows it
        double profit;              // the profit or loss as its box shows it
        bool sellingBeyondSchedule; // S above the schedule while the schedule prices the side
    };

    struct Calculation
    {
        DomesticStockTexts texts; // inputs, settings and results after the calculation
        BuyingSide buying;
        Evaluation evaluation;
    };

    // The profit-and-loss button: checks the inputs, works out the buying side and evaluates
    // the selling price in `urine` with the stored transaction tax rate.
    static Outcome<Calculation> calculate(DomesticStockTexts texts,
                                          RuleSet rules = RuleSet::Described);

    // K from `kaine` and `kabusuu`, written into `kai`, and B by the commission rule, which may
    // write the buying-side setting fields.
    static Outcome<BuyingSide> buyingSide(DomesticStockTexts &texts,
                                          RuleSet rules = RuleSet::Described);

    // Evaluates the selling price in `urine`: writes `uri` to `soneki`, may write `flag2`, the
    // selling-side setting fields and (SetBySchedule, under the rules of the program's time
    // only) `torihikizei`. On failure `texts` is left half written; callers work on a copy.
    static Outcome<Evaluation> evaluate(DomesticStockTexts &texts, const BuyingSide &buying,
                                        TransactionTaxRate rate,
                                        RuleSet rules = RuleSet::Described);
};
