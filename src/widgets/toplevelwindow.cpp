/*
 * Free functions that place and raise top-level windows against the screen's available area, which
 * excludes panels and taskbars. placeBeside works only from the geometry of the anchor and the
 * window.
 */
#include "widgets/toplevelwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget *window)
{
    // A window that is not yet on any screen falls back to the primary screen. With no screen at
    // all the window is left where it is.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void placeBeside(QWidget *window, const QWidget *anchor)
{
    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect beside = anchor->frameGeometry();
    // The window manager's frame is not known before the first show: the anchor's is alike.
    const QSize frame = beside.size() - anchor->size();
    // A window that was never resized explicitly first takes its layout's preferred size.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // The window is bounded so that the window plus the anchor's frame still fits on the screen.
    QSize size = window->size().boundedTo(available.size() - frame);
    window->resize(size);
    size += frame;

    int x = beside.right() + 1;
    // For example, with a screen right edge of 1919, an anchor spanning x 1200 to 1599 and a
    // framed width of 500: x starts at 1600, 1600 + 500 exceeds 1920, so the window goes left of
    // the anchor at x = 700.
    if (x + size.width() > available.right() + 1)
        x = beside.left() - size.width();
    if (x < available.left())
        x = available.right() + 1 - size.width();
    x = qMax(x, available.left());
    // The framed height was bounded to the available height, so the upper limit is never below
    // available.top() and qBound gets a valid range.
    const int y = qBound(available.top(), beside.top(), available.bottom() + 1 - size.height());
    window->move(x, y);
}

void bringToFront(QWidget *window)
{
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
