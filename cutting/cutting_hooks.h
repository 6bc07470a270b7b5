// What the kernel's outputs ask of the shell: the tool display window shown
// anew after an interference record. The shell fills the table at start-up;
// an entry left empty does nothing.
#pragma once

#include <cstdint>

#include "config/config_hooks.h"

struct CuttingHooks {
  // Asks the tool display for the tool in use; at once with repaintNow.
  void (*repaintToolDisplay)(int32_t repaintNow) = nullptr;
};
extern CuttingHooks g_cuttingHooks;
