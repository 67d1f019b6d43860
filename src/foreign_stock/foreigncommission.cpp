#include "foreign_stock/foreigncommission.h"

#include "foreign_stock/foreignmessages.h"
#include "numbers/boxtext.h"
#include "numbers/usablenumber.h"

namespace {

// A free-setting rate or amount. A field that was never set (an empty text, as in a record that
// no fee settings dialog has touched) counts as 0, as the dialog would store it; any other text
// must be a usable number, not below 0.
UsableNumber::Reading readSetting(const QString &text, const QString &box)
{
    if (text.isEmpty())
        return {0.0, {}};
    return UsableNumber::read(text, box);
}

// The fixed commission, recorded in the side's fields: no rate, 8 units, kind "1".
double chargeFixed(ForeignCommission::Fields fields)
{
    fields.rate = BoxText::numberToText(0.0);
    fields.amount = BoxText::numberToText(double(ForeignCommission::fixedCommission));
    fields.kind = ForeignCommission::fixedKind;
    return ForeignCommission::fixedCommission;
}

// The free setting's amount × rate + fixed amount, in double.
Outcome<double> freeSetting(ForeignCommission::Fields fields, double amount, const QString &rateBox,
                            const QString &amountBox)
{
    const auto rate = readSetting(fields.rate, rateBox);
    if (!rate)
        return Outcome<double>::failure(rate.message);
    const auto fixed = readSetting(fields.amount, amountBox);
    if (!fixed)
        return Outcome<double>::failure(fixed.message);
    return amount * *rate + *fixed;
}

} // namespace

Outcome<float> ForeignCommission::buying(Fields fields, qint32 amount)
{
    if (fields.kind != freeSettingKind)
        return float(chargeFixed(fields));
    const auto commission = freeSetting(fields, double(amount), ForeignMessages::Box::buyingRate,
                                        ForeignMessages::Box::buyingAmount);
    if (!commission)
        return Outcome<float>::failure(commission.message());
    // Kept as a single, fractions of a unit included.
    const float single = BoxText::toSingle(*commission);
    if (!UsableNumber::fits(double(single)))
        return Outcome<float>::failure(ForeignMessages::commissionOutOfRange);
    return single;
}

Outcome<qint32> ForeignCommission::selling(Fields fields, const QString &sellingAmountText)
{
    const auto base = BoxText::readLong(sellingAmountText);
    if (!base)
        return Outcome<qint32>::failure(ForeignMessages::sellingAmountOutOfRange);
    if (fields.kind != freeSettingKind)
        return qint32(chargeFixed(fields));
    const auto commission = freeSetting(fields, double(*base), ForeignMessages::Box::sellingRate,
                                        ForeignMessages::Box::sellingAmount);
    if (!commission)
        return Outcome<qint32>::failure(commission.message());
    const auto whole = BoxText::toLong(*commission);
    if (!whole)
        return Outcome<qint32>::failure(ForeignMessages::commissionOutOfRange);
    return *whole;
}

std::optional<qint32> ForeignCommission::total(float buying, qint32 selling)
{
    return BoxText::toLong(double(buying) + double(selling));
}
