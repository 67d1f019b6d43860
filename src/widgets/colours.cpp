#include "widgets/colours.h"

#include <QPalette>
#include <QWidget>

namespace Colours {

// Sets and reads the palette roles behind a widget's colours. Each setter changes two roles, so
// the colour shows whether the widget paints with the text-entry roles or the window roles.
void setBackground(QWidget *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    // Without auto-fill, a widget does not paint its Window colour behind itself.
    box->setAutoFillBackground(true);
}

QColor background(const QWidget *box)
{
    return box->palette().color(QPalette::Base);
}

void setForeground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QColor foreground(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace Colours
