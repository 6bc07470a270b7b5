// The part of a run's state that the NC reader and the checks read: the run
// mode and its main flags, and the selected NC program.
#pragma once

#include <atomic>
#include <cstdint>

#include "config/path_size.h"
#include "config/run_state.h"
#include "work/start_point.h"

// 0 idle, 1 real machining, 2 skip machining, 3 machine and show result,
// 4 tool-tip path, 5 command-point path. Atomic: the unattended-run thread
// polls it to learn when a run has ended.
extern std::atomic<int32_t> g_runMode;
extern int32_t g_running;          // a run is suspended, or a block read ahead waits in g_lineBuffer
extern int32_t g_stopAtNextBlock;  // pause before the next block (one-shot)
// The selected NC program's path.
extern char g_ncPath[PATH_BUFFER_SIZE];
