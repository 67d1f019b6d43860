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

Parts parts(double taxable, Unit unit)
{
    if (!(taxable > 0))
        return {};
    const double perUnit = unit == Unit::Cent ? 100.0 : 1.0;
    const double units = taxable * perUnit;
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
