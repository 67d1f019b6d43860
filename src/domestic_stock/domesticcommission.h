#pragma once

#include "numbers/outcome.h"
#include "rules/ruleset.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The domestic commission rule: the commission of one side of a trade for its contract amount,
// by the side's three setting fields (kind, rate, fixed amount). Kind "2" is the user's free
// setting; any other text takes the schedule, whose tier is then recorded in the three fields.
//
// The buying commission is a single and is never rounded; the selling commission is a whole
// number of yen. Both are at least the minimum commission, except that under today's rules a
// free setting charges what it says (0 % and 0 yen charge nothing, as many brokers do today).
class DomesticCommission
{
public:
    enum class Side { Buying, Selling };

    // The side's three setting fields, as their boxes hold them.
    struct Settings
    {
        QString kind;
        QString rate;   // fraction of the contract amount
        QString amount; // fixed amount in yen
    };

    enum class Field { Rate, Amount, Kind };
    struct FieldWrite
    {
        Field field;
        QString text;
        friend bool operator==(const FieldWrite &, const FieldWrite &) = default;
    };

    struct Buying
    {
        float commission;
        QList<FieldWrite> writes; // in the order they are made
    };
    struct Selling
    {
        qint32 commission;
        QList<FieldWrite> writes;
    };

    static inline const QString scheduleKind = QStringLiteral("1");
    static inline const QString freeSettingKind = QStringLiteral("2");

    static Outcome<Buying> buying(const Settings &settings, qint32 amount,
                                  RuleSet rules = RuleSet::Described);
    static Outcome<Selling> selling(const Settings &settings, qint32 amount,
                                    RuleSet rules = RuleSet::Described);

    // Whether the minimum commission holds for a side with these settings.
    static bool minimumApplies(const Settings &settings, RuleSet rules);

    // Makes the writes, in their order, into a side's three fields.
    static void apply(const QList<FieldWrite> &writes, QString &kind, QString &rate,
                      QString &amount);

private:
    struct BeforeMinimum
    {
        double commission;
        QList<FieldWrite> writes;
    };
    static Outcome<BeforeMinimum> beforeMinimum(Side side, const Settings &settings, qint32 amount);
};
