#include "stock/pricebisection.h"

Outcome<PriceBisection::Result> PriceBisection::run(const Steps &steps, double target, double low,
                                                    double high)
{
    Result result{QString(), 0.0, false, 0};
    double difference = 0;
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
        result.found = difference > 0 && difference < band;
    }
    return result;
}
