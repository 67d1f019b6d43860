#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Typing into a box as a person does, through the events the box gets from the keyboard.
namespace Typing {

// The line edit a person types into: the box itself, or the edit field of an editable combo
// box or a date picker.
QLineEdit *editOf(QWidget *box);

// Puts the focus into the box, selects what it holds and types `text` over it. Half-width
// characters come as key presses (QTest::keyClicks); full-width ones, kana and kanji come as an
// input method delivers them: composed, then committed.
void typeOver(QWidget *box, const QString &text);

// Presses Tab in the widget that has the focus (the box typed into, usually).
void pressTab();

} // namespace Typing
