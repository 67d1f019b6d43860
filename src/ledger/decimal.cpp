/*
 * Decimal's text and arithmetic: reading a person's or a broker's number, writing the plain form,
 * rounding, and sums, products and quotients. Each operation works in 128 bits, rounds any
 * division with divideRounded and narrows the result back through clamped.
 */
#include "ledger/decimal.h"

#include "numbers/boxtext.h"

#include <algorithm>
#include <limits>

namespace {

using Wide = __int128;

constexpr qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// n / d rounded as asked; d > 0.
Wide divideRounded(Wide n, Wide d, Decimal::Rounding rounding)
{
    // Division truncates, so r takes the sign of n and each mode moves q only when r is not zero:
    // -7 / 2 gives q -3 and r -1, then -4 for Down and HalfUp, and -3 for Up.
    Wide q = n / d; // truncates toward zero
    const Wide r = n % d;
    if (r == 0)
        return q;
    switch (rounding) {
    case Decimal::Rounding::Up:
        if (n > 0)
            ++q;
        break;
    case Decimal::Rounding::Down:
        if (n < 0)
            --q;
        break;
    case Decimal::Rounding::TowardZero:
        break;
    case Decimal::Rounding::HalfUp: {
        const Wide twice = (r < 0 ? -r : r) * 2;
        if (twice >= d)
            q += (n < 0 ? -1 : 1);
        break;
    }
    }
    return q;
}

// A result beyond 64 bits is held at the nearest end of the range: amounts that large are refused
// when read, so only an absurd product of two of them reaches here.
qint64 clamped(Wide value)
{
    if (value > Wide(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    // The low end is min + 1, so every value held can be negated without overflow.
    if (value < Wide(std::numeric_limits<qint64>::min()) + 1)
        return std::numeric_limits<qint64>::min() + 1;
    return qint64(value);
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString &text)
{
    // The plain form the table stores needs no normalising, which keeps a long read quick.
    const bool plain = std::all_of(text.cbegin(), text.cend(),
                                   [](QChar c) { return c.unicode() < 0x80; });
    // Text with any non-ASCII character is NFKC-normalised and passed through BoxText::halfWidth
    // before trimming; ASCII text is only trimmed.
    const QString s
        = plain ? text.trimmed()
                : BoxText::halfWidth(text.normalized(QString::NormalizationForm_KC)).trimmed();
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    bool haveSign = false;
    bool haveCurrency = false;
    // A sign and a currency sign, in either order, each at most once.
    for (int k = 0; k < 2 && i < n; ++k) {
        const QChar c = s.at(i);
        if (!haveSign && (c == u'-' || c == u'+' || c == u'△' || c == u'▲')) {
            haveSign = true;
            negative = (c != u'+');
            ++i;
        } else if (!haveCurrency && (c == u'¥' || c == u'￥')) {
            haveCurrency = true;
            ++i;
        }
    }

    // The largest whole part a count of millionths in 64 bits can hold.
    constexpr Wide limit = Wide(std::numeric_limits<qint64>::max());
    Wide units = 0;
    int integerDigits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool lastWasComma = false;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9') {
            if (inFraction) {
                if (++fractionDigits > Places)
                    return std::nullopt;
            } else {
                ++integerDigits;
            }
            units = units * 10 + (c.unicode() - u'0');
            if (units > limit)
                return std::nullopt;
            lastWasComma = false;
        } else if (c == u',' && !inFraction && integerDigits > 0 && !lastWasComma) {
            lastWasComma = true; // grouping comma
        } else if (c == u'.' && !inFraction && !lastWasComma) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (lastWasComma || (integerDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Fewer than six decimals are scaled to millionths: "1.5" reads as 15, then becomes 1500000.
    for (int k = fractionDigits; k < Places; ++k) {
        units *= 10;
        if (units > limit)
            return std::nullopt;
    }
    return fromUnits(negative ? -qint64(units) : qint64(units));
}

QString Decimal::toString() const
{
    const bool negative = m_units < 0;
    // The magnitude in unsigned arithmetic, so that no value overflows when negated.
    const quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    QString out = QString::number(magnitude / quint64(Scale));
    quint64 fraction = magnitude % quint64(Scale);
    if (fraction != 0) {
        // The fraction is padded to six digits, then its trailing zeros are dropped: -1234500000
        // units write "-1234.5", and 1 unit writes "0.000001".
        QString digits = QString::number(fraction).rightJustified(Places, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        out += u'.' + digits;
    }
    return negative ? u'-' + out : out;
}

Decimal Decimal::rounded(int places, Rounding rounding) const
{
    if (places >= Places)
        return *this;
    // A negative places counts as 0. For 1.234567 to two places HalfUp, step is 10000, 1234567 /
    // 10000 rounds to 123 and the result is 1230000, that is 1.23.
    const qint64 step = powerOfTen(Places - qMax(places, 0));
    return fromUnits(clamped(divideRounded(m_units, step, rounding) * step));
}

qint64 Decimal::toInteger(Rounding rounding) const
{
    return qint64(divideRounded(m_units, Scale, rounding));
}

Decimal operator+(Decimal a, Decimal b)
{
    return Decimal::fromUnits(clamped(Wide(a.m_units) + b.m_units));
}

Decimal operator-(Decimal a, Decimal b)
{
    return Decimal::fromUnits(clamped(Wide(a.m_units) - b.m_units));
}

Decimal operator-(Decimal a)
{
    return Decimal::fromUnits(clamped(-Wide(a.m_units)));
}

Decimal Decimal::multiply(Decimal a, Decimal b, Rounding rounding)
{
    // The product of two counts is in millionths squared, so dividing by Scale brings it back: 1.5
    // x 2.5 is 1500000 x 2500000, which becomes 3750000.
    return fromUnits(clamped(divideRounded(Wide(a.m_units) * b.m_units, Scale, rounding)));
}

Decimal Decimal::divide(Decimal a, Decimal b, int places, Rounding rounding)
{
    // A zero divisor gives zero.
    if (b.m_units == 0)
        return {};
    places = qBound(0, places, int(Places));
    // The numerator is raised by 10^places so the quotient comes in steps of 10^-places, then is
    // scaled to millionths; a negative divisor flips both signs, as divideRounded needs d > 0. For
    // 1 / 3 to two places Down, 100000000 / 3000000 is 33, scaled to 330000.
    Wide n = Wide(a.m_units) * powerOfTen(places);
    Wide d = b.m_units;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromUnits(clamped(divideRounded(n, d, rounding) * powerOfTen(Places - places)));
}
