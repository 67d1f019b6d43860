#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Building blocks shared by the two stock windows.
namespace StockForm {

constexpr int boxWidth = 150;

// An input box for a number: right-aligned.
QLineEdit *inputBox(const QString &name, QWidget *parent);
// A result box: borderless, right-aligned, on result grey, filled only by the calculations;
// passed by on Tab (ResultBox::prepare).
QLineEdit *resultBox(const QString &name, QWidget *parent);
// A setting field of the record: small, borderless, on result grey; written by the fee
// settings dialog and the calculations, never typed into.
QLineEdit *settingField(const QString &name, const QString &tip, QWidget *parent);

// The column of buttons at the right of a stock window, top to bottom.
struct Buttons
{
    QPushButton *Command4;  // "手数料等設定"
    QPushButton *Command13; // "損益分岐点"
    QPushButton *Command1;  // "売値計算"
    QPushButton *Command6;  // "損益額計算"
};
Buttons commandButtons(QWidget *parent);

} // namespace StockForm
