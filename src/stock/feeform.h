#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Building blocks shared by the fee settings dialogs of the two stock windows.
namespace FeeForm {

// A right-aligned box for a rate or an amount.
QLineEdit *rightAlignedBox(const QString &name, QWidget *parent);
// A box and the unit that follows it ("%", "円", "外貨").
QWidget *withUnit(QLineEdit *box, const QString &unit, QWidget *parent);

// One row of the standard kind's table: what it says under the amount, percentage and fixed
// amount headers.
struct Row
{
    QString amount;
    QString rate;
    QString fixedAmount;
};

// The controls of one side's commission.
struct Side
{
    QRadioButton *standard = nullptr;    // the standard kind: the schedule, or the fixed commission
    QRadioButton *freeSetting = nullptr; // "自由設定"
    QLineEdit *percent = nullptr;        // free-setting rate, a percentage
    QLineEdit *amount = nullptr;         // free-setting fixed amount
};

// The frame "委託手数料" of a side, `Frame4(index)`, laid out as a small table: a header row, the
// rows of the standard kind with its option beside the first, and the row "自由設定" with its
// option, its rate box followed by "%" and its amount box followed by `unit`. Index 0 is the
// selling side (`Option3`, `Option4`, `percents`, `kingakus`), index 1 the buying side
// (`Option1`, `Option2`, `percent`, `kingaku`). The option buttons show no text of their own.
QGroupBox *commissionFrame(int index, const QList<Row> &standardRows, const QString &standardName,
                           const QString &unit, Side &side);

} // namespace FeeForm
