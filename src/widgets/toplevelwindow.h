#pragma once

class QWidget;

// How the calculator windows and dialogs, which are top-level windows of their own, are placed
// and brought back.

// Places a top-level window in the middle of the screen it is on, at its current size (its
// frame included once the window manager has framed it).
void centreOnScreen(QWidget *window);

// Shows a window (restoring it when minimised), raises it above the others and gives it the
// focus.
void bringToFront(QWidget *window);
