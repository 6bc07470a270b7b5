#include "app/run_state.h"

std::atomic<int32_t> g_runMode{0};
int32_t g_running = 0;
int32_t g_runInterrupted = 0;
int32_t g_stopAtNextBlock = 0;
int32_t g_g92HeaderPending = 0;
int32_t g_sliceEnabled = 1;
int32_t g_resumeRequested = 0;
int32_t g_runEndedByAlarm = 0;
int32_t g_alarmToLog = 0;
int32_t g_hideRapidPath = 0;
int32_t g_overloadAlarm = 0;
int32_t g_runStoppedShort = 0;
int32_t g_overloadCutDirection = 0;
int32_t g_runAlarmState = 0;
int32_t g_waitingForGo = 0;
int32_t g_waitingForPartner = 0;
int32_t g_waitMCodeIndex = 0;
std::atomic<int32_t> g_backgroundJob{0};

uint32_t g_sliceStart = 0;
int32_t g_resumeLoop = 0;
int32_t g_resumeStep = 1;
int32_t g_runTimerBusy = 0;

int32_t g_toolPositionOnMachine = 0;
double g_previousToolPosition[3] = {0.0, 0.0, 0.0};
double g_cutPosition[3] = {0.0, 0.0, 0.0};
double g_moveDelta[3] = {0.0, 0.0, 0.0};
int32_t g_currentMoveRapid = 0;
int32_t g_rapidMoveHasZ = 0;
double g_cutAmount = 0.0;
double g_cutTorque = 0.0;
StepPlan g_stepPlan;
int32_t g_syncDisplayCounter = 0;

int32_t g_ncSelected = 0;
char g_ncPath[256] = "";
char g_workPath[256] = "";
char g_basicModelTitle[256] = "";
int32_t g_activeReadPlugin = -1;
