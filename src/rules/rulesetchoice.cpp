/*
 * Holds the program's rule set. The start value is read from the store; each real change is
 * written, synced, then announced.
 */
#include "rules/rulesetchoice.h"

#include <QSettings>

RuleSetChoice::RuleSetChoice(QSettings *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    if (m_settings)
        m_rules = RuleSets::read(*m_settings);
}

void RuleSetChoice::setRules(RuleSet rules)
{
    // Setting the same rules again writes nothing and emits nothing, so no window blanks its
    // results.
    if (rules == m_rules)
        return;
    m_rules = rules;
    if (m_settings) {
        RuleSets::write(*m_settings, rules);
        m_settings->sync();
    }
    emit changed(rules);
}
