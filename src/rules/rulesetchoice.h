#pragma once

#include "rules/ruleset.h"

#include <QObject>

class QSettings;

// The rule set in force for the whole program. The main window's menu changes it; every
// calculator window shows it and hands it to its calculations, and blanks its results when it
// changes, so that no result on screen was made under other rules. With a settings store the
// choice is read from it at start and kept in it at every change.
class RuleSetChoice : public QObject
{
    Q_OBJECT

public:
    // `settings`, when given, must outlive the choice.
    explicit RuleSetChoice(QSettings *settings = nullptr, QObject *parent = nullptr);

    RuleSet rules() const { return m_rules; }
    void setRules(RuleSet rules);

signals:
    void changed(RuleSet rules);

private:
    QSettings *m_settings = nullptr;
    RuleSet m_rules = RuleSet::Described;
};
