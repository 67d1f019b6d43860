/*
 * Registers the icons resource only once, however often initAppResources() is called.
 */
#include "app/appresources.h"

#include <QtGlobal>

void initAppResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}
