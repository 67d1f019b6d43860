#include "rules/withholding.h"

#include "numbers/boxtext.h"
#include "rules/currentrules.h"

#include <cmath>

namespace Withholding {

namespace {

// One part cut down to whole units. A product that misses a whole unit only by the error of
// binary fractions (20,000 x 0.05) counts as that whole unit.
double cutDown(double units)
{
    const double nearest = std::round(units);
    if (std::abs(units - nearest) < 1e-6)
        return nearest;
    return std::floor(units);
}

} // namespace

qint64 cutPart(qint64 yen, qint64 ratePer100000)
{
    if (yen <= 0 || ratePer100000 <= 0)
        return 0;
    // 128 bits hold the product of any yen amount and a rate, so nothing overflows.
    const __int128 product = static_cast<__int128>(yen) * ratePer100000;
    return static_cast<qint64>(product / CurrentRules::withholdingRateScale);
}

qint64 nationalPart(qint64 yen)
{
    return cutPart(yen, CurrentRules::nationalWithholdingPer100000);
}

qint64 localPart(qint64 yen)
{
    return cutPart(yen, CurrentRules::localWithholdingPer100000);
}

Parts parts(double taxable, Unit unit)
{
    if (!(taxable > 0))
        return {};
    const double perUnit = unit == Unit::Cent ? 100.0 : 1.0;
    const double units = taxable * perUnit;
    // A whole number of units (below 2^53, where a double still counts every unit) is worked
    // exactly in integers, so the calculators and the ledger's year agree to the yen.
    const double whole = std::round(units);
    if (std::abs(units - whole) < 1e-6 && whole < 9.0e15) {
        const auto count = static_cast<qint64>(whole);
        return {static_cast<double>(nationalPart(count)) / perUnit,
                static_cast<double>(localPart(count)) / perUnit};
    }
    return {cutDown(units * CurrentRules::nationalWithholdingRate) / perUnit,
            cutDown(units * CurrentRules::localWithholdingRate) / perUnit};
}

QString describeYen(const Parts &parts)
{
    using BoxText::Pattern;
    return u"所得税・復興特別所得税 "_qs + BoxText::formatValue(parts.national, Pattern::Currency)
           + u" / 住民税 "_qs + BoxText::formatValue(parts.local, Pattern::Currency);
}

QString describeCurrency(const Parts &parts)
{
    using BoxText::Pattern;
    return u"所得税・復興特別所得税 "_qs
           + BoxText::formatValue(parts.national, Pattern::TwoDecimals) + u" / 住民税 "_qs
           + BoxText::formatValue(parts.local, Pattern::TwoDecimals);
}

} // namespace Withholding
