/*
 * Gives the abstract launcher its out-of-line, defaulted virtual destructor.
 */
#include "app/programlauncher.h"

ProgramLauncher::~ProgramLauncher() = default;
