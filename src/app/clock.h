#pragma once

#include <QDateTime>

// The current date and time as the program sees them. Production reads the system clock;
// tests supply a clock of their own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
