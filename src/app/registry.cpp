#include "registry.h"

Registry::~Registry() = default;
