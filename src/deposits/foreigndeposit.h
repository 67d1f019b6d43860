#pragma once

#include "rules/ruleset.h"

#include <QColor>
#include <QString>

// The arithmetic of the foreign-currency deposit window over its box texts: the yen principal
// changed into the currency at TTS, its simple or compound interest, the tax withheld from the
// interest, the total changed back into yen at TTB and the real profit or loss in yen. It knows
// no widget; the window hands it the texts of its inputs and writes the texts it returns.
namespace ForeignDeposit {

// The texts of the input boxes, as the window shows them. The currency and the deposit date
// play no part in the arithmetic.
struct Inputs
{
    QString gankin;      // principal in yen
    QString tts;         // yen per unit at deposit
    QString riritsu;     // annual rate in percent
    QString yonyukikan;  // deposit period in months
    QString fukurikikan; // compounding period in months; exactly "0" asks for simple interest
    QString ttb;         // yen per unit at maturity
};

// What one press of "計算" produces: either the six result texts and the colour of the profit
// box, or the message to show instead (and then nothing is written).
struct Outcome
{
    bool computed = false;
    QString message;
    QString ganpon;           // principal in the currency, "###,###,###.00"
    QString risokugaku;       // interest in the currency, "###,###,###.00"
    QString gensenrisokugaku; // interest after withholding, "###,###,###.00"
    QString withholding;      // under today's rules the tax's two parts in the currency, the
                              // tooltip of `gensenrisokugaku`; empty otherwise
    QString goukei;           // principal plus interest after withholding, "###,###,###.00"
    QString tedorigaku;       // yen at maturity, "Currency"
    QString soneki;           // real profit or loss in yen, "Currency"
    QColor sonekiBackground;  // profit green above zero, loss red otherwise
};

// Under today's rules the window says this beside its results: the real profit holds the
// exchange gain before tax, which is taxed as miscellaneous income with the user's other
// income, not withheld.
inline const QString exchangeGainNote
    = QStringLiteral("＊為替差益は雑所得として総合課税の対象です（実質損益は為替差益の課税前）。");

// Shown when a required input is empty. A box that is filled but holds no usable number gets a
// message naming it (UsableNumber::read).
inline const QString requiredInputsMessage
    = QStringLiteral("元金(円)、TTSレート、利率、預入期間、TTBレートを入力してください。");

// Under the rules of the program's time 20 % of the interest is withheld; under today's rules
// 15.315 % and 5 %, each cut to the cent of the currency, as banks withhold it, in NISA as
// well, since deposits are never held there.
Outcome compute(const Inputs &inputs, RuleSet rules = RuleSet::Described);

} // namespace ForeignDeposit
