// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

#include <cstring>

#include "platform/process.h"

namespace {
uint8_t g_plainSyncBlock[SYNC_BLOCK_BYTES] = {};
SyncMapFileBlock g_plainMapFileBlock = {};
}  // namespace

uint8_t* g_syncBlock = g_plainSyncBlock;
SyncMapFileBlock* g_syncMapFileBlock = &g_plainMapFileBlock;

std::vector<std::string> g_cuttingSeamCalls;

void LaunchWithEditor(platform::WindowHandle, const char* program, const char* file) {
  g_cuttingSeamCalls.push_back(std::string("LaunchWithEditor ") + program + " " + file);
  platform::StartProgram(program, {file});
}

