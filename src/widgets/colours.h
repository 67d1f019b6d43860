#pragma once

#include <QColor>

class QWidget;

// The colours that mark results in the calculator windows, and how a box or label wears them.
namespace Colours {

inline const QColor resultGrey{0xC0, 0xC0, 0xC0};
inline const QColor resultYellow{0xFF, 0xFF, 0x80};
inline const QColor profitGreen{0x00, 0xFF, 0x00};
inline const QColor lossRed{0xFF, 0x00, 0x00};
inline const QColor computedPriceCyan{0x80, 0xFF, 0xFF};
inline const QColor white{0xFF, 0xFF, 0xFF};

// Background of a text box or combo box (the colour behind its text).
void setBackground(QWidget *box, const QColor &colour);
QColor background(const QWidget *box);

// Colour of a label's or box's text.
void setForeground(QWidget *widget, const QColor &colour);
QColor foreground(const QWidget *widget);

} // namespace Colours
