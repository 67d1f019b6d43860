#pragma once

#include "numbers/outcome.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The foreign commission rule: the commission of one side of a foreign stock trade, in units of
// the trade's currency, by the side's three setting fields. Kind "2" is the user's free
// setting, a rate of the amount plus a fixed amount; any other text is the fixed commission of
// 8 units, and the side's fields are then rewritten to say so. There is no minimum, no bracket
// and no consumption tax.
//
// The buying commission is a single and is never rounded; the selling commission and the total
// are whole units.
class ForeignCommission
{
public:
    // One side's three setting fields, as their boxes hold them; the rule may rewrite them.
    struct Fields
    {
        QString &kind;
        QString &rate;   // fraction of the amount
        QString &amount; // fixed amount, foreign currency
    };

    static inline const QString fixedKind = QStringLiteral("1");
    static inline const QString freeSettingKind = QStringLiteral("2");
    static constexpr int fixedCommission = 8;

    // For a buying amount, a whole number of units.
    static Outcome<float> buying(Fields fields, qint32 amount);
    // For the selling amount as its box shows it; the base is that text brought to whole units.
    static Outcome<qint32> selling(Fields fields, const QString &sellingAmountText);
    // No value when the sum lies outside the range of long.
    static std::optional<qint32> total(float buying, qint32 selling);
};
