/*
 * Works out the domestic stock commission for buying and selling, from either the free settings or
 * the fee schedule. beforeMinimum gives the raw amount together with the field writes that a
 * schedule tier implies. buying keeps the result as a float and selling converts it to a whole
 * long, and both raise it to the minimum when minimumApplies holds. apply then copies those writes
 * into the caller's kind, rate and amount texts.
 */
#include "domestic_stock/domesticcommission.h"

#include "domestic_stock/domesticmessages.h"
#include "domestic_stock/domesticschedule.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"

namespace {

// A free-setting rate or amount. A field that was never set (an empty text, as in a record
// that no calculation and no fee settings dialog has touched) counts as 0, as the dialog
// would store it; any other text must be a usable number, not below 0.
UsableNumber::Reading readSetting(const QString &text, const QString &box)
{
    if (text.isEmpty())
        return {0.0, {}};
    return UsableNumber::read(text, box);
}

} // namespace

Outcome<DomesticCommission::BeforeMinimum>
DomesticCommission::beforeMinimum(Side side, const Settings &settings, qint32 amount)
{
    // For the free setting, commission = amount × rate + fixed, with nothing written back; for
    // example, 1,000,000 at rate 0.001 plus 100 gives 1,100.
    if (settings.kind == freeSettingKind) {
        const bool buying = side == Side::Buying;
        const auto rate = readSetting(settings.rate, buying ? DomesticMessages::Box::buyingRate
                                                            : DomesticMessages::Box::sellingRate);
        if (!rate)
            return Outcome<BeforeMinimum>::failure(rate.message);
        const auto fixed
            = readSetting(settings.amount, buying ? DomesticMessages::Box::buyingAmount
                                                  : DomesticMessages::Box::sellingAmount);
        if (!fixed)
            return Outcome<BeforeMinimum>::failure(fixed.message);
        return BeforeMinimum{double(amount) * *rate + *fixed, {}};
    }

    // Otherwise the schedule tier for the amount supplies the rate and fixed amount, and returns
    // those and the schedule kind as writes for the record.
    const DomesticSchedule::Tier *tier = DomesticSchedule::tierFor(amount);
    // The 0 here becomes the minimum in buying and selling, because this branch is reached only
    // when the kind is not the free setting, so minimumApplies holds.
    if (!tier)
        return BeforeMinimum{0.0,
                             {}}; // beyond the schedule: the minimum applies, nothing is recorded
    return BeforeMinimum{double(amount) * tier->rate + double(tier->fixedAmount),
                         {{Field::Rate, BoxText::numberToText(tier->rate)},
                          {Field::Amount, BoxText::numberToText(double(tier->fixedAmount))},
                          {Field::Kind, scheduleKind}}};
}

bool DomesticCommission::minimumApplies(const Settings &settings, RuleSet rules)
{
    // The minimum is skipped only for the free setting under the current rules; any other rule set
    // applies it to free settings as well.
    return !RuleSets::isCurrent(rules) || settings.kind != freeSettingKind;
}

Outcome<DomesticCommission::Buying> DomesticCommission::buying(const Settings &settings,
                                                               qint32 amount, RuleSet rules)
{
    auto raw = beforeMinimum(Side::Buying, settings, amount);
    if (!raw)
        return Outcome<Buying>::failure(raw.message());
    // The buying commission is kept as a single, fractions of a yen included.
    float commission = BoxText::toSingle(raw->commission);
    if (!UsableNumber::fits(double(commission)))
        return Outcome<Buying>::failure(DomesticMessages::commissionOutOfRange);
    if (minimumApplies(settings, rules) && commission < float(DomesticSchedule::minimumCommission))
        commission = float(DomesticSchedule::minimumCommission);
    return Buying{commission, raw->writes};
}

Outcome<DomesticCommission::Selling> DomesticCommission::selling(const Settings &settings,
                                                                 qint32 amount, RuleSet rules)
{
    auto raw = beforeMinimum(Side::Selling, settings, amount);
    if (!raw)
        return Outcome<Selling>::failure(raw.message());
    // An empty result means the commission does not fit a long, and it is reported as out of
    // range.
    const auto commission = BoxText::toLong(raw->commission);
    if (!commission)
        return Outcome<Selling>::failure(DomesticMessages::commissionOutOfRange);
    if (!minimumApplies(settings, rules))
        return Selling{*commission, raw->writes};
    return Selling{qMax(*commission, DomesticSchedule::minimumCommission), raw->writes};
}

void DomesticCommission::apply(const QList<FieldWrite> &writes, QString &kind, QString &rate,
                               QString &amount)
{
    // Writes apply in order, so a later write to the same field wins. Fields with no write keep
    // their text, and for a free setting that means all three do.
    for (const FieldWrite &write : writes) {
        switch (write.field) {
        case Field::Rate:
            rate = write.text;
            break;
        case Field::Amount:
            amount = write.text;
            break;
        case Field::Kind:
            kind = write.text;
            break;
        }
    }
}
