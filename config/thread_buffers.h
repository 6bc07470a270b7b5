// The per-worker arrays shared by the cutting kernel's pool and the offset
// workers (they never run at the same time): one thread record and one
// state (exit code) per worker, for max(g_threadNc, g_multiThread) workers.
#pragma once

#include <cstdint>

#include "platform/threads.h"

extern platform::WorkerThread* g_threadHandles;  // null when no worker is configured
extern int32_t* g_threadStates;                  // kThreadStillActive while a worker runs
extern int32_t g_threadBufferCount;              // entries of both arrays

// Allocates both arrays (freeing earlier ones first) when the count is above
// 0, and the cutting kernel's band records for g_threadNc bands. Without
// memory both arrays stay null and the count 0.
void AllocateThreadBuffers();

// Frees them and the band records; a running kernel pool is stopped and any
// worker still running is joined first.
void FreeThreadBuffers();
