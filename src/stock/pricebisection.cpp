/*
 * Two price searches over a profit callback. PriceBisection::run halves between a low and a high
 * bound, using the window's Steps to format, read back and evaluate each trial price.
 * GridSearch::lowest works on integer grid steps, stretch by stretch between commission tier
 * edges: it halves each stretch, then scans downward for small dips. Both return the first failing
 * callback's message.
 */
#include "stock/pricebisection.h"

#include <algorithm>

Outcome<PriceBisection::Result> PriceBisection::run(const Steps &steps, double target, double low,
                                                    double high)
{
    Result result{QString(), 0.0, false, 0};
    double difference = 0;
    // difference carries the previous trial's profit minus the target into the next pass.
    for (int n = 0; n < maximumTrials && !result.found; ++n) {
        if (n == 0) {
            result.price = steps.midpoint(low, high);
        } else if (difference > 1 || difference < -1) {
            const auto bound = steps.bound(result.price);
            if (!bound)
                return Outcome<Result>::failure(bound.message());
            (difference > 1 ? high : low) = *bound;
            result.price = steps.midpoint(low, high);
        }
        // Only on the 21st trial, and only if the 20th fell short, may lift raise the price.
        if (n == maximumTrials - 1 && difference < 0 && steps.lift)
            result.price = steps.lift(result.price);

        const auto profit = steps.trial(result.price);
        if (!profit)
            return Outcome<Result>::failure(profit.message());
        result.profit = *profit;
        result.trials = n + 1;

        difference = *profit - target;
        // Stop just above the target; in the last two trials a wider band will do.
        const double band = n >= maximumTrials - 2 ? 1000 : 100;
        // With a band of 100, a profit 50 over the target stops the search. A profit 150 over
        // stops it only at the 20th or 21st trial.
        result.found = difference > 0 && difference < band;
    }
    return result;
}

Outcome<std::optional<qint64>> GridSearch::lowest(const Trial &trial, double target,
                                                  const Range &range)
{
    using Found = std::optional<qint64>;
    // Stretch starts are range.low, then each sorted edge above the previous start and not above
    // high. For example, low 10, high 100 and stepDown {50, 30, 30, 200} give starts 10, 30, 50.
    QList<qint64> starts{range.low};
    QList<qint64> edges = range.stepDown;
    std::sort(edges.begin(), edges.end());
    for (qint64 edge : edges) {
        if (edge > starts.last() && edge <= range.high)
            starts.append(edge);
    }
    // A lookBack of 0 or less still scans one step.
    const qint64 lookBack = std::max<qint64>(range.lookBack, 1);

    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qint64 first = starts[i];
        // Each stretch ends one step before the next start; the last stretch runs to high.
        const qint64 last = i + 1 < starts.size() ? starts[i + 1] - 1 : range.high;

        // Halving over the stretch: `below` falls short, `above` qualifies.
        std::optional<qint64> above;
        const auto atLast = trial(last);
        if (!atLast)
            return Outcome<Found>::failure(atLast.message());
        qint64 from = last; // the scan below starts under this step
        // If even the stretch's top falls short, no halving is done and the scan starts just below
        // last.
        if (*atLast >= target) {
            const auto atFirst = trial(first);
            if (!atFirst)
                return Outcome<Found>::failure(atFirst.message());
            if (*atFirst >= target)
                return Found(first);
            qint64 below = first;
            qint64 qualifying = last;
            // Invariant: below falls short and qualifying meets the target, so the loop ends with
            // them one step apart.
            while (qualifying - below > 1) {
                const qint64 middle = below + (qualifying - below) / 2;
                const auto profit = trial(middle);
                if (!profit)
                    return Outcome<Found>::failure(profit.message());
                (*profit >= target ? qualifying : below) = middle;
            }
            above = qualifying;
            from = qualifying;
        }

        // A lower price may still qualify just before one of the small steps down.
        qint64 shortInARow = 0;
        // The count resets on each qualifying step, so the scan goes on while qualifying prices
        // keep turning up. It never goes under first.
        for (qint64 step = from - 1; step >= first && shortInARow < lookBack; --step) {
            const auto profit = trial(step);
            if (!profit)
                return Outcome<Found>::failure(profit.message());
            if (*profit >= target) {
                above = step;
                shortInARow = 0;
            } else {
                ++shortInARow;
            }
        }
        // The first stretch holding a qualifying step ends the search, since later stretches hold
        // only higher prices.
        if (above)
            return Found(*above);
    }
    // No stretch held a qualifying step.
    return Found();
}
