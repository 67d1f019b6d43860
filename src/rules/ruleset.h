#pragma once

#include <QList>
#include <QString>

class QSettings;

// The tax and fee rules a calculation follows: the rules of the program's own time (the
// default), today's rules, or today's rules for shares held in a tax-exempt NISA account.
// The choice is a value handed to every calculation, never read from a store deep inside it,
// so that two rule sets can be evaluated side by side.
enum class RuleSet {
    Described,   // "1999年以前の制度"
    Current,     // "現行制度"
    CurrentNisa, // "現行制度・NISA"
};

namespace RuleSets {

// Every rule set, in the order the menu lists them.
QList<RuleSet> all();

// The caption the menu and the calculator windows show: "1999年以前の制度", "現行制度",
// "現行制度・NISA".
QString caption(RuleSet rules);

// Whether today's rules hold, in an ordinary account or in NISA.
constexpr bool isCurrent(RuleSet rules)
{
    return rules != RuleSet::Described;
}

// The settings store keeps the choice in the section "Settings" under this key, as the word
// that names the set ("Described", "Current", "CurrentNisa").
inline const QString settingsKey = QStringLiteral("RuleSet");

// The stored choice; the rules of the program's time when nothing, or a word no rule set
// answers to, is stored.
RuleSet read(QSettings &settings);
void write(QSettings &settings, RuleSet rules);

} // namespace RuleSets
