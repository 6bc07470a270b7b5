// The step loops of a run: a line or arc move carried out step by step,
// and a NURBS move span by span, with the kernel call at every step, the
// tool limits, the run's alarm state and sounds, the display by run mode and
// the interference decision.
#pragma once

#include <cstdint>

#include "app/run_block.h"

// The line or arc steps from g_resumeStep to the plan's count.
PassFlow RunLineArcSteps(platform::WindowHandle window);
// The continuation of a stepped move after a yield or a pause.
PassFlow ContinueSteps(platform::WindowHandle window);
// The NURBS spans from g_resumeStep.
PassFlow RunNurbsSpans(platform::WindowHandle window);

// The control point of step k of n of the current line or arc move into
// position (the move's end at step n).
void StepPosition(int32_t k, int32_t n, double position[3]);
// Steps the tool to step k of n: g_toolPosition there, the position it had
// (the move's start at step 1) as g_previousToolPosition.
void StepToolPosition(int32_t k, int32_t n);
// g_cutPosition from g_toolPosition.
void SetCutPosition();
// The stamp at the current step (drawFlag k in run modes 1 and 2, 0 in 3).
void CutAtStep(int32_t k);
// The stop cell before a step: pauses the run (resume loop and step
// recorded) and answers true; without display the stop is ignored and logged.
bool StopCellPauses(platform::WindowHandle window, int32_t loop, int32_t step);
// The alarm state and sounds after a kernel call. nurbs: air always gives 2
// and the overload alone gives no 4.
void UpdateRunAlarmState(bool nurbs);
// Any of the interference flags of the last kernel call set.
bool AnyInterferenceFlag();
// The alarm state and sound of a step that cut nothing: 2 on a feed move,
// 0 on a rapid, the air-cut sound where the state changes.
void UpdateAirAlarmState(bool feed);
// An alarm state 4 asks the interference decision whether the run ends;
// true when it has ended.
bool InterferenceEndsRun(platform::WindowHandle window);
// The cut shown: the dirty region redrawn and copied to the window, the tool
// refreshed at g_toolPosition when "TOOL DISPLAY" is on, both shown at once.
void ShowCutRegion();
// The end of a move: an interference recorded for it is written.
void FinishSteppedMove();
