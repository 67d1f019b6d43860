#pragma once

#include "foreign_stock/foreignstocktexts.h"
#include "numbers/outcome.h"
#include "rules/ruleset.h"

#include <QtGlobal>

// The profit and loss in yen of a foreign stock trade over the window's texts: the buying side
// (amount A and commission Cb), and the trial of a selling price, which the profit-and-loss
// button and both price searches share. The purchase and its commission are converted at TTS,
// the sale and its commission at TTB.
//
// The commission is the same under every rule set: brokers quote foreign commissions with the
// consumption tax in them. Under today's rules 20.315 % is charged on the gain in yen (nothing
// on a loss, nothing in NISA), and the profit shown is what remains after it.
class ForeignProfitAndLoss
{
public:
    struct BuyingSide
    {
        qint32 amount;    // A, whole units of the currency
        float commission; // Cb, a single, not rounded
    };

    // The inputs every trial reads, read once.
    struct Position
    {
        double shares;
        double tts;
        double ttb;
    };

    struct Calculation
    {
        ForeignStockTexts texts; // inputs, settings and results after the calculation
        double profit;           // as `soneki` shows it
    };

    // Units of the currency above which the target-price search warns.
    static constexpr qint32 commissionLimit = 100'000'000;

    // The profit-and-loss button: checks the inputs, works out the buying side and tries the
    // selling price in `urine`.
    static Outcome<Calculation> calculate(ForeignStockTexts texts,
                                          RuleSet rules = RuleSet::Described);

    // `tts`, `kabusuu` and `ttb` read as numbers; `kaine` is checked too, so that a bad input
    // is reported before anything is computed.
    static Outcome<Position> position(const ForeignStockTexts &texts);

    // A from `kaine` and `kabusuu`, written into `kai`, and Cb by the commission rule, which
    // may rewrite the buying-side setting fields.
    static Outcome<BuyingSide> buyingSide(ForeignStockTexts &texts, const Position &position);

    // Tries the selling price in `urine`: writes `uri`, `yaku`, (under today's rules)
    // `capital` and `soneki`, may rewrite the selling-side setting fields, and gives the profit
    // as `soneki` shows it. On failure `texts` is left half written; callers work on a copy.
    static Outcome<double> trial(ForeignStockTexts &texts, const BuyingSide &buying,
                                 const Position &position, RuleSet rules = RuleSet::Described);
};
