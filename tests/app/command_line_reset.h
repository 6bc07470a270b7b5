// Puts every value the command line sets back to its start-up state, so that
// each test parses its own line on a clean slate.
#pragma once

#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/file_dialogs.h"
#include "app/run_state.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "nc/nc_state.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "work/work_grid.h"

inline void ResetCommandLineState() {
  for (int32_t* flag : {&g_iniFromCommandLine, &g_workFromCommandLine, &g_startPointFromCommandLine,
                        &g_ttlFromCommandLine, &g_ctlFromCommandLine, &g_mtlFromCommandLine,
                        &g_windowRectFromCommandLine, &g_ncFromCommandLine, &g_ncNameNotOpened, &g_commandLineTool, &g_openForSwing,
                        &g_swingAxis, &g_reversePressOnLoad, &g_reversePressOrientation, &g_reverseKeepPenki,
                        &g_reverseKeepPenColor, &g_reverseKeepCutDirection, &g_batchSaveKind, &g_batchStep,
                        &g_batchReportStep, &g_batchNoPrompt, &g_batchFastRun, &g_batchSimPlugin,
                        &g_batchOffsetMode, &g_batchMergePriority, &g_batchMoveMode, &g_batchRotateMode,
                        &g_batchPaintMode, &g_batchPenRemoval, &g_batchDifferenceStep, &g_differenceNormalMode,
                        &g_differenceWithPen, &g_noDisplay, &g_batchThreadWaiting, &g_commandLineFontHeight,
                        &g_workCheckFile})
    *flag = 0;
  g_idealProcessor = -1;
  g_differenceSide = 1;
  g_differencePenNo = 1;
  g_differenceClearOld = 1;
  g_differenceMargin = 0.01;
  g_differenceEmphasisWidth = 0.0;
  // The swing of a turned load starts at 90 degrees.
  g_swingAngle = 90.0;
  g_reversePressOrientation = 1;
  // No pitch from the command line: the settings file gives them at start-up.
  g_workPitch = g_movePitch = 0.0;
  g_swingSin = 1.0;
  g_swingCos = 0.0;
  for (double* v : {g_moveShift, g_moveTarget, g_swingCentre, g_toolPosition, g_workBoxMin}) v[0] = v[1] = v[2] = 0.0;
  g_toolPositionOnMachine = 0;
  g_workBoxMax[0] = g_workBoxMax[1] = 100.0;
  g_workBoxMax[2] = 30.0;
  std::strcpy(g_iniFileName, "vornak.ini");
  for (char* path : {g_ttlPath, g_ctlPath, g_mtlPath, g_workPath, g_ncPath, g_exportPath, g_mergeModelPath,
                     g_workLoadRefusal})
    path[0] = '\0';
  g_basicModelPath[0] = '\0';
  g_nc.ncError = 0;
}
