#pragma once

#include <QList>

// The stretch of prices or rates a chart runs over: every value it must show, with a margin on
// both sides so that none sits on the edge, never below zero.
class PriceRange
{
public:
    static PriceRange around(const QList<double> &values);

    double low() const { return m_low; }
    double high() const { return m_high; }

    // `count` values from low to high at equal steps, both ends included.
    QList<double> steps(int count) const;

private:
    PriceRange(double low, double high)
        : m_low(low)
        , m_high(high)
    {}

    double m_low;
    double m_high;
};
