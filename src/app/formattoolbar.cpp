/*
 * Builds a toolbar from a fixed table. The constructor walks the table in order and adds one
 * action per entry, with an icon from the resource file named after the entry's picture, and it
 * inserts a separator wherever the group number changes. Each action's text, tooltip and object
 * name are its key, and a click is re-emitted as buttonClicked with that key. The button lookup
 * searches the stored actions by object name, and the value methods map checked to 1 and unchecked
 * to 0.
 */
#include "app/formattoolbar.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

namespace {

// One row of the table. Groups are compared only with the previous row, so a group's rows must be
// adjacent; pressable makes the action checkable.
struct ToolButtonEntry
{
    QStringView key;
    QStringView picture; // the file behind the image key
    int group;
    bool pressable;
};

// Image keys: New, Open, Save, Print, Cut, Copy, Paste, Bold, Italic, Underline, Align Left,
// Center, Align Right.
constexpr ToolButtonEntry buttonTable[] = {
    {u"新規作成", u"new", 1, false},      {u"開く", u"open", 1, false},
    {u"上書き保存", u"save", 1, false},   {u"印刷", u"print", 2, false},
    {u"切り取り", u"cut", 3, false},      {u"ｺﾋﾟｰ", u"copy", 3, false},
    {u"貼り付け", u"paste", 3, false},    {u"太字", u"bold", 4, true},
    {u"斜体", u"italic", 4, true},        {u"下線", u"underline", 4, true},
    {u"左揃え", u"align-left", 5, true},  {u"中央揃え", u"center", 5, true},
    {u"右揃え", u"align-right", 5, true},
};

} // namespace

FormatToolBar::FormatToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(u"tbToolBar"_qs);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));

    // Starting from the first row's group puts no separator before the first button. Groups
    // 1,1,1,2,3,3,3,4,4,4,5,5,5 give four separators.
    int group = buttonTable[0].group;
    for (const ToolButtonEntry &entry : buttonTable) {
        if (entry.group != group) {
            addSeparator();
            group = entry.group;
        }
        const QString key = entry.key.toString();
        // The picture "new", for example, gives ":/icons/new.svg".
        QAction *action = addAction(QIcon(u":/icons/%1.svg"_qs.arg(entry.picture)), key);
        action->setObjectName(key);
        action->setToolTip(key);
        action->setCheckable(entry.pressable);
        // widgetForAction can return null, hence the check; when it does not, the tool button
        // carries the key as its name too.
        if (QWidget *widget = widgetForAction(action))
            widget->setObjectName(key);
        // The key is captured by value, so each lambda emits its own button's key.
        connect(action, &QAction::triggered, this, [this, key] { emit buttonClicked(key); });
        m_buttons.append(action);
    }
}

// Read from the table, so it needs no instance and matches the constructor's left-to-right order.
QStringList FormatToolBar::keys()
{
    QStringList result;
    for (const ToolButtonEntry &entry : buttonTable)
        result.append(entry.key.toString());
    return result;
}

QAction *FormatToolBar::button(const QString &key) const
{
    for (QAction *action : m_buttons) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

void FormatToolBar::setButtonValue(const QString &key, int value)
{
    QAction *action = button(key);
    // Any value other than 1 releases the button; for example, 2 unchecks it.
    if (action && action->isCheckable())
        action->setChecked(value == 1);
}

int FormatToolBar::buttonValue(const QString &key) const
{
    const QAction *action = button(key);
    // An unknown key gives 0, and so does a button that is not checkable, because it is never
    // checked.
    return action && action->isChecked() ? 1 : 0;
}
