#pragma once

class QWidget;

// How the calculator windows and dialogs, which are top-level windows of their own, are placed
// and brought back.

// Places a top-level window in the middle of the screen it is on, at its current size (its
// frame included once the window manager has framed it).
void centreOnScreen(QWidget *window);

// A new top-level window of the class `Window`, at the size its layout asks for, in the middle
// of the screen.
template<typename Window>
Window *newCentred()
{
    auto *window = new Window;
    window->adjustSize();
    centreOnScreen(window);
    return window;
}

// Places a top-level window that is not shown yet beside `anchor` (to its right, or to its left
// when the right has no room), its top level with the anchor's, all of it inside the anchor's
// screen, made smaller when the screen is.
void placeBeside(QWidget *window, const QWidget *anchor);

// Shows a window (restoring it when minimised), raises it above the others and gives it the
// focus.
void bringToFront(QWidget *window);
