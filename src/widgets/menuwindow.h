#pragma once

#include "widgets/toplevelwindow.h"

#include <QPointer>
#include <QWidget>

// The one window of a class that a menu entry opens: made on first use, brought to the front
// (restored when minimised) at every later use while it is open, and deleted when the user
// closes it, so that the next use makes it anew from what is stored. Each window class has one
// such window, however many entries and buttons open it.
template<typename Window>
class MenuWindow
{
public:
    // The window of this class that is open now, or nullptr.
    static Window *current() { return s_window.data(); }

    // Brings the window to the front. When none is open, `make()` makes it, not shown yet and
    // placed where it first stands. `everyUse(window)` runs at every use before the window is
    // shown, so that what it changes is on screen as the window comes up.
    template<typename Make, typename EveryUse>
    static Window *show(Make make, EveryUse everyUse)
    {
        if (!s_window) {
            s_window = make();
            s_window->setAttribute(Qt::WA_DeleteOnClose);
        }
        Window *window = s_window.data();
        everyUse(window);
        bringToFront(window);
        return window;
    }

    template<typename Make>
    static Window *show(Make make)
    {
        return show(make, [](Window *) {});
    }

private:
    static inline QPointer<Window> s_window;
};
