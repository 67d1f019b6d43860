#include "app/mdiarrangement.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QStyle>

namespace MdiArrangement {

namespace {

QList<QMdiSubWindow *> shownWindows(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> all = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : all) {
        if (!window->isHidden())
            windows.append(window);
    }
    return windows;
}

// Lines the minimised windows up from the bottom-left corner, left to right, a new row above
// when a row is full. Returns the height the rows take up.
int lineUpMinimised(QMdiArea *area)
{
    const QRect client = area->viewport()->rect();
    int x = client.left();
    int rowBottom = client.bottom() + 1;
    int rowHeight = 0;
    int used = 0;
    const QList<QMdiSubWindow *> windows = shownWindows(area);
    for (QMdiSubWindow *window : windows) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > client.left() && x + size.width() > client.right() + 1) {
            rowBottom -= rowHeight;
            x = client.left();
            rowHeight = 0;
        }
        window->move(x, rowBottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
        used = client.bottom() + 1 - (rowBottom - rowHeight);
    }
    return used;
}

// Splits `length` into `count` parts that add up to it exactly.
int partStart(int length, int count, int index)
{
    return static_cast<int>(static_cast<qint64>(length) * index / count);
}

void tile(QMdiArea *area, Qt::Orientation orientation)
{
    // Minimised windows keep a row of their own along the bottom.
    const int iconRows = lineUpMinimised(area);
    QRect client = area->viewport()->rect();
    client.setBottom(client.bottom() - iconRows);

    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> shown = shownWindows(area);
    for (QMdiSubWindow *window : shown) {
        if (!window->isMinimized())
            windows.append(window);
    }
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        QRect cell;
        if (orientation == Qt::Vertical) {
            const int top = partStart(client.height(), count, i);
            const int bottom = partStart(client.height(), count, i + 1);
            cell = QRect(client.left(), client.top() + top, client.width(), bottom - top);
        } else {
            const int left = partStart(client.width(), count, i);
            const int right = partStart(client.width(), count, i + 1);
            cell = QRect(client.left() + left, client.top(), right - left, client.height());
        }
        window->setGeometry(cell);
    }
}

// Overlapping windows, each one title bar down and right of the one before, the active one in
// front. Each is as large as the steps leave room for, but never less than two thirds of the
// client area either way; when the steps would leave the client area a new pile starts at the
// top-left corner.
void cascade(QMdiArea *area)
{
    const int iconRows = lineUpMinimised(area);
    QRect client = area->viewport()->rect();
    client.setBottom(client.bottom() - iconRows);

    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> shown = shownWindows(area);
    for (QMdiSubWindow *window : shown) {
        if (!window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    QMdiSubWindow *active = area->currentSubWindow();
    if (windows.removeOne(active))
        windows.append(active);

    const int step = qMax(8, area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                         windows.first())
                                 + area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth,
                                                              nullptr, windows.first()));
    const int count = int(windows.size());
    const int width = qMax(client.width() - (count - 1) * step, client.width() * 2 / 3);
    const int height = qMax(client.height() - (count - 1) * step, client.height() * 2 / 3);
    const int perPile = 1 + qMax(0, qMin((client.width() - width) / step,
                                         (client.height() - height) / step));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        const int offset = (i % perPile) * step;
        window->setGeometry(client.left() + offset, client.top() + offset, width, height);
        window->raise();
    }
    if (active)
        area->setActiveSubWindow(active);
}

} // namespace

void arrange(QMdiArea *area, int code)
{
    switch (code) {
    case Cascade:
        cascade(area);
        break;
    case TileHorizontal:
        tile(area, Qt::Vertical);
        break;
    case TileVertical:
        tile(area, Qt::Horizontal);
        break;
    case ArrangeIcons:
        lineUpMinimised(area);
        break;
    default:
        break;
    }
}

} // namespace MdiArrangement
