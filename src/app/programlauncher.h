#pragma once

#include <QString>

// Starts another program by the path of its executable file, in a normal window that takes the
// focus. A test stands a launcher of its own in its place.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher();

    // False when the program could not be started.
    virtual bool start(const QString &path) = 0;
};
