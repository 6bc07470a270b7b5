// The block loop of a run: per pass the checks before the next block, the
// move request (with the read-ahead of the stop test), what the block
// carries besides motion, and the kind of the move: drawn (path modes),
// passed over, or divided into steps for the step loops.
#pragma once

#include <cstddef>

#include "platform/canvas.h"
#include "platform/window.h"

// How a part of a pass ends: the pass goes on, or the handler returns (the
// run yielded, paused or ended).
enum class PassFlow { Go, Return };

// Runs passes until the run yields, pauses or ends.
void RunBlockLoop(platform::WindowHandle window);

// Carries out the requested move by run mode (path display, FAST
// treatment, or the steps), from step 4 of the pass.
PassFlow CarryOutMove(platform::WindowHandle window);
// The move again after a yield before its drawing (path modes) or its
// sweep (FAST).
PassFlow ContinueMoveAfterSlice(platform::WindowHandle window);

// The pens of the tool-tip path (run mode 4): a reader record's path colour
// when its module declared that many colours, else the top-path pens.
struct PathPens {
  platform::Pen* solid;
  platform::Pen* dotted;
  platform::Pen* dashDot;
};
PathPens ToolTipPathPens();

// A G92 block (or the optimised NC's G92 header) and the length-offset
// cancel shift: carried out, and the move passed over (true).
bool PassOverShiftBlock();
// The alarm of a program that needs a tool the tool table does not define.
void ReportToolNotInTable(platform::WindowHandle window, int32_t tool);

// Shows on the screen, rate-limited by the window system, what the run has
// drawn on the main window through the shared view DC.
void ShowRunDrawing();

// The request: NextNcMotion, then in run modes 1 and 2 the line shown.
void RequestNextMove(platform::WindowHandle window);

// Length of the move: the distance for lines, sqrt(arc length² + normal
// delta²) for arcs.
double MoveLength();
// Step count of a move of length L: ceil(L / "PITCH(MOVE)"), at least 1,
// saturated; 1 for a pitch <= 0; raised for a KEGAKI tool to ceil(2L / d)
// when its diameter d is above 0 and kegakiRule is set.
int32_t MoveStepCount(double length, bool kegakiRule);
// The step plan of a line or arc for n steps: increments, the angle step
// (negated for G02) and the arc centre with the active length offset.
void PlanMoveSteps(int32_t n, double length);
// The air-move test (a pure-Z move upwards, or a line or XY arc whose two
// tip heights lie above the work top, not with a KEGAKI tool).
bool IsAirMove();
// The air move's effect: position display, the optimised-NC air step, the
// alarm state with its sound, the tool drawn at the machine position.
void PassAirMove();
// Sets g_currentMoveRapid for the move.
void MarkRapidMove();
