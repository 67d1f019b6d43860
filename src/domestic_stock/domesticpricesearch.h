#pragma once

#include "domestic_stock/domesticprofitandloss.h"
#include "domestic_stock/domesticstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"
#include "stock/pricebisection.h"

#include <QList>
#include <QString>

// The two searches for a selling price: the break-even price, and the price at which the
// profit just exceeds the expected profit in `kitairieki`. Under the rules of the program's
// time both bisect over whole-yen prices in at most 21 trials; every trial writes its price
// into `urine` and evaluates it, so the results always show the full calculation of the last
// trial. Each trial is the evaluation of the profit-and-loss button under the same rule set.
class DomesticPriceSearch
{
public:
    struct Trial
    {
        QString price;              // the trial price as `urine` held it
        qint32 sellingAmount;       // S of the trial
        double difference;          // D: the profit shown minus the target
        bool sellingBeyondSchedule; // S above the schedule: the user is told after the trial
        DomesticStockTexts texts;   // the texts right after the trial was evaluated
    };

    struct Result
    {
        DomesticStockTexts texts; // after the search, `urine` and `kabusuu` reformatted
        DomesticProfitAndLoss::BuyingSide buying;
        QList<Trial> trials;
        bool found = false; // the stop rule was met; otherwise all 21 trials ran
        double profit = 0;  // the profit of the last trial, as shown
        QString caption;    // what the label under the selling price says after the search
    };

    static constexpr int maximumTrials = PriceBisection::maximumTrials;

    static Outcome<Result> breakEven(DomesticStockTexts texts, RuleSet rules = RuleSet::Described);
    static Outcome<Result> targetPrice(DomesticStockTexts texts,
                                       RuleSet rules = RuleSet::Described);

    // Under today's rules a search looks at every whole-yen price it needs to, from the buying
    // price up, and gives the lowest whose profit reaches the target (GridSearch); below a
    // qualifying price it keeps looking while fewer than this many prices in a row fall short.
    static constexpr qint64 lookBack = 16;

private:
    static Outcome<Result> lowestPrice(DomesticStockTexts texts,
                                       const DomesticProfitAndLoss::BuyingSide &buying,
                                       double target, qint32 low, qint32 high,
                                       const QString &caption, RuleSet rules);
    static Outcome<Result> search(DomesticStockTexts texts,
                                  const DomesticProfitAndLoss::BuyingSide &buying, double target,
                                  qint32 low, qint32 high, const QString &caption, RuleSet rules);
};
