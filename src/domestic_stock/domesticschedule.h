#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The domestic commission schedule: six tiers of contract amount, each with a rate and a fixed
// amount, up to 100,000,000 yen. The fee settings dialog shows the same table, so the captions
// live here with the numbers.
class DomesticSchedule
{
public:
    struct Tier
    {
        qint32 upTo;           // highest contract amount of the tier, inclusive
        double rate;           // fraction of the contract amount
        qint32 fixedAmount;    // yen
        QString caption;       // "100万円以下"
        QString rateCaption;   // "約定代金の1.150%"
        QString amountCaption; // "2,500円"; empty for the first tier
    };

    // The highest contract amount the schedule covers.
    static constexpr qint32 upperBound = 100'000'000;
    // The lowest commission of either side, under the schedule and under free setting.
    static constexpr qint32 minimumCommission = 2'500;

    static const QList<Tier> &tiers();

    // The tier of a contract amount; the first tier also covers zero and negative amounts.
    // nullptr above the schedule.
    static const Tier *tierFor(qint32 amount);
};
