// Steps of a move that lie out of the tool's reach of the work, jumped over
// by the step loops. A stamp out of reach cuts nothing and leaves the cut
// results as reset, so of a run of such steps only the last one is carried
// out: it leaves the same heights, results, alarm state and sounds as all of
// them, and a long move through the air costs no more than its part near the
// work. Steps are jumped only where nothing else marks each one: not while
// the steps are drawn (run modes 1 and 2 with the view shown), not while
// optimised NC is written (an output step per step), not for the RADIUS and
// scribe tools (their stamps are plug-ins), and never the first step of a
// move (run mode 2 resets the dirty rectangle there).
#pragma once

#include <cstdint>

#include "cutting/stamp_reach.h"

struct StepSkip {
  bool enabled = false;
  bool line = false;       // a line: its part in reach is t0..t1 of the move
  bool reachable = false;  // a line with a part in reach
  double t0 = 0.0;
  double t1 = 0.0;
  StampReach reach{};
};

// The plan for the current move (the move, its step plan, the run mode and
// the tool in use).
StepSkip PlanStepSkip();

// The step a loop goes on with at step k of n: k itself, or the last of the
// steps from k on that lie out of reach, with the tool placed at the step
// before it so that the loop carries that step out as it would have.
int32_t SkipStepsOutOfReach(const StepSkip& skip, int32_t k, int32_t n);
