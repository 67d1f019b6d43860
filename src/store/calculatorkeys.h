#pragma once

class QAbstractButton;
class QWidget;
class RecordNavigator;

// The keys of a calculator window: Enter (either key) runs `compute` as a click would, and
// Ctrl+PageUp / Ctrl+PageDown show the previous and the next record of `navigator`. A text box
// that takes Enter for a new line keeps it.
void addCalculatorKeys(QWidget *window, QAbstractButton *compute, RecordNavigator *navigator);
