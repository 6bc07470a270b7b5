/*
 * Allocates and releases, as one set, the arrays shared by the kernel pool and the offset workers,
 * sized for whichever needs more.
 */
#include "config/thread_buffers.h"

#include <algorithm>
#include <new>

#include "config/config_hooks.h"
#include "config/settings.h"

platform::WorkerThread* g_threadHandles = nullptr;
int32_t* g_threadStates = nullptr;
int32_t g_threadBufferCount = 0;
OffsetBand* g_threadBands = nullptr;
int32_t g_cutBandCount = 0;

void AllocateThreadBuffers() {
  FreeThreadBuffers();
  int32_t count = std::max(g_threadNc, g_multiThread);
  if (count <= 0) return;
  g_threadHandles = new (std::nothrow) platform::WorkerThread[count];
  g_threadStates = new (std::nothrow) int32_t[count]();
  g_threadBands = new (std::nothrow) OffsetBand[count];
  // One failed allocation drops all three, so g_threadBufferCount is above 0 only with the whole
  // set present.
  if (g_threadHandles == nullptr || g_threadStates == nullptr || g_threadBands == nullptr) {
    FreeThreadBuffers();
    return;
  }
  g_threadBufferCount = count;
  CallHook(g_configHooks.allocateCutWorkers);
}

void FreeThreadBuffers() {
  // Must come before the deletes: workers still running use these arrays.
  CallHook(g_configHooks.freeCutWorkers);
  delete[] g_threadHandles;
  delete[] g_threadStates;
  delete[] g_threadBands;
  g_threadHandles = nullptr;
  g_threadStates = nullptr;
  g_threadBands = nullptr;
  g_threadBufferCount = 0;
}
