#pragma once

#include "numbers/outcome.h"

#include <QString>

#include <functional>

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
