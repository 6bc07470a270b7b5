// TEMPORARY seams of the run to modules that are not there yet, each with
// the owner's own name and signature, replaced by the owner's header when it
// arrives:
//   - the wheel-zoom and drag state of the mouse handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

struct RunSeamCalls {
  std::vector<std::string> events;  // "Name(a,b)" per call, in order
};
extern RunSeamCalls g_runSeamCalls;

// ---- Mouse handlers: a wheel zoom waits to be drawn, the view is dragged.
extern int32_t g_wheelZoomPending;
extern int32_t g_viewDragging;
