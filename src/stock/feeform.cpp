/*
 * Builds the widgets of one side of a stock fee dialog. These are right-aligned fixed-width boxes,
 * rows that pair a box with its unit, and the commission frame laid out as a grid. commissionFrame
 * fills the caller's Side with pointers to its option buttons and boxes. That Side is what
 * CommissionSideEditor takes to load, check and write the record's fields.
 */
#include "stock/feeform.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace FeeForm {

QLineEdit *rightAlignedBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(80);
    return box;
}

QWidget *withUnit(QLineEdit *box, const QString &unit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The box is moved into the row, so the row owns it whatever parent the box was made with.
    box->setParent(row);
    layout->addWidget(box);
    layout->addWidget(new QLabel(unit, row));
    // The trailing stretch keeps the box and its unit packed to the left of the row.
    layout->addStretch();
    return row;
}

QGroupBox *commissionFrame(int index, const QList<Row> &standardRows, const QString &standardName,
                           const QString &unit, Side &side)
{
    // The frame is made without a parent; the widget or layout it is put into takes ownership.
    auto *frame = new QGroupBox(QStringLiteral("委託手数料"));
    frame->setObjectName(QStringLiteral("Frame4(%1)").arg(index));
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    // The grid's columns are: 0 the options, 1 the amount, 2 the percentage, 3 the "+", and 4 the
    // fixed amount.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("約定代金"), frame), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("手数料（パーセント）"), frame), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("+"), frame), row, 3, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("手数料（金額）"), frame), row, 4, Qt::AlignRight);
    ++row;
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The rule under the headers spans columns 1 to 4 and leaves the option column bare.
    grid->addWidget(line, row, 1, 1, 4);
    ++row;

    // One option button stands for all the rows of the standard kind; it sits beside the first.
    side.standard = new QRadioButton(frame);
    // Any index other than 0 takes the buying side's names, Option1 and Option2.
    side.standard->setObjectName(QStringLiteral("Option%1").arg(index == 0 ? 3 : 1));
    side.standard->setAccessibleName(standardName);
    grid->addWidget(side.standard, row, 0);
    // The standard option sits on the row of the first standard row, and each further standard row
    // adds a line below it.
    for (const Row &standard : standardRows) {
        grid->addWidget(new QLabel(standard.amount, frame), row, 1);
        grid->addWidget(new QLabel(standard.rate, frame), row, 2);
        grid->addWidget(new QLabel(standard.fixedAmount, frame), row, 4, Qt::AlignRight);
        ++row;
    }

    side.freeSetting = new QRadioButton(frame);
    side.freeSetting->setObjectName(QStringLiteral("Option%1").arg(index == 0 ? 4 : 2));
    side.freeSetting->setAccessibleName(QStringLiteral("自由設定"));
    grid->addWidget(side.freeSetting, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("自由設定"), frame), row, 1);
    side.percent = rightAlignedBox(
        index == 0 ? QStringLiteral("percents") : QStringLiteral("percent"), frame);
    side.amount = rightAlignedBox(
        index == 0 ? QStringLiteral("kingakus") : QStringLiteral("kingaku"), frame);
    grid->addWidget(withUnit(side.percent, QStringLiteral("%"), frame), row, 2);
    grid->addWidget(withUnit(side.amount, unit, frame), row, 4, Qt::AlignRight);
    // Only the amount column takes extra width, so the other columns keep their natural size.
    grid->setColumnStretch(1, 1);
    return frame;
}

} // namespace FeeForm
