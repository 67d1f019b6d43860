#include "depositinterest.h"

#include "boxtext.h"

#include <cmath>

namespace DepositInterest {

bool isSimple(const QString &compoundingPeriod)
{
    return compoundingPeriod == u"0";
}

std::optional<double> compoundGrowth(double annualRate, double months,
                                     const QString &compoundingPeriod)
{
    const auto period = BoxText::readDouble(compoundingPeriod);
    if (!period || *period == 0)
        return std::nullopt;
    const float periodRate = BoxText::toSingle(annualRate / 12 * *period);
    const float periods = BoxText::toSingle(months / *period);
    return std::pow(1 + double(periodRate) / 100, double(periods));
}

double simpleFraction(double annualRate, double months)
{
    return double(BoxText::toSingle(annualRate / 12 * months)) / 100;
}

} // namespace DepositInterest
