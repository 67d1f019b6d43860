#include "numbers/boxtextreference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BoxText::Reference {

namespace {

thread_local int scopes = 0;

const QChar yenSign(0x00A5);
const QChar fullWidthYenSign(0xFFE5);

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digit grouping by three with commas, for a run of ASCII digits.
QString grouped(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// The magnitude of a value as a decimal text with exactly `decimals` places, rounded half away
// from zero. The value is first taken to 15 significant digits, as a person reading it would
// see it, so 1.005 rounds to 1.01 although its binary value lies just below.
struct Decimal
{
    QString integerDigits;  // no leading zeros; empty for zero
    QString fractionDigits; // exactly `decimals` digits
    bool isZero = true;
};

Decimal decimalHalfAwayFromZero(double magnitude, int decimals)
{
    Decimal result;
    result.fractionDigits = QString(decimals, u'0');
    if (!(magnitude > 0))
        return result;

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    // buffer: "d.dddddddddddddde+XX"
    QString digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;

    // digits d0 d1 ... d14 stand for 0.d0d1... x 10^(exponent + 1).
    const int keep = exponent + 1 + decimals; // digits that stay left of the rounding point
    QString kept;
    bool roundUp = false;
    if (keep <= 0) {
        roundUp = (keep == 0) && digits.at(0) >= u'5';
    } else if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), u'0');
    } else {
        kept = digits.left(keep);
        roundUp = digits.at(keep) >= u'5';
    }
    if (roundUp) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else
            kept.prepend(u'1');
    }
    // kept is the value times 10^decimals.
    if (kept.size() < decimals)
        kept.prepend(QString(decimals - kept.size(), u'0'));
    QString integer = kept.left(kept.size() - decimals);
    while (!integer.isEmpty() && integer.at(0) == u'0')
        integer.remove(0, 1);
    result.integerDigits = integer;
    result.fractionDigits = kept.right(decimals);
    result.isZero
        = integer.isEmpty() && result.fractionDigits.count(u'0') == result.fractionDigits.size();
    return result;
}

QString plainText(double value, int significantDigits)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QString::number(value);
    QString s = QString::number(value, 'g', significantDigits);
    const qsizetype e = s.indexOf(u'e');
    if (e < 0)
        return s;
    const int exponent = s.mid(e + 1).toInt();
    if (exponent < 0 && exponent >= -significantDigits) {
        // Small values are written out: 0.00001, not 1e-05.
        s = QString::number(value, 'f', significantDigits - 1 - exponent);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s;
    }
    // Very large or very small values keep an exponent, written as 1E+15.
    QString mantissa = s.left(e);
    const QString sign = exponent < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return mantissa + u'E' + sign + QString::number(std::abs(exponent)).rightJustified(2, u'0');
}

} // namespace

Scope::Scope()
{
    ++scopes;
}

Scope::~Scope()
{
    --scopes;
}

bool active()
{
    return scopes > 0;
}

std::optional<double> readDouble(const QString &text)
{
    const QString s = halfWidth(text).trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    bool haveSign = false;
    bool haveCurrency = false;
    // A sign and a currency sign, in either order, each at most once.
    for (int k = 0; k < 2 && i < n; ++k) {
        const QChar c = s.at(i);
        if (!haveSign && (c == u'-' || c == u'+')) {
            haveSign = true;
            negative = (c == u'-');
            ++i;
        } else if (!haveCurrency && (c == yenSign || c == fullWidthYenSign)) {
            haveCurrency = true;
            ++i;
        }
    }

    QByteArray clean;
    clean.reserve(n + 1);
    if (negative)
        clean += '-';
    int mantissaDigits = 0;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (isAsciiDigit(c)) {
            clean += char(c.unicode());
            ++mantissaDigits;
        } else if (c == u',' && !inFraction && mantissaDigits > 0) {
            continue; // grouping comma
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
            clean += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (s.at(j) == u'-' || s.at(j) == u'+'))
            exponent += char(s.at(j++).unicode());
        const qsizetype digitsStart = j;
        while (j < n && isAsciiDigit(s.at(j)))
            exponent += char(s.at(j++).unicode());
        if (j == digitsStart)
            return std::nullopt;
        clean += exponent;
        i = j;
    }
    if (i != n)
        return std::nullopt;

    char *end = nullptr;
    const double value = std::strtod(clean.constData(), &end);
    if (end != clean.constData() + clean.size() || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value;
}

QString numberToText(double value)
{
    return plainText(value, 15);
}

QString numberToText(float value)
{
    return plainText(double(value), 7);
}

QString formatValue(double value, Pattern pattern)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const int decimals = (pattern == Pattern::Currency || pattern == Pattern::Whole) ? 0 : 2;
    const Decimal d = decimalHalfAwayFromZero(std::fabs(value), decimals);
    const QString sign = (value < 0 && !d.isZero) ? QStringLiteral("-") : QString();
    switch (pattern) {
    case Pattern::Currency:
        return sign + yenSign
               + grouped(d.integerDigits.isEmpty() ? QStringLiteral("0") : d.integerDigits);
    case Pattern::Whole:
        return sign + grouped(d.integerDigits.isEmpty() ? QStringLiteral("0") : d.integerDigits);
    case Pattern::TwoDecimals:
        return sign + grouped(d.integerDigits.isEmpty() ? QStringLiteral("0") : d.integerDigits)
               + u'.' + d.fractionDigits;
    case Pattern::TwoDecimalsBare:
        return sign + grouped(d.integerDigits) + u'.' + d.fractionDigits;
    }
    return QString();
}

} // namespace BoxText::Reference
