#pragma once

#include "app/programlauncher.h"

#include <QStringList>

// Starts nothing: records the paths it was asked to start and answers as told.
class FakeLauncher : public ProgramLauncher
{
public:
    bool start(const QString &path) override
    {
        started.append(path);
        return succeeds;
    }

    QStringList started;
    bool succeeds = true;
};
