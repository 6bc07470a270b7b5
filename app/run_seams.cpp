// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

#include <cstdio>

#include "cutting/neighbour_seams.h"

RunSeamCalls g_runSeamCalls;

int32_t g_wheelZoomPending = 0;
int32_t g_viewDragging = 0;

namespace {

void Record(const char* name, int32_t a = 0, int32_t b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, "%s(%d,%d)", name, a, b);
  g_runSeamCalls.events.emplace_back(text);
}

}  // namespace

std::string MakeCutDataFileName(int32_t, int32_t cutData) { return cutData < 3 ? "CUTDATA.TXT" : "CUTDATA.BIN"; }
std::string MakeOptNcFileName(int32_t) { return "OPTNC.NC"; }

void OpenNcOutputs() {
  Record("OpenNcOutputs");
  if (g_optNcFile == nullptr) g_optNcFile = std::fopen("OPTNC.NC", "w");
}

void WriteG92Header() { Record("WriteG92Header"); }
void EmitNcOutputStep(int32_t kind, int32_t stepIndex) { Record("EmitNcOutputStep", kind, stepIndex); }
void FlushOptimizedNc() { Record("FlushOptimizedNc"); }

int32_t WaitAtSyncBarrier() {
  Record("WaitAtSyncBarrier");
  return 0;
}

