// TEMPORARY: see neighbour_seams.h.
#include "cutting/neighbour_seams.h"

namespace {
uint8_t g_plainSyncBlock[SYNC_BLOCK_BYTES] = {};
SyncMapFileBlock g_plainMapFileBlock = {};
}  // namespace

uint8_t* g_syncBlock = g_plainSyncBlock;
SyncMapFileBlock* g_syncMapFileBlock = &g_plainMapFileBlock;
