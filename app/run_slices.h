// Time slices of a run: the slice test at its three places, the run timer's
// common part and slice-end branch, the continuation entry of the run
// handlers and the resume dispatch at the top of the block loop.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Where a run left off (g_resumeLoop).
constexpr int32_t RESUME_NONE = 0;
constexpr int32_t RESUME_STEP_LOOP = 1;
constexpr int32_t RESUME_NURBS_LOOP = 2;
constexpr int32_t RESUME_MOVE_DISPLAY = 3;
constexpr int32_t RESUME_SYNC_BARRIER = 4;  // before a move request, at the lock-step barrier

// The slice test: with slicing on and no block read ahead, when more than
// g_sliceLength ms have passed since the slice start the run yields (the
// point recorded, the run timer at 1 ms) and true is answered.
bool SliceEnds(platform::WindowHandle window, int32_t loop, int32_t step);
// The run yields at once, slicing on or off: the point recorded, a new
// slice started, the run timer at 1 ms.
void YieldRun(platform::WindowHandle window, int32_t loop, int32_t step);
// Posts the run command of the current run mode (FAST or normal).
void PostRunCommand(platform::WindowHandle window);

// The run timer (id 5): ignored while a wheel zoom is pending, the view is
// dragged or a run timer message is being handled; a yielded run is
// continued, a paused one blinks (run_stops.h).
void OnRunTimer(platform::WindowHandle window);

// The entry of a run handler with g_running set: the mode from the id
// (id - base), the editor jump, and ShowRunResumed for a paused run
// continued by a command.
void ContinueRun(platform::WindowHandle window, uint32_t id, uint32_t base);

// What the top of the block loop continues with while g_running is set.
enum class ResumeEntry { StepLoop, NurbsLoop, MoveDisplay, SyncBarrier, ReadAheadBlock };
ResumeEntry DispatchResume(platform::WindowHandle window);
