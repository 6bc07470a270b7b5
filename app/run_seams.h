// TEMPORARY seams of the run to modules that are not there yet, each with
// the owner's own name and signature, replaced by the owner's header when it
// arrives. The seams record their calls in g_runSeamCalls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

struct RunSeamCalls {
  std::vector<std::string> events;  // "Name(a,b)" per call, in order
};
extern RunSeamCalls g_runSeamCalls;
