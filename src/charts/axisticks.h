#pragma once

#include <QList>

// Where an axis carries its numbers: at round values (1, 2 or 5 times a power of ten apart),
// so that the labels read easily.
namespace AxisTicks {

// The distance between ticks that gives about `wanted` ticks over a span.
double step(double span, int wanted);

// The ticks from min to max, both included where they fall on a tick.
QList<double> ticks(double min, double max, double step);

} // namespace AxisTicks
