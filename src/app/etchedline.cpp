#include "app/etchedline.h"

#include <QPainter>

EtchedLine::EtchedLine(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(3);
}

// Fills the fixed three-pixel height: one shadow row on top, then two light rows.
void EtchedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, shadow);
    painter.fillRect(0, 1, width(), 2, light);
}
