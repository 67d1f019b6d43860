#pragma once

class QWidget;

// Places a top-level window in the middle of the screen it is on, at its current size.
void centreOnScreen(QWidget *window);
