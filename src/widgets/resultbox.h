#pragma once

class QLineEdit;

// How every result box of the calculators behaves, whatever it looks like otherwise.
namespace ResultBox {

// Makes `box` a result box: Tab passes it by (the keyboard runs through the inputs, then the
// buttons), while a mouse click still puts the cursor in it to select and copy; and whenever a
// calculation writes it, it shows the start of its text, so a text too long for the box is cut
// at its end, never at its yen sign. What the user types into a box that is not read-only
// stays where the cursor is.
void prepare(QLineEdit *box);

} // namespace ResultBox
