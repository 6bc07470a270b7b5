// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

#include <cstdio>

RunSeamCalls g_runSeamCalls;


namespace {

void Record(const char* name, int32_t a = 0, int32_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d,%d)", name, a, b);
  g_runSeamCalls.events.emplace_back(text);
}

}  // namespace

int32_t WaitAtSyncBarrier() {
  Record("WaitAtSyncBarrier");
  return 0;
}

