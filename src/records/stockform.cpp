/*
 * Builds the widgets that the stock windows lay out, so each kind of box looks the same in both.
 * Each factory creates its widget as a child of the given parent, names it and styles it. Input
 * and result boxes share boxWidth, so their columns line up. Result boxes are also frameless,
 * read-only and grey, and are handed to ResultBox::prepare. commandButtons returns four buttons in
 * the order of the Buttons fields.
 */
#include "stockform.h"

#include "colours.h"
#include "resultbox.h"

#include <QLineEdit>
#include <QPushButton>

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
    // Called once the box has its look; per the header, this makes Tab pass the box by.
    ResultBox::prepare(box);
    return box;
}

QLineEdit *settingField(const QString &name, const QString &tip, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setReadOnly(true);
    // Unlike a result box, this field cannot take focus by click or Tab, so its text cannot even
    // be selected.
    box->setFocusPolicy(Qt::NoFocus);
    box->setToolTip(tip);
    QFont font = box->font();
    // Scales the inherited size to 80 percent: for example, a 10 pt font becomes 8 pt.
    font.setPointSizeF(font.pointSizeF() * 0.8);
    box->setFont(font);
    box->setFixedWidth(52);
    Colours::setBackground(box, Colours::resultGrey);
    return box;
}

Buttons commandButtons(QWidget *parent)
{
    // Captures parent so that every button is its child; the minimum size of 120 by 32 pixels
    // keeps the column even.
    auto button = [parent](const QString &name, const QString &caption, const QString &tip) {
        auto *created = new QPushButton(caption, parent);
        created->setObjectName(name);
        created->setToolTip(tip);
        created->setMinimumWidth(120);
        created->setMinimumHeight(32);
        return created;
    };
    // Brace initialisation fills the Buttons fields in declaration order, so these calls must stay
    // in the order Command4, Command13, Command1, Command6.
    return {
        button(QStringLiteral("Command4"), QStringLiteral("手数料等設定"),
               QStringLiteral("委託手数料の設定ができます")),
        button(QStringLiteral("Command13"), QStringLiteral("損益分岐点"),
               QStringLiteral("損益分岐点の売値を計算します")),
        button(QStringLiteral("Command1"), QStringLiteral("売値計算"),
               QStringLiteral("期待利益を達成するための売値を計算します")),
        button(QStringLiteral("Command6"), QStringLiteral("損益額計算"),
               QStringLiteral("損益額を計算します")),
    };
}

} // namespace StockForm
