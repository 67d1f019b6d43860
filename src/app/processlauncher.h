#pragma once

#include "app/programlauncher.h"

// Starts programs as processes of their own that outlive this one.
class ProcessLauncher : public ProgramLauncher
{
public:
    bool start(const QString &path) override;
};
