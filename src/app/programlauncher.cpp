#include "programlauncher.h"

ProgramLauncher::~ProgramLauncher() = default;
