#include "deposits/depositform.h"

#include "widgets/colours.h"
#include "widgets/resultbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace DepositForm {

QStringList periodList()
{
    return {u"1"_qs, u"3"_qs, u"6"_qs, u"12"_qs, u"24"_qs, u"36"_qs};
}

QLineEdit *inputBox(const QString &name, Qt::Alignment alignment)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setAlignment(alignment | Qt::AlignVCenter);
    return box;
}

QComboBox *editableCombo(const QString &name, const QStringList &list)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // A typed text is kept as typed, never added to the fixed list, and never completed from
    // it either: "2" stays 2 months, not the "24" of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(list);
    combo->setCurrentIndex(-1);
    return combo;
}

QLineEdit *resultBox(const QString &name)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setFrame(false);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(150);
    Colours::setBackground(box, Colours::resultGrey);
    ResultBox::prepare(box);
    return box;
}

void addRow(QGridLayout *grid, int row, const QString &label, QWidget *box)
{
    auto *caption = new QLabel(label);
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
}

} // namespace DepositForm
