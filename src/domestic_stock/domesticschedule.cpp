/*
 * Holds the six-tier table in a function-local static, built once on first use and returned by
 * reference, so the pointers from tierFor stay valid for the program's life. tierFor walks the
 * tiers in ascending `upTo` and returns the first tier that covers the amount.
 */
#include "domestic_stock/domesticschedule.h"

const QList<DomesticSchedule::Tier> &DomesticSchedule::tiers()
{
    static const QList<Tier> table{
        {1'000'000, 0.0115, 0, QStringLiteral("100万円以下"), QStringLiteral("約定代金の1.150%"),
         QString()},
        {5'000'000, 0.009, 2'500, QStringLiteral("100万円超500万円以下"),
         QStringLiteral("約定代金の0.900%"), QStringLiteral("2,500円")},
        {10'000'000, 0.007, 12'500, QStringLiteral("500万円超1000万円以下"),
         QStringLiteral("約定代金の0.700%"), QStringLiteral("12,500円")},
        {30'000'000, 0.00575, 25'000, QStringLiteral("1000万円超3000万円以下"),
         QStringLiteral("約定代金の0.575%"), QStringLiteral("25,000円")},
        {50'000'000, 0.00375, 85'000, QStringLiteral("3000万円超5000万円以下"),
         QStringLiteral("約定代金の0.375%"), QStringLiteral("85,000円")},
        {upperBound, 0.00225, 160'000, QStringLiteral("5000万円超1億円以下"),
         QStringLiteral("約定代金の0.225%"), QStringLiteral("160,000円")},
    };
    return table;
}

const DomesticSchedule::Tier *DomesticSchedule::tierFor(qint32 amount)
{
    // For example, 1,000,000 gives the first tier, 1,000,001 the second, and 100,000,001 nullptr.
    for (const Tier &tier : tiers()) {
        if (amount <= tier.upTo)
            return &tier;
    }
    return nullptr;
}
