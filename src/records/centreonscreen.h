#pragma once

class QWidget;

// Places a top-level window in the middle of the screen it is on, at its current size (its
// frame included once the window manager has framed it).
void centreOnScreen(QWidget *window);
