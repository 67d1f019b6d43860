#pragma once

#include "rules/currentrules.h"
#include "rules/ruleset.h"

#include <QLabel>
#include <QString>

// The note a stock window shows under 現行制度・NISA when a purchase is larger than the yearly
// growth investment quota: the window still computes all of it as held in NISA.
namespace NisaNote {

inline const QString text = QStringLiteral(
    "＊買付額が成長投資枠の年間上限（2,400,"
    "000円）を超えています。超える分は今年NISAでは買えません（計算はすべてNISAとしています）。");

// Whether a purchase of `yen` under `rules` needs the note.
inline bool applies(RuleSet rules, double yen)
{
    return rules == RuleSet::CurrentNisa && yen > CurrentRules::nisaGrowthQuota;
}

// The note's label, hidden until a calculation needs it.
inline QLabel *label(QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setObjectName(QStringLiteral("lblNisaQuota"));
    note->setWordWrap(true);
    note->setContentsMargins(6, 0, 6, 0);
    note->setVisible(false);
    return note;
}

} // namespace NisaNote
