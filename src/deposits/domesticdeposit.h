#pragma once

#include "rules/ruleset.h"

#include <QString>

// The arithmetic of the yen fixed-term deposit window over its box texts: the interest a deposit
// earns over its term and what remains after the tax withheld at source. It knows no
// widget; the window hands it the texts of its inputs and writes the texts it returns.
namespace DomesticDeposit {

// The texts of the input boxes, as the window shows them.
struct Inputs
{
    QString gankin;      // principal in yen
    QString riritsu;     // annual rate in percent
    QString yonyukikan;  // deposit period in months
    QString fukurikikan; // compounding period in months; exactly "0" asks for simple interest
};

// What one press of "計算" produces: either the two result texts, or the message to show
// instead (and then nothing is written).
struct Outcome
{
    bool computed = false;
    QString message;
    QString risokugaku;       // interest, "Currency"
    QString gensenrisokugaku; // interest after withholding, "Currency"
    QString withholding;      // under today's rules the tax's two parts, the tooltip of
                              // `gensenrisokugaku`; empty otherwise
};

// Shown when a required input is empty. A box that is filled but holds no usable number gets a
// message naming it (UsableNumber::read).
inline const QString requiredInputsMessage
    = QStringLiteral("元金、年利率、預入期間を入力してください。");

// Under the rules of the program's time 20 % of the interest is withheld; under today's rules
// 15.315 % and 5 %, each cut to the yen, in NISA as well, since deposits are never held there.
Outcome compute(const Inputs &inputs, RuleSet rules = RuleSet::Described);

} // namespace DomesticDeposit
