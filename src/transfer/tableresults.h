#pragma once

#include "rules/ruleset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What each calculator's compute button gives for a stored record: the record's texts go
// through the same calculation the window runs, and the result texts come back as the result
// boxes would show them. A record that does not compute gives empty results and the message
// the button would show; a warning the button shows beside its results is given too.
class TableResults
{
public:
    // The calculator tables in the order of the simulation menu.
    static const QStringList &tableNames();
    // The menu caption of the calculator that owns `table` ("国内株").
    static QString caption(const QString &table);
    // The table that the window of that objectName shows; empty for any other window.
    static QString tableOfWindow(const QString &windowName);

    // The labels of the result boxes of `table`, in the window's order, and the header of the
    // column that says why a record has no results (or what the button warned of).
    static QStringList resultHeaders(const QString &table);
    static const QString remarkHeader;
    // The headers of the result columns of an export: the same labels, each followed by the
    // unit its numbers are in, "(円)" for yen and "(外貨)" for the record's own currency, which
    // its currency column names.
    static QStringList exportHeaders(const QString &table);
    // The header of the column that names the rule set the results follow.
    static const QString ruleSetHeader;

    struct Results
    {
        QStringList texts; // one per result header; empty when nothing computes
        QString remark;    // the message of the button, or empty
    };

    // Runs the calculation of `table` under `rules` over one record: `columns` names the
    // record's columns and `values` holds its stored values in the same order.
    static Results compute(const QString &table, const QStringList &columns,
                           const QList<QVariant> &values, RuleSet rules);
};
