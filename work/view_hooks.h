// What the work's edits under the mouse ask of the view and the shell: the
// view's drawing context, the redraw of the dirty rectangle, the Paint All
// command made available and the information panel's fields. The shell fills
// the table at start-up; tests fill it with recorders; an entry left empty
// does nothing. Called once per step or per call, never per node.
#pragma once

#include <cstdint>

#include "config/config_hooks.h"
#include "platform/canvas.h"
#include "platform/window.h"

struct WorkViewHooks {
  platform::DeviceContext* (*acquireViewDc)(platform::WindowHandle window) = nullptr;
  void (*releaseViewDc)(platform::WindowHandle window) = nullptr;
  // Redraws the dirty rectangle into target (the back buffer); defer 1 leaves
  // the copy to the window for later.
  void (*redrawWorkRegion)(platform::DeviceContext* target, int32_t defer) = nullptr;
  // Makes the Paint All command available (a hand tool changed a cell).
  void (*enablePaintAll)() = nullptr;
  void (*showWorkExtents)() = nullptr;
  void (*showPickedPointInfo)() = nullptr;
};
extern WorkViewHooks g_workViewHooks;
