/*
 * Defines the globals through which a run keeps its place between time slices, and sets run state
 * back to its starting values. ResetRunState also reaches state defined elsewhere, such as the
 * active plug-in in g_nc and the NC outputs.
 */
#include "app/run_state.h"

#include <algorithm>
#include <initializer_list>

#include "cutting/nc_output.h"
#include "nc/nc_state.h"

int32_t g_runInterrupted = 0;
int32_t g_g92HeaderPending = 0;
int32_t g_sliceEnabled = 1;
int32_t g_resumeRequested = 0;
int32_t g_runEndedByAlarm = 0;
int32_t g_overloadAlarm = 0;
int32_t g_runStoppedShort = 0;
int32_t g_waitMCodeIndex = 0;
std::atomic<int32_t> g_backgroundJob{0};

uint32_t g_sliceStart = 0;
int32_t g_resumeLoop = 0;
int32_t g_resumeStep = 1;
int32_t g_runTimerBusy = 0;

double g_cutPosition[3] = {0.0, 0.0, 0.0};
double g_moveDelta[3] = {0.0, 0.0, 0.0};
StepPlan g_stepPlan;
int32_t g_syncDisplayCounter = 0;

int32_t g_ncSelected = 0;
char g_workPath[PATH_BUFFER_SIZE] = "";
char g_basicModelTitle[256] = "";

void ResetRunState() {
  g_runMode = 0;
  g_backgroundJob = 0;
  // This list takes plain int32_t flags that rest at 0; g_backgroundJob is atomic and does not fit
  // the pointer type, and values that rest at 1 are set separately below.
  for (int32_t* flag : {&g_running, &g_runInterrupted, &g_stopAtNextBlock, &g_fastMode, &g_optimizeOutput,
                        &g_g92HeaderPending, &g_resumeRequested, &g_runEndedByAlarm, &g_alarmToLog,
                        &g_hideRapidPath, &g_overloadAlarm, &g_overloadCutDirection, &g_runAlarmState,
                        &g_waitingForGo, &g_waitingForPartner, &g_waitMCodeIndex, &g_resumeLoop,
                        &g_runTimerBusy, &g_currentMoveRapid, &g_rapidMoveHasZ, &g_syncDisplayCounter,
                        &g_ncSelected})
    *flag = 0;
  g_sliceEnabled = 1;
  g_sliceStart = 0;
  g_resumeStep = 1;
  for (double* point : {g_toolPosition, g_previousToolPosition, g_cutPosition, g_moveDelta})
    std::fill_n(point, 3, 0.0);
  g_toolPositionOnMachine = 0;
  g_cutAmount = g_cutTorque = 0.0;
  g_stepPlan = StepPlan{};
  g_selectedToolNo = 1;
  g_ncPath[0] = g_workPath[0] = g_basicModelTitle[0] = '\0';
  // Index 0 counts as an active plug-in in ReaderPluginActive, so none is marked by -1.
  g_nc.activeReadPlugin = -1;
  ResetNcOutputs();
}
