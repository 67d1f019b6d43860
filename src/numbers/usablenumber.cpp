/*
 * Checks a box's text before any calculation uses it: read() takes the value from
 * BoxText::readDouble, then tests its sign and size and keeps only the first message that applies.
 * fits() bounds results by limit, and beyondRange() words the message for a result that does not
 * fit.
 */
#include "numbers/usablenumber.h"

#include "numbers/boxtext.h"

#include <cmath>

namespace UsableNumber {

Reading read(const QString &text, const QString &box, Sign sign)
{
    Reading reading;
    const auto value = BoxText::readDouble(text);
    // The order decides the message: "-1e16" in a NotNegative box gets the sign message, not the
    // size one.
    if (!value)
        reading.message = box + u"を数値で入力してください。"_qs;
    else if (sign == Sign::NotNegative && *value < 0)
        reading.message = box + u"に0以上の数値を入力してください。"_qs;
    else if (sign == Sign::Positive && !(*value > 0))
        reading.message = box + u"に0より大きい数値を入力してください。"_qs;
    else if (!fits(*value))
        reading.message = box + u"に1,000兆より小さい数値を入力してください。"_qs;
    else
        reading.value = value;
    return reading;
}

bool fits(double value)
{
    return std::isfinite(value) && std::fabs(value) < limit;
}

QString beyondRange(const QString &result, const QString &inputs)
{
    return result + u"が計算できる範囲を超えています。"_qs + inputs + u"を確認してください。"_qs;
}

} // namespace UsableNumber
