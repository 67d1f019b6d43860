/*
 * Widget makers and the layout shared by both stock windows. The box, button and label makers set
 * object names, sizes and colours. inputGroup reparents boxes the caller made into a two-column
 * grid. resultGroup makes its own result boxes and hands them back through each row's pointers.
 * layOut nests the groups, the expected-profit row, the button column, and the hidden setting
 * fields with the navigator into one vertical layout on the window. It therefore runs after both
 * groups exist.
 */
#include "stock/stockform.h"

#include "stock/foundprice.h"
#include "store/recordnavigator.h"
#include "widgets/colours.h"
#include "widgets/resultbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace StockForm {

QLineEdit *inputBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(boxWidth);
    return box;
}

QLineEdit *resultBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(boxWidth);
    Colours::setBackground(box, Colours::resultGrey);
    ResultBox::prepare(box);
    return box;
}

QLineEdit *settingField(const QString &name, const QString &tip, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setReadOnly(true);
    // NoFocus keeps Tab and clicks off these fields, so only code writes them.
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(tip);
    QFont font = box->font();
    // The font is 80% of the default, so 9 pt becomes 7.2 pt, to suit the fixed 52-pixel width.
    font.setPointSizeF(font.pointSizeF() * 0.8);
    box->setFont(font);
    box->setFixedWidth(52);
    Colours::setBackground(box, Colours::resultGrey);
    return box;
}

Buttons commandButtons(QWidget *parent)
{
    // Every button shares the parent and a minimum size of 120 by 32, so none shrinks below that
    // in the column.
    auto button = [parent](const QString &name, const QString &caption, const QString &tip) {
        auto *created = new QPushButton(caption, parent);
        created->setObjectName(name);
        created->setToolTip(tip);
        created->setMinimumWidth(120);
        created->setMinimumHeight(32);
        return created;
    };
    // The buttons are listed in Buttons' member order, which is also the order layOut stacks them
    // in.
    return {
        button(QStringLiteral("Command4"), QStringLiteral("手数料等設定"),
               QStringLiteral("委託手数料の設定ができます")),
        button(QStringLiteral("Command13"), QStringLiteral("損益分岐点"),
               QStringLiteral("損益分岐点の売値を計算します")),
        button(QStringLiteral("Command1"), QStringLiteral("売値計算"),
               QStringLiteral("期待利益を達成するための売値を計算します")),
        button(QStringLiteral("Command6"), QStringLiteral("損益額計算"),
               QStringLiteral("損益額を計算します")),
        button(QStringLiteral("cmdGraph"), QStringLiteral("グラフ"),
               QStringLiteral("売値と損益額の関係をグラフで表示します")),
    };
}

QLabel *sellingPriceLabel(QWidget *parent)
{
    auto *label = new QLabel(FoundPrice::breakEvenCaption, parent);
    label->setObjectName(QStringLiteral("Label8"));
    Colours::setForeground(label, Colours::resultGrey);
    // Room for the longer caption a search gives it.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(FoundPrice::targetCaption) + 4);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox *inputGroup(const QString &name, const QList<Row> &rows, QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("入力項目"), parent);
    group->setObjectName(name);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto &[caption, box] : rows) {
        // Boxes the caller made are reparented into the group, which then owns them.
        box->setParent(group);
        // A row without a caption spans both columns and gets no label of its own.
        if (caption.isEmpty()) {
            grid->addWidget(box, row++, 0, 1, 2, Qt::AlignRight);
            continue;
        }
        auto *label = new QLabel(caption, group);
        // The buddy lets a mnemonic in the caption move focus to the box.
        label->setBuddy(box);
        // A box of several lines has its caption at its top.
        grid->addWidget(label, row, 0,
                        qobject_cast<QPlainTextEdit *>(box) ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(box, row, 1);
        ++row;
    }
    // A stretch in the row after the last keeps the rows at the top when the group is taller.
    grid->setRowStretch(row, 1);
    return group;
}

QGroupBox *resultGroup(const QString &name, const QList<ResultRow> &rows, QWidget *parent)
{
    auto *group = new QGroupBox(QStringLiteral("損益シミュレーション"), parent);
    group->setObjectName(name);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (const ResultRow &result : rows) {
        *result.box = resultBox(result.name, group);
        auto *caption = new QLabel(result.caption, group);
        // captionLabel is optional, and rows without one keep no handle on their caption.
        if (result.captionLabel)
            *result.captionLabel = caption;
        grid->addWidget(caption, row, 0);
        grid->addWidget(*result.box, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return group;
}

void layOut(QWidget *window, QGroupBox *inputs, const QString &expectedCaption,
            QLineEdit *kitairieki, QGroupBox *results, const Buttons &buttons,
            RecordNavigator *navigator, const QList<QLineEdit *> &settingFields)
{
    // Layouts made here without a parent take one when added to a parent layout, and the outermost
    // one is set on window.
    auto *expected = new QHBoxLayout;
    auto *expectedLabel = new QLabel(expectedCaption, window);
    expectedLabel->setBuddy(kitairieki);
    expected->addWidget(expectedLabel);
    expected->addStretch();
    expected->addWidget(kitairieki);
    expected->setContentsMargins(10, 0, 10, 0);

    auto *left = new QVBoxLayout;
    left->addWidget(inputs);
    left->addLayout(expected);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    // The buttons are stacked in this fixed order, whatever order the Buttons fields were filled
    // in.
    for (QPushButton *button : {buttons.Command4, buttons.Command13, buttons.Command1,
                                buttons.Command6, buttons.cmdGraph})
        column->addWidget(button);
    column->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(results);
    top->addLayout(column);

    // The fee settings are seen and changed through the fee dialog: their fields keep the
    // record's values for the calculations but are not shown.
    auto *fields = new QHBoxLayout;
    fields->setSpacing(2);
    for (QLineEdit *field : settingFields) {
        fields->addWidget(field);
        // Hidden widgets take no room in a layout, yet stay children of the window and keep their
        // values.
        field->setVisible(false);
    }
    auto *navigatorArea = new QVBoxLayout;
    navigatorArea->setSpacing(2);
    navigatorArea->addLayout(fields);
    navigatorArea->addWidget(navigator);
    auto *bottom = new QHBoxLayout;
    // The leading stretch pushes the navigator and its fields to the right edge.
    bottom->addStretch();
    bottom->addLayout(navigatorArea);

    // Passing window sets this layout on it, so layOut expects a window that has no layout yet.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

} // namespace StockForm
