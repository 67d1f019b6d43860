#pragma once

#include "app/clock.h"

// The computer's own clock, in local time.
class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};
