#pragma once

#include "rules/ruleset.h"

#include <QLabel>
#include <QPointer>

class RuleSetChoice;

// The line at the top of a calculator window that says which rules its results follow,
// "計算ルール：現行制度". It follows the program's choice for its window: the window asks it for
// the rule set to hand to a calculation, and hears from it when the choice changes. Under
// today's rules it stands out, so that a person sees at a glance that the figures are not
// those of the program's own time. Without a choice to follow it stays on those rules.
class RuleSetLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RuleSetLabel(QWidget *parent = nullptr);

    void follow(RuleSetChoice *choice);
    RuleSet rules() const;

    // A deposit window's line: deposits cannot be held in NISA, so under 現行制度・NISA the line
    // says that they are taxed as under 現行制度.
    void setForDeposits(bool deposits);

    static QString text(RuleSet rules, bool deposits = false);

    static inline const QString depositsUnderNisa
        = QStringLiteral("（預金は現行制度と同じく課税されます）");

signals:
    // The choice has changed; the label already shows it.
    void changed(RuleSet rules);

private:
    void showRules(RuleSet rules);

    QPointer<RuleSetChoice> m_choice;
    bool m_deposits = false;
};
