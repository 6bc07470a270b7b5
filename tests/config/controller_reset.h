// The controller values a table read keeps, put back to their program-start
// state, so that each read starts from a fresh program.
#pragma once

#include <cstdlib>
#include <cstring>

#include "config/controller_settings.h"

inline void ResetKeptControllerState() {
  std::free(g_controllerName);
  g_controllerName = nullptr;
  g_controllerNameLength = 0;
  g_rTolerance = 1000000.0f;
  g_smoothAngle = 2.0f;
  g_cycleG73D = g_cycleG83D = 1.0f;
  std::memset(g_feedrateTable, 0, sizeof g_feedrateTable);
}
