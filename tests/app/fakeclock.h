#pragma once

#include "app/clock.h"

// A clock that shows whatever time the test sets.
class FakeClock : public Clock
{
public:
    QDateTime now() const override { return time; }
    QDateTime time = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 30));
};
