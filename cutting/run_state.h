// The part of a run's state that the cutting kernel and its outputs read.
#pragma once

#include <cstdint>

#include "nc/run_state.h"
#include "work/redraw_region.h"
#include "work/view_camera.h"

extern int32_t g_currentMoveRapid;        // the move counts as rapid for the interference test
extern int32_t g_overloadCutDirection;  // the CutDirection of the step that exceeded it
extern int32_t g_rapidMoveHasZ;           // a G00/G01 along the tool axis only
extern int32_t g_alarmToLog;              // alarms and failed outputs go to the log, not to boxes
// Set by the run loop after each step of an optimising run for the feed
// choice and the cut data.
extern double g_cutAmount;                // removed volume per mm of travel of the last step
extern double g_cutTorque;                // its moment per mm of travel

// Pause and partner state read by the title, the status bar, the progress
// display and the run button of the information panel.
extern int32_t g_waitingForGo;        // paused, waiting for G or the abort key (blinks)
extern int32_t g_waitingForPartner;   // the run waits for a partner instance

// 1 while the main window is minimised (always in no-display mode): read per
// node by the kernel's workers.
extern int32_t g_minimized;

// ---- Read per node by the kernel's workers, written by the view
// The display step g_displayStep: work/view_camera.h.
// The stop cell's height when picked (the cell: g_stopCell), and 1 when it
// counts only while it still has that height.
extern float g_stopCellZ;
extern int32_t g_watchCellExactZ;
