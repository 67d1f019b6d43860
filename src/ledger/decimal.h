#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An exact signed decimal number for the trade ledger: a count of millionths in 64 bits, so every
// price, quantity, exchange rate and amount a broker writes is held exactly (binary floating point
// never touches money here). Products are worked in 128 bits and rounded only where a rule says.
class Decimal
{
public:
    static constexpr int Places = 6;
    static constexpr qint64 Scale = 1'000'000;

    enum class Rounding {
        Up,         // toward plus infinity (a unit cost is rounded up to the yen)
        Down,       // toward minus infinity (a fraction of a yen is cut off)
        TowardZero, // truncation
        HalfUp,     // halves away from zero
    };

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 millionths)
    {
        Decimal d;
        d.m_units = millionths;
        return d;
    }
    static constexpr Decimal fromInteger(qint64 whole) { return fromUnits(whole * Scale); }

    // Reads what a person or a broker's file writes: half- or full-width digits and signs, an
    // optional "¥"/"￥" and grouping commas, a leading minus (or "△"/"▲"), at most six decimals.
    // Nothing for an empty text, a text that is no number, or a value beyond about 9 x 10^12.
    static std::optional<Decimal> parse(const QString &text);

    // The plain form the table stores and the CSV writes: "1234.5", "-3", "0.000001" (no grouping,
    // no trailing zeros, no exponent).
    QString toString() const;

    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    Decimal rounded(int places, Rounding rounding) const;
    // Whole units (yen for a yen amount), rounded as asked.
    qint64 toInteger(Rounding rounding) const;

    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a, Decimal b);
    friend Decimal operator-(Decimal a);
    // Exact product rounded to six places as `rounding` says (HalfUp unless told otherwise).
    static Decimal multiply(Decimal a, Decimal b, Rounding rounding = Rounding::HalfUp);
    // Quotient rounded to `places` (0..6) as `rounding` says; b must not be zero.
    static Decimal divide(Decimal a, Decimal b, int places, Rounding rounding);

    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

private:
    qint64 m_units = 0;
};
