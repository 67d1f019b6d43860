#pragma once

#include "numbers/outcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The bisection over a selling price that the price searches of both stock windows run. Each
// trial writes its price into the selling-price box and evaluates it; the search stops at the
// first trial whose profit above the target lies strictly between 0 and 100 yen, from the 20th
// trial on also between 0 and 1,000 yen, and never makes more than 21 trials.
//
// A trial within a yen of the target moves no bound: the price stays for the next trial.
class PriceBisection
{
public:
    static constexpr int maximumTrials = 21;

    // What differs between the windows: how prices are narrowed and written, and what a trial
    // computes.
    struct Steps
    {
        // The trial price between two bounds, as the selling-price box takes it.
        std::function<QString(double low, double high)> midpoint;
        // A trial price read back as the new low or high bound.
        std::function<Outcome<double>(const QString &price)> bound;
        // The lift of the last trial's price when the trial before it fell short of the
        // target; none when empty.
        std::function<QString(const QString &price)> lift;
        // Evaluates a trial price; gives the profit as its box shows it.
        std::function<Outcome<double>(const QString &price)> trial;
    };

    struct Result
    {
        QString price; // the last trial price
        double profit; // its profit, as shown
        bool found;    // the stop rule was met; otherwise all 21 trials ran
        int trials;    // how many trials ran
    };

    static Outcome<Result> run(const Steps &steps, double target, double low, double high);
};

// The search for a selling price under today's rules: the lowest price on the window's grid
// (whole yen, or hundredths of the currency) whose profit, as the profit-and-loss button
// evaluates it, is the target or more. Prices are counted in grid steps from 0.
//
// The profit rises with the price, except where it steps down: where a commission tier begins
// (the search is told those steps), and by a few yen where a commission or a tax part is cut
// to a whole unit. Each stretch between two tier edges is searched by halving, and below the
// price found the search keeps looking while fewer than `lookBack` prices in a row fall short,
// which covers the small steps.
class GridSearch
{
public:
    struct Range
    {
        qint64 low;             // the lowest price the search may give, in steps
        qint64 high;            // the highest
        QList<qint64> stepDown; // steps at which the profit may fall below the step before
        qint64 lookBack;        // see above; at least 1
    };

    // The profit of a price, in steps.
    using Trial = std::function<Outcome<double>(qint64 step)>;

    // The lowest qualifying step, or none within the range.
    static Outcome<std::optional<qint64>> lowest(const Trial &trial, double target,
                                                 const Range &range);
};
