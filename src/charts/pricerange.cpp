#include "charts/pricerange.h"

#include <algorithm>
#include <cmath>

PriceRange PriceRange::around(const QList<double> &values)
{
    if (values.isEmpty())
        return {0, 1};
    const auto [min, max] = std::minmax_element(values.cbegin(), values.cend());
    // A quarter of the span on each side, and never less than a twentieth of the largest value,
    // so that values close together still show the curve around them.
    const double margin = std::max({(*max - *min) * 0.25, std::abs(*max) * 0.05, 0.01});
    return {std::max(0.0, *min - margin), *max + margin};
}

QList<double> PriceRange::steps(int count) const
{
    QList<double> values;
    if (count < 2) {
        values.append(m_low);
        return values;
    }
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(i == count - 1 ? m_high : m_low + (m_high - m_low) * i / (count - 1));
    return values;
}
