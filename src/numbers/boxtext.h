#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Operations on box texts shared by every calculator: every number lives as the text of a
// box, is read back from that text, and is written as text again.
//
// A reader returns no value when the text is not a number (or, for long, lies outside the
// range of long); the calculators then show a message and compute nothing.
namespace BoxText {

// The display patterns the calculators pass to "format with a pattern".
enum class Pattern {
    Currency,        // "Currency": Japanese yen, "¥1,000", "-¥35,650"
    Whole,           // "###,###,##0": "12,500", "0"
    TwoDecimals,     // "###,##0.00": "0.50"
    TwoDecimalsBare, // "###,###,###.00" and "###,###.00": ".50", ".00", "2,500.00"
};

// Looks a pattern up by the text the calculators quote; no value for an unknown pattern.
std::optional<Pattern> patternFromText(const QString &pattern);

// The text with full-width letters, digits and signs ("１２３", "，", "．", "－") and the
// ideographic space as their ASCII forms, and the minus sign U+2212 as a hyphen-minus, as a
// Japanese input method in full-width mode types them. Everything else stays as it is.
QString halfWidth(const QString &text);

// Accepts surrounding spaces, a sign, "¥" or "￥", grouping commas, a decimal point and digits,
// each also in its full-width form. The box keeps the text as typed; only the reading is
// half-width.
std::optional<double> readDouble(const QString &text);
std::optional<float> readSingle(const QString &text);
std::optional<qint32> readLong(const QString &text);

// Nearest integer, halves to even; no value outside the range of long.
std::optional<qint32> toLong(double value);
// Rounds to n decimal places, halves to even.
double roundTo(double value, int places);
float toSingle(double value);

// Plain text of a number: no grouping, no trailing zeros, up to 15 significant digits
// (7 for a single).
QString numberToText(double value);
QString numberToText(float value);

// Renders a number by a display pattern; halves round away from zero.
QString formatValue(double value, Pattern pattern);
// The box-text rule: a text that reads as a number is rendered as that number, an empty text
// stays empty, any other text comes back unchanged.
QString formatText(const QString &text, Pattern pattern);

// What a cleared result box holds.
inline const QString emptyResultMarker = QStringLiteral("  ");

} // namespace BoxText
