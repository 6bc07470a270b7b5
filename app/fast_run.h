// The FAST run: each line or planar arc handed whole to the sweeping kernel,
// stepping only where the sweep does not apply. It shares the normal run's
// start, block loop, tool changes, slices, stops and end, and differs in
// the per-move treatment below.
#pragma once

#include <cstdint>

#include "app/run_block.h"

// The handler of 32881 (run mode 2) and 32882 (run mode 3), each also its
// own continuation.
intptr_t FastRunCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);

// The FAST treatment of a requested move (from the path drawing on).
PassFlow CarryOutFastMove(platform::WindowHandle window);
// The move again from the stop-cell and slice test before it (resume point 3).
PassFlow ContinueFastMove(platform::WindowHandle window);
// The continuation of a stepped FAST move.
PassFlow ContinueFastSteps(platform::WindowHandle window);
// The alarm state and sounds after a FAST kernel call (contact and overload play no part).
void UpdateFastAlarmState();

// How a FAST run treats a move.
enum class FastTreatment { Sweep, Step };
// The decision for the current line or arc (first match of the table); a
// RADIUS or KEGAKI tool is always stepped, as the sweep refuses its kind.
FastTreatment ChooseFastTreatment();
