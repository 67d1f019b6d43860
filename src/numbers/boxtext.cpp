#include "numbers/boxtext.h"

#include "numbers/boxtextreference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Every calculation formats its results as the boxes show them and reads the texts back, a few
// dozen numbers an evaluation and a chart's hundreds of evaluations a redraw. The texts and
// values here are those of BoxText::Reference, which defines them, worked out without
// allocations or the locale: std::to_chars gives a magnitude's exact decimal digits, rounded to
// the 15 (for a single 7) significant digits the reference rounds to, and std::from_chars reads
// the digits of a text as strtod does, both correctly rounded. The two ways of rounding to
// those digits differ only on an exact half, where printf rounds to even and Qt away from
// zero; a magnitude that lies that near a half is left to the reference, as are exponents,
// magnitudes of 10^15 and more, and texts too long for the buffers.
namespace BoxText {

namespace {

constexpr char16_t yenSign = 0x00A5;
constexpr char16_t fullWidthYenSign = 0xFFE5;

QChar halfWidthChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) // the full-width forms of "!" to "~"
        return QChar(char16_t(u - 0xFF01 + 0x21));
    if (u == 0x3000) // ideographic space
        return QChar(u' ');
    if (u == 0x2212) // minus sign
        return QChar(u'-');
    return c;
}

// A positive magnitude rounded to `significant` digits: the digits d0 d1 ... stand for
// d0.d1d2... x 10^exponent.
struct Significant
{
    char digits[20];
    int count = 0;
    int exponent = 0;
};

// No value when the digits after the kept ones come within a millionth of a unit of the last
// kept digit to exactly a half: only there can a rule for halves decide, and the reference's
// rules differ. Everywhere else every exact rounding gives these digits.
std::optional<Significant> roundedDigits(double magnitude, int significant)
{
    constexpr int extra = 6;
    char buffer[48];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::scientific, significant - 1 + extra);
    if (error != std::errc())
        return std::nullopt;
    // "d.ddddddde+XX", the digits exact to significant + extra places.
    char all[32];
    int count = 0;
    const char *p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            all[count++] = *p;
    }
    if (p == end || count != significant + extra)
        return std::nullopt;
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);

    if (std::memcmp(all + significant, "500000", extra) == 0)
        return std::nullopt;
    Significant rounded;
    rounded.count = significant;
    rounded.exponent = exponent;
    std::memcpy(rounded.digits, all, size_t(significant));
    if (all[significant] >= '5') {
        int i = significant - 1;
        while (i >= 0 && rounded.digits[i] == '9')
            rounded.digits[i--] = '0';
        if (i >= 0) {
            ++rounded.digits[i];
        } else {
            rounded.digits[0] = '1';
            ++rounded.exponent;
        }
    }
    return rounded;
}

// The decimal digits of a whole number, most significant first; none for zero.
int wholeDigits(quint64 value, char *out)
{
    char reversed[24];
    int count = 0;
    for (; value > 0; value /= 10)
        reversed[count++] = char('0' + value % 10);
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

// A text of at most 64 ASCII characters and the yen sign, built without a second allocation.
class TextBuilder
{
public:
    void add(char16_t c) { m_text[m_size++] = c; }
    void add(const char *digits, int count)
    {
        for (int i = 0; i < count; ++i)
            m_text[m_size++] = char16_t(digits[i]);
    }
    // Digits grouped by three with commas.
    void addGrouped(const char *digits, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0 && (count - i) % 3 == 0)
                m_text[m_size++] = u',';
            m_text[m_size++] = char16_t(digits[i]);
        }
    }
    QString text() const { return QString(reinterpret_cast<const QChar *>(m_text), m_size); }

private:
    char16_t m_text[64];
    qsizetype m_size = 0;
};

// A plain number's text as the reference writes it: up to `significant` digits, no trailing
// zeros, no exponent. No value where the reference would write an exponent or decides a half.
std::optional<QString> plainText(double value, int significant)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    TextBuilder text;
    if (value < 0)
        text.add(u'-');
    // A whole number of no more digits than are kept is written as it is.
    if (magnitude < std::pow(10.0, significant) && magnitude == std::floor(magnitude)) {
        char digits[24];
        text.add(digits, wholeDigits(quint64(magnitude), digits));
        return text.text();
    }
    const auto rounded = roundedDigits(magnitude, significant);
    if (!rounded || rounded->exponent < -significant || rounded->exponent >= significant)
        return std::nullopt;
    int count = rounded->count;
    while (count > 1 && rounded->digits[count - 1] == '0')
        --count;
    const int exponent = rounded->exponent;
    if (exponent >= 0) {
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i)
            text.add(i < count ? char16_t(rounded->digits[i]) : u'0');
        if (count > whole) {
            text.add(u'.');
            text.add(rounded->digits + whole, count - whole);
        }
    } else {
        text.add(u'0');
        text.add(u'.');
        for (int i = 0; i < -exponent - 1; ++i)
            text.add(u'0');
        text.add(rounded->digits, count);
    }
    return text.text();
}

} // namespace

std::optional<Pattern> patternFromText(const QString &pattern)
{
    if (pattern == u"Currency")
        return Pattern::Currency;
    if (pattern == u"###,###,##0")
        return Pattern::Whole;
    if (pattern == u"###,##0.00")
        return Pattern::TwoDecimals;
    if (pattern == u"###,###,###.00" || pattern == u"###,###.00")
        return Pattern::TwoDecimalsBare;
    return std::nullopt;
}

QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = halfWidthChar(c);
    return out;
}

std::optional<double> readDouble(const QString &text)
{
    if (Reference::active())
        return Reference::readDouble(text);
    // The same reading as the reference's, character by character over the text as it is:
    // surrounding spaces, a sign and a currency sign in either order, digits with grouping
    // commas and a decimal point.
    const QChar *at = text.constData();
    const QChar *end = at + text.size();
    while (at < end && halfWidthChar(*at).isSpace())
        ++at;
    while (end > at && halfWidthChar(end[-1]).isSpace())
        --end;

    bool haveSign = false;
    bool haveCurrency = false;
    bool negative = false;
    for (int k = 0; k < 2 && at < end; ++k) {
        const QChar c = halfWidthChar(*at);
        if (!haveSign && (c == u'-' || c == u'+')) {
            haveSign = true;
            negative = c == u'-';
            ++at;
        } else if (!haveCurrency && (c == yenSign || c == fullWidthYenSign)) {
            haveCurrency = true;
            ++at;
        } else {
            break;
        }
    }

    constexpr int room = 48; // more digits than this go to the reference
    char clean[room + 2];
    int size = 0;
    if (negative)
        clean[size++] = '-';
    int mantissaDigits = 0;
    bool inFraction = false;
    for (; at < end; ++at) {
        const QChar c = halfWidthChar(*at);
        if (c >= u'0' && c <= u'9') {
            if (size == room)
                return Reference::readDouble(text);
            clean[size++] = char(c.unicode());
            ++mantissaDigits;
        } else if (c == u',' && !inFraction && mantissaDigits > 0) {
            continue; // grouping comma
        } else if (c == u'.' && !inFraction) {
            if (size == room)
                return Reference::readDouble(text);
            inFraction = true;
            clean[size++] = '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (at < end) {
        const QChar c = halfWidthChar(*at);
        if (c == u'e' || c == u'E')
            return Reference::readDouble(text);
        return std::nullopt;
    }
    // At most `room` digits: the value is finite and no smaller than the least normal double.
    double value = 0;
    const auto [parsed, error] = std::from_chars(clean, clean + size, value);
    if (error != std::errc() || parsed != clean + size)
        return Reference::readDouble(text);
    return value == 0 ? 0.0 : value;
}

std::optional<float> readSingle(const QString &text)
{
    const auto value = readDouble(text);
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return toSingle(*value);
}

std::optional<qint32> readLong(const QString &text)
{
    const auto value = readDouble(text);
    if (!value)
        return std::nullopt;
    return toLong(*value);
}

std::optional<qint32> toLong(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double nearest = std::nearbyint(value); // the default mode rounds halves to even
    if (nearest < double(std::numeric_limits<qint32>::min())
        || nearest > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(nearest);
}

double roundTo(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, places);
    const double result = std::nearbyint(value * scale) / scale;
    return result == 0 ? 0.0 : result;
}

float toSingle(double value)
{
    return static_cast<float>(value);
}

QString numberToText(double value)
{
    if (!Reference::active()) {
        if (auto text = plainText(value, 15))
            return *std::move(text);
    }
    return Reference::numberToText(value);
}

QString numberToText(float value)
{
    if (!Reference::active()) {
        if (auto text = plainText(double(value), 7))
            return *std::move(text);
    }
    return Reference::numberToText(value);
}

QString formatValue(double value, Pattern pattern)
{
    const double magnitude = std::fabs(value);
    if (Reference::active() || !(magnitude < 1e15))
        return Reference::formatValue(value, pattern);
    const int decimals = (pattern == Pattern::Currency || pattern == Pattern::Whole) ? 0 : 2;

    // The magnitude times 10^decimals, rounded as the reference rounds it: first to 15
    // significant digits, then halves away from zero.
    char kept[24];
    int keptCount = 0;
    if (magnitude == std::floor(magnitude)) {
        // A whole number below 10^15 has no more than 15 digits: nothing to round.
        keptCount = wholeDigits(quint64(magnitude), kept);
        for (int i = 0; i < decimals; ++i)
            kept[keptCount++] = '0';
    } else {
        const auto rounded = roundedDigits(magnitude, 15);
        if (!rounded)
            return Reference::formatValue(value, pattern);
        // Digits that stay left of the rounding point; the magnitude is below 10^15, so at
        // most 18.
        const int keep = rounded->exponent + 1 + decimals;
        bool roundUp = false;
        if (keep <= 0) {
            roundUp = keep == 0 && rounded->digits[0] >= '5';
        } else {
            for (int i = 0; i < keep; ++i)
                kept[keptCount++] = i < rounded->count ? rounded->digits[i] : '0';
            roundUp = keep < rounded->count && rounded->digits[keep] >= '5';
        }
        if (roundUp) {
            int i = keptCount - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                std::memmove(kept + 1, kept, size_t(keptCount));
                kept[0] = '1';
                ++keptCount;
            }
        }
    }
    // Split into the whole part without leading zeros and exactly `decimals` places.
    char fraction[2] = {'0', '0'};
    for (int i = 0; i < decimals && i < keptCount; ++i)
        fraction[decimals - 1 - i] = kept[keptCount - 1 - i];
    int wholeCount = std::max(keptCount - decimals, 0);
    const char *whole = kept;
    while (wholeCount > 0 && *whole == '0') {
        ++whole;
        --wholeCount;
    }
    const bool isZero = wholeCount == 0 && fraction[0] == '0' && fraction[1] == '0';

    TextBuilder text;
    if (value < 0 && !isZero)
        text.add(u'-');
    if (pattern == Pattern::Currency)
        text.add(yenSign);
    if (wholeCount > 0)
        text.addGrouped(whole, wholeCount);
    else if (pattern != Pattern::TwoDecimalsBare)
        text.add(u'0');
    if (decimals > 0) {
        text.add(u'.');
        text.add(fraction, decimals);
    }
    return text.text();
}

QString formatText(const QString &text, Pattern pattern)
{
    if (text.isEmpty())
        return text;
    const auto value = readDouble(text);
    return value ? formatValue(*value, pattern) : text;
}

} // namespace BoxText
