#pragma once

class QMdiArea;

// The arrangements of the document windows in the main window's frame, by arrangement code.
namespace MdiArrangement {

enum Code {
    Cascade = 0,        // overlapping, each a step down and right of the one before
    TileHorizontal = 1, // one above another, each as wide as the client area
    TileVertical = 2,   // side by side, each as high as the client area
    ArrangeIcons = 3,   // minimised windows lined up along the bottom edge
};

// Any other code does nothing.
void arrange(QMdiArea *area, int code);

} // namespace MdiArrangement
