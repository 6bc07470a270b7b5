// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

#include <cstring>



FILE* g_optNcFile = nullptr;
char g_optNcPath[256] = "";
FILE* g_cutDataFile = nullptr;
char g_cutDataPath[256] = "";

namespace {
uint8_t g_plainSyncBlock[SYNC_BLOCK_BYTES] = {};
SyncMapFileBlock g_plainMapFileBlock = {};
}  // namespace

uint8_t* g_syncBlock = g_plainSyncBlock;
SyncMapFileBlock* g_syncMapFileBlock = &g_plainMapFileBlock;

std::vector<std::string> g_cuttingSeamCalls;

void CloseNcOutputs() {
  g_cuttingSeamCalls.push_back("CloseNcOutputs");
  if (g_optNcFile != nullptr) fclose(g_optNcFile);
  if (g_cutDataFile != nullptr) fclose(g_cutDataFile);
  g_optNcFile = nullptr;
  g_cutDataFile = nullptr;
}
