/*
 * Both calls go to the line, so makeRuleSetLine must run first.
 */
#include "rules/rulesetfollower.h"

void RuleSetFollower::followRuleSets(RuleSetChoice *choice)
{
    lblRuleSet->follow(choice);
}

RuleSet RuleSetFollower::rules() const
{
    return lblRuleSet->rules();
}
