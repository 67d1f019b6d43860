/*
 * Adds window-wide shortcuts. Both Enter keys click compute through a guard, and Ctrl+PageUp and
 * Ctrl+PageDown call the navigator's move slots.
 */
#include "store/calculatorkeys.h"

#include "store/recordnavigator.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void addCalculatorKeys(QWidget *window, QAbstractButton *compute, RecordNavigator *navigator)
{
    const auto run = [compute] {
        // A hidden or disabled compute button ignores Enter, just as it could not be clicked.
        if (compute->isVisible() && compute->isEnabled())
            compute->click();
    };
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        // Using compute as the context ties each connection's lifetime to the button.
        QObject::connect(shortcut, &QShortcut::activated, compute, run);
    }
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), window);
    QObject::connect(previous, &QShortcut::activated, navigator, &RecordNavigator::movePrevious);
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), window);
    QObject::connect(next, &QShortcut::activated, navigator, &RecordNavigator::moveNext);
}
