#pragma once

#include <QStringList>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QString;
class QWidget;

// Building blocks shared by the two deposit windows.
namespace DepositForm {

// The deposit and compounding periods offered in months.
QStringList periodList();

// An input text box, right-aligned for numbers.
QLineEdit *inputBox(const QString &name, Qt::Alignment alignment);
// An editable combo box with a fixed list; what the user types is its text, as typed.
QComboBox *editableCombo(const QString &name, const QStringList &list);
// A result box: no border, right-aligned, empty on result grey until a computation fills it;
// not locked, but passed by Tab (ResultBox::prepare).
QLineEdit *resultBox(const QString &name);

// Puts a row into a frame's grid: the label at the left, the box beside it.
void addRow(QGridLayout *grid, int row, const QString &label, QWidget *box);

} // namespace DepositForm
