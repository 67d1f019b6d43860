#pragma once

#include "rules/ruleset.h"
#include "rules/rulesetlabel.h"

#include <QObject>

class RuleSetChoice;

// What a window whose figures follow the program's rule set has: its line `lblRuleSet`, which
// shows the rules in force and follows the program's choice, and the rule set the window hands
// to its calculations. A window takes it as a second base beside QWidget and makes the line
// with makeRuleSetLine where the line stands in its layout.
class RuleSetFollower
{
public:
    // Calculates under the rule set `choice` holds, shows it, and tells the window when it
    // changes. Without one the window keeps to the rules of the program's time.
    void followRuleSets(RuleSetChoice *choice);

    // The rule set the window's calculations follow now.
    RuleSet rules() const;

    // The step of a menu entry that opens such a window (MenuWindow's every use): the window
    // follows `choice` when one is given, and keeps what it follows when not.
    static auto following(RuleSetChoice *choice)
    {
        return [choice](RuleSetFollower *window) {
            if (choice)
                window->followRuleSets(choice);
        };
    }

protected:
    RuleSetFollower() = default;
    ~RuleSetFollower() = default;

    // Makes the window's line (objectName "lblRuleSet"); whenever the rules change, the
    // window's members `onChange` run in the order given.
    template<typename Window, typename... OnChange>
    RuleSetLabel *makeRuleSetLine(Window *window, OnChange... onChange)
    {
        lblRuleSet = new RuleSetLabel(window);
        (QObject::connect(lblRuleSet, &RuleSetLabel::changed, window, onChange), ...);
        return lblRuleSet;
    }

    RuleSetLabel *lblRuleSet = nullptr;
};
