#pragma once

#include <QString>

#include <optional>

// The one check that every calculator makes before it computes with a number from a box (an
// input the user typed, or a setting field a dialog stored): the text must read as a number
// (as BoxText::readDouble reads it, full-width digits included), its sign must suit the box,
// and it must be small enough for the results to be shown to the yen.
//
// Why 10^15: a box shows a number with 15 significant digits, and a double holds every whole
// number below 2^53 (about 9 x 10^15) exactly, so every value below 10^15 is shown and read back
// to the yen. Inputs must lie below it, and so must every result a calculation shows; a
// calculation checks its results with fits() and names what went beyond with beyondRange().
//
// Use:
//
//     const UsableNumber::Reading price = UsableNumber::read(texts.kaine, u"買値"_qs);
//     if (!price)
//         return failure(price.message); // "買値を数値で入力してください。" and the like
//     const double amount = *price * shares;
//     if (!UsableNumber::fits(amount))
//         return failure(UsableNumber::beyondRange(u"買付額"_qs, u"買値、株数"_qs));
//
// The checks run before anything is written: a calculation that gets a message shows it and
// writes nothing, neither results nor the record.
namespace UsableNumber {

// Which signs a box may hold.
enum class Sign {
    NotNegative, // prices, shares, rates, principals, periods: 0 or more
    Positive,    // a divisor (an exchange rate, the shares a search divides by): more than 0
    Any,         // a box that may be negative (checked for being a number and its size only)
};

// Inputs and results must lie strictly between -limit and limit.
inline constexpr double limit = 1e15;

// What read() gives: the value, or the message for the user.
struct Reading
{
    std::optional<double> value;
    QString message; // set when there is no value

    explicit operator bool() const { return value.has_value(); }
    double operator*() const { return *value; }
};

// Reads the text of the box named `box`, its caption as the user sees it ("買値",
// "TTSレート"). The messages name the box:
//   not a number:           "<box>を数値で入力してください。"
//   below 0 (NotNegative):  "<box>に0以上の数値を入力してください。"
//   0 or below (Positive):  "<box>に0より大きい数値を入力してください。"
//   too large:              "<box>に1,000兆より小さい数値を入力してください。"
// An empty text is not a number here; a calculator tests for empty required inputs first and
// shows its own message for them.
Reading read(const QString &text, const QString &box, Sign sign = Sign::NotNegative);

// Whether a result can be shown to the yen: finite and smaller than limit in size.
bool fits(double value);

// The message for a result that does not fit: names the result and the inputs to check.
// "<result>が計算できる範囲を超えています。<inputs>を確認してください。"
QString beyondRange(const QString &result, const QString &inputs);

} // namespace UsableNumber
