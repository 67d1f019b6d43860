/*
 * Picks a round tick spacing for a span of values, then lists the multiples of a spacing that fall
 * inside a range.
 */
#include "charts/axisticks.h"

#include <cmath>

namespace AxisTicks {

double step(double span, int wanted)
{
    if (!(span > 0) || wanted < 1)
        return 1;
    const double rough = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    // Example: span 730 with 5 wanted gives rough 146, power 100 and fraction 1.46, so nice is 1
    // and the step is 100.
    const double nice = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
    return nice * power;
}

QList<double> ticks(double min, double max, double step)
{
    QList<double> result;
    if (!(step > 0) || !(max >= min))
        return result;
    // A tick a hair beyond the end through rounding still counts as on it.
    const double slack = step * 1e-9;
    for (double n = std::ceil((min - slack) / step); n * step <= max + slack; n += 1) {
        const double tick = n * step;
        // A value within slack of zero is stored as exactly 0, so rounding leaves no tiny nonzero
        // tick.
        result.append(std::abs(tick) < slack ? 0.0 : tick);
        // Stops near a thousand ticks when the step is tiny against the range.
        if (result.size() > 1000)
            break;
    }
    return result;
}

} // namespace AxisTicks
