#pragma once

#include <QList>
#include <QToolBar>

class QAction;

// The lower toolbar tbToolBar: 13 keyed buttons for file, edit and format commands in five
// groups. A button's key is also its tooltip and the objectName of its action and its button.
// The bold, italic, underline and alignment buttons show a pressed state, which the document
// windows set to follow the selection.
class FormatToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit FormatToolBar(QWidget *parent = nullptr);

    // The keys from left to right.
    static QStringList keys();

    // The button with that key; nullptr for an unknown key.
    QAction *button(const QString &key) const;
    // Pressed is value 1, released value 0. An unknown key or a button without a pressed state
    // is left alone.
    void setButtonValue(const QString &key, int value);
    int buttonValue(const QString &key) const;

signals:
    // A click on the button with `key`.
    void buttonClicked(const QString &key);

private:
    QList<QAction *> m_buttons;
};
