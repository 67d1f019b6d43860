#pragma once

#include "stock/feeform.h"

#include <QString>

class QLineEdit;

// One side's commission in a fee settings dialog, tied to the record's three setting fields of
// that side: kind "1" is the standard kind (the schedule, or the fixed commission), kind "2"
// the free setting of a rate and a fixed amount. The dialog shows the rate as a percentage; the
// record holds it as a fraction (0.5 % as 0.005).
class CommissionSideEditor
{
public:
    struct Fields
    {
        QLineEdit *kind;
        QLineEdit *rate;
        QLineEdit *amount;
    };

    static inline const QString standardKind = QStringLiteral("1");
    static inline const QString freeSettingKind = QStringLiteral("2");

    // `rateBox` and `amountBox` name the free-setting boxes in the messages of check().
    CommissionSideEditor(const FeeForm::Side &controls, const Fields &fields,
                         const QString &rateBox, const QString &amountBox);

    // The kind read as a number: 1 selects the standard option, 2 the free option with the rate
    // and amount shown; anything else (an empty field included) selects neither, boxes empty.
    void load() const;

    // A free-setting box about to be written that is filled but not a usable number (not a
    // number, below 0, too large; UsableNumber::read): its message, and the box for the user
    // to correct. No box when all is well; an empty box stands for 0.
    struct Problem
    {
        QLineEdit *box = nullptr;
        QString message;
    };
    Problem check() const;

    // OK: a free-setting box left empty becomes "0"; the chosen option is written into the
    // fields, the amount as typed. With neither option chosen the fields stay as they are.
    void write() const;

    // A percentage as a dialog shows it, from a fraction the record holds. A field that does
    // not read as a number is shown as it stands (an empty one stays empty), for the user to
    // correct.
    static QString percentFromFraction(const QString &fraction);

private:
    FeeForm::Side m_controls;
    Fields m_fields;
    QString m_rateBox;
    QString m_amountBox;
};
