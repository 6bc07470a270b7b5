// What the settings and the tables ask of the layers above them: the shell's
// title and tool display, the view's tool outline, panel layout and panel, the
// kernel's workers and the NC state. The shell fills the table at start-up;
// an entry left empty does nothing.
#pragma once

#include <cstdint>

#include "platform/window.h"

struct ConfigHooks {
  void (*updateTitle)(platform::WindowHandle window) = nullptr;
  void (*repaintToolDisplay)() = nullptr;
  // Draws the tool anew in the view (TOOL DISPLAY on, a work exists).
  void (*redrawToolInView)(platform::WindowHandle window) = nullptr;
  void (*layoutInfoPanel)() = nullptr;
  // Redraws the whole information panel.
  void (*drawInfoPanel)() = nullptr;
  void (*allocateToolProfile)() = nullptr;
  void (*buildToolProfile)() = nullptr;
  void (*allocateCutWorkers)() = nullptr;
  void (*freeCutWorkers)() = nullptr;
  // The NC state takes the controller's initial plane, then its defaults.
  void (*setNcPlane)(int32_t planeCode) = nullptr;
  void (*resetNcControllerState)() = nullptr;
  void (*selectPlaneAxes)() = nullptr;
};
extern ConfigHooks g_configHooks;

// Calls hook with args when it is set.
template <typename... Params, typename... Args>
void CallHook(void (*hook)(Params...), Args&&... args) {
  if (hook != nullptr) hook(static_cast<Args&&>(args)...);
}
