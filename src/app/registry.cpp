/*
 * Defines the registry interface's virtual destructor out of line, as a default.
 */
#include "app/registry.h"

Registry::~Registry() = default;
