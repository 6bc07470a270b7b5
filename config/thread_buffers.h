// The per-worker arrays shared by the cutting kernel's pool and the offset
// workers (they never run at the same time): one thread record and one
// state (exit code) per worker, for max(g_threadNc, g_multiThread) workers.
#pragma once

#include <cstdint>

#include "platform/threads.h"

extern platform::WorkerThread* g_threadHandles;  // null when no worker is configured
extern int32_t* g_threadStates;                  // kThreadStillActive while a worker runs
extern int32_t g_threadBufferCount;              // entries of both arrays

// One row band of the offset workers: rows firstRow up to endRow
// (exclusive), and the highest height the band raised (a painted raise; -inf
// while none), merged into the top Z on the UI thread after the join.
struct OffsetBand {
  int32_t firstRow = 0;
  int32_t endRow = 0;
  double raisedTop = 0.0;
};
extern OffsetBand* g_threadBands;  // g_threadBufferCount bands

// Bands of the running kernel pool (its workers + 1); 0 while no pool runs.
// The offset workers never start while it is above 0.
extern int32_t g_cutBandCount;

// Allocates both arrays and the offset bands (freeing earlier ones first)
// when the count is above 0, and the cutting kernel's band records for
// g_threadNc bands. Without memory the arrays stay null and the count 0.
void AllocateThreadBuffers();

// Frees them, the offset bands and the kernel's band records; a running
// kernel pool is stopped and any worker still running is joined first.
void FreeThreadBuffers();
