/*
 * When built with KANELOGICA_STARTUP_MEMORY_PROBE and run with KANELOGICA_STARTUP_MEMORY set, it
 * prints the process's peak resident memory once the main window has first painted, then ends the
 * run. Otherwise reportAfterFirstPaint does nothing. An event filter sees the first Paint event,
 * removes itself and queues the printing.
 */
#include "app/startupmemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace StartupMemory {

#ifdef KANELOGICA_STARTUP_MEMORY_PROBE
namespace {

void printPeakAndQuit()
{
    QFile status(u"/proc/self/status"_qs);
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // If the status file can't be opened, nothing is printed, but the application still
            // quits.
            if (line.startsWith("VmHWM:"))
                std::printf("%s\n", line.constData());
        }
    }
    std::fflush(stdout);
    QCoreApplication::quit();
}

// Waits for the window's first paint; the figure is read once that paint has finished.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The zero-delay timer runs only after the current paint has finished, so the peak
            // figure includes it.
            QTimer::singleShot(0, QCoreApplication::instance(), &printPeakAndQuit);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace
#endif

void reportAfterFirstPaint(QWidget *window)
{
#ifdef KANELOGICA_STARTUP_MEMORY_PROBE
    // qEnvironmentVariableIsEmpty is true both when the variable is unset and when it is empty.
    if (!window || qEnvironmentVariableIsEmpty("KANELOGICA_STARTUP_MEMORY"))
        return;
    // The filter is a child of the window, so it is deleted with it.
    window->installEventFilter(new FirstPaint(window));
#else
    Q_UNUSED(window);
#endif
}

} // namespace StartupMemory
