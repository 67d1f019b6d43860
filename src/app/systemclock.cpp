/*
 * Answers the Clock interface with the machine's current local date and time.
 */
#include "app/systemclock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
