/*
 * Shows the rule set its window follows and relays the choice's changes as its own signal. The
 * choice is held by QPointer, so once the choice is destroyed, rules() falls back to Described.
 */
#include "rules/rulesetlabel.h"

#include "rules/rulesetchoice.h"

RuleSetLabel::RuleSetLabel(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lblRuleSet"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setContentsMargins(6, 2, 6, 2);
    setToolTip(QStringLiteral("計算ルールはメイン画面のｵﾌﾟｼｮﾝ → 計算ルールで選べます"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xDD, 0xEE, 0xFF)); // a pale blue band
    setPalette(colours);
    showRules(RuleSet::Described);
}

void RuleSetLabel::follow(RuleSetChoice *choice)
{
    if (choice == m_choice)
        return;
    // Every connection from the old choice to this label is cut, so that choice's later changes no
    // longer reach the window.
    if (m_choice)
        disconnect(m_choice, nullptr, this, nullptr);
    // The rules are compared before and after the switch, so moving between two choices that hold
    // the same rules emits nothing; changed fires only when the window must recompute.
    const RuleSet before = rules();
    m_choice = choice;
    if (m_choice) {
        connect(m_choice, &RuleSetChoice::changed, this, [this](RuleSet now) {
            showRules(now);
            emit changed(now);
        });
    }
    showRules(rules());
    if (rules() != before)
        emit changed(rules());
}

RuleSet RuleSetLabel::rules() const
{
    return m_choice ? m_choice->rules() : RuleSet::Described;
}

void RuleSetLabel::setForDeposits(bool deposits)
{
    m_deposits = deposits;
    showRules(rules());
}

QString RuleSetLabel::text(RuleSet rules, bool deposits)
{
    QString line = QStringLiteral("計算ルール：") + RuleSets::caption(rules);
    // The deposits note is added only under CurrentNisa, the one rule set where deposits are taxed
    // differently from shares.
    if (deposits && rules == RuleSet::CurrentNisa)
        line += depositsUnderNisa;
    return line;
}

void RuleSetLabel::showRules(RuleSet rules)
{
    setText(text(rules, m_deposits));
    // Today's rules on the band, the program's own time on the window's colour.
    setAutoFillBackground(RuleSets::isCurrent(rules));
}
