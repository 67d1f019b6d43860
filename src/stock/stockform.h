#pragma once

#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RecordNavigator;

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
    QPushButton *cmdGraph;  // "グラフ"
};
Buttons commandButtons(QWidget *parent);

// `Label8`, under the selling price: what the price in it is ("損益分岐点売値" until a search
// says otherwise), dimmed while the price is the user's own.
QLabel *sellingPriceLabel(QWidget *parent);

// A row of the inputs group: the caption at the left and its box beside it. A row without a
// caption holds a label, right-aligned across both columns.
struct Row
{
    QString caption;
    QWidget *box;
};
// The group "入力項目".
QGroupBox *inputGroup(const QString &name, const QList<Row> &rows, QWidget *parent);

// A row of the results group: its caption, the name and place of the result box it makes, and
// where to keep the caption's label when the window shows or hides the row.
struct ResultRow
{
    QString caption;
    QString name;
    QLineEdit **box;
    QLabel **captionLabel = nullptr;
};
// The group "損益シミュレーション".
QGroupBox *resultGroup(const QString &name, const QList<ResultRow> &rows, QWidget *parent);

// Lays a stock window out: the inputs with the expected profit under them at the left, the
// results in the middle, the buttons at the right, and at the foot the record navigator with
// the record's setting fields above it.
void layOut(QWidget *window, QGroupBox *inputs, const QString &expectedCaption,
            QLineEdit *kitairieki, QGroupBox *results, const Buttons &buttons,
            RecordNavigator *navigator, const QList<QLineEdit *> &settingFields);

} // namespace StockForm
