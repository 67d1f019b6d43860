#pragma once

#include "foreign_stock/foreignprofitandloss.h"
#include "foreign_stock/foreignstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"

#include <QString>
#include <QStringList>

// The two searches for a selling price of the foreign stock window: the break-even price, and
// the price at which the yen profit just exceeds the expected profit in `kitairieki`. Under the
// rules of the program's time both bisect over prices to the cent, held as singles; every
// trial writes its price into `urine` and tries it, so the results always show the last
// trial, under the rule set in force.
class ForeignPriceSearch
{
public:
    struct Result
    {
        ForeignStockTexts texts;  // after the search, `urine` and `kabusuu` reformatted
        QStringList prices;       // the trial prices, in order
        bool found = false;       // the stop rule was met; otherwise all 21 trials ran
        double profit = 0;        // the profit of the last trial, as shown
        QString caption;          // what the label under the selling price says after the search
        bool beyondLimit = false; // the target search's buying amount is above 100,000,000
    };

    static Outcome<Result> breakEven(ForeignStockTexts texts, RuleSet rules = RuleSet::Described);
    static Outcome<Result> targetPrice(ForeignStockTexts texts, RuleSet rules = RuleSet::Described);

private:
    // Under today's rules: the lowest price to the cent, from 0 up, whose profit reaches the
    // target (GridSearch), or the message that none within the range does.
    static Outcome<Result> lowestPrice(ForeignStockTexts texts,
                                       const ForeignProfitAndLoss::Position &,
                                       const ForeignProfitAndLoss::BuyingSide &, double target,
                                       float high, RuleSet rules);
    static Outcome<Result> search(ForeignStockTexts texts, const ForeignProfitAndLoss::Position &,
                                  const ForeignProfitAndLoss::BuyingSide &, double target,
                                  float high, bool lift, RuleSet rules);
};
