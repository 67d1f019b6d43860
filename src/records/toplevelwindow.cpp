/*
 * Helpers for top-level windows: centring a window on its screen, restoring and activating it, and
 * wiring shortcuts to a compute button and a RecordNavigator. Each shortcut is created as a child
 * of the window, so it lives as long as the window and responds under its default window context.
 */
#include "toplevelwindow.h"

#include "recordnavigator.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

void centreOnScreen(QWidget *window)
{
    // A window not yet on any screen falls back to the primary screen; with neither, the window
    // stays where it is.
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the frame geometry, title bar included, and the available area, which leaves out docked
    // panels.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void bringToFront(QWidget *window)
{
    // Clears only the minimised bit, so a maximised or full-screen window keeps that state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void addCalculatorKeys(QWidget *window, QAbstractButton *compute, RecordNavigator *navigator)
{
    const auto run = [compute] {
        // Return or Enter does nothing while the compute button is hidden or disabled.
        if (compute->isVisible() && compute->isEnabled())
            compute->click();
    };
    // Both the main Return key and the keypad Enter key run the calculation.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        QObject::connect(shortcut, &QShortcut::activated, compute, run);
    }
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), window);
    QObject::connect(previous, &QShortcut::activated, navigator, &RecordNavigator::movePrevious);
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), window);
    QObject::connect(next, &QShortcut::activated, navigator, &RecordNavigator::moveNext);
}
