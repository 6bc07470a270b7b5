// The main window's status bar.
#pragma once

#include <cstdint>

#include "config/settings.h"

