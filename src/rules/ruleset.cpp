/*
 * Translates rule sets to the words the settings store keeps and to the captions shown. read and
 * write keep the word under the key inside the "Settings" group, so read always gets back what
 * write stored.
 */
#include "rules/ruleset.h"

#include <QSettings>

namespace RuleSets {

namespace {

const QString section = QStringLiteral("Settings");

// Described breaks out of the switch to the final return, so that return also covers any value the
// cases do not list.
QString word(RuleSet rules)
{
    switch (rules) {
    case RuleSet::Described:
        break;
    case RuleSet::Current:
        return QStringLiteral("Current");
    case RuleSet::CurrentNisa:
        return QStringLiteral("CurrentNisa");
    }
    return QStringLiteral("Described");
}

} // namespace

QList<RuleSet> all()
{
    return {RuleSet::Described, RuleSet::Current, RuleSet::CurrentNisa};
}

QString caption(RuleSet rules)
{
    switch (rules) {
    case RuleSet::Described:
        break;
    case RuleSet::Current:
        return QStringLiteral("現行制度");
    case RuleSet::CurrentNisa:
        return QStringLiteral("現行制度・NISA");
    }
    return QStringLiteral("1999年以前の制度");
}

RuleSet read(QSettings &settings)
{
    settings.beginGroup(section);
    const QString stored = settings.value(settingsKey).toString();
    settings.endGroup();
    // The stored text is matched against each rule set's word. A missing key or an unknown word
    // matches none and falls back to Described.
    for (RuleSet rules : all()) {
        if (word(rules) == stored)
            return rules;
    }
    return RuleSet::Described;
}

void write(QSettings &settings, RuleSet rules)
{
    settings.beginGroup(section);
    settings.setValue(settingsKey, word(rules));
    settings.endGroup();
}

} // namespace RuleSets
