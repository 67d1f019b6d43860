#pragma once

class QWidget;

// A hook for the start-up memory bench (bench/app): when the environment variable
// KANELOGICA_STARTUP_MEMORY is set, the program prints its peak resident size ("VmHWM: ... kB",
// from /proc/self/status) to standard output once `window` has painted for the first time, and
// ends. Without the variable it does nothing; a build without the benches (the one scripts/run
// makes, and the package) has no such hook at all.
namespace StartupMemory {

void reportAfterFirstPaint(QWidget *window);

} // namespace StartupMemory
