// The two edits of the work that run on the offset workers while the window
// stays usable: the offset of a shaped work (CMD_OFFSET_WORK) and the
// Normal-mode difference painting (CMD_DIFFERENCE_PAINT); their cheap forms
// run at once. A 200 ms timer per job polls the workers, shows the progress,
// aborts on the abort key and runs the job's end steps.
#pragma once

#include <cstdint>

#include "platform/window.h"

constexpr uint32_t TIMER_OFFSET_JOB = 102;
constexpr uint32_t TIMER_DIFFERENCE_JOB = 103;
constexpr uint32_t BACKGROUND_JOB_POLL_MS = 200;

// The timer id of the running job (0 while that job does not run).
extern uint32_t g_offsetTimer;
extern uint32_t g_differenceTimer;

// Registers CMD_OFFSET_WORK and CMD_DIFFERENCE_PAINT.
void RegisterBackgroundJobHandlers();

// MsgTimer of TIMER_OFFSET_JOB or TIMER_DIFFERENCE_JOB.
void OnBackgroundJobTimer(platform::WindowHandle window, uint32_t timerId);

// Sets the offset choices of an unattended offset step (lparam > 0).
void ApplyUnattendedOffsetChoice(intptr_t lparam);

// Both timer ids 0 and the source copies freed (tests, a new start).
void ResetBackgroundJobs();
