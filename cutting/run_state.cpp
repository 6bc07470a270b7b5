/*
 * Holds the run's shared flags and cutting figures, which start at zero: not waiting, not
 * minimised, nothing cut.
 */
#include "cutting/run_state.h"

int32_t g_currentMoveRapid = 0;
int32_t g_overloadCutDirection = 0;
int32_t g_rapidMoveHasZ = 0;
int32_t g_alarmToLog = 0;
double g_cutAmount = 0.0;
double g_cutTorque = 0.0;

int32_t g_waitingForGo = 0;
int32_t g_waitingForPartner = 0;

int32_t g_minimized = 0;

float g_stopCellZ = 0.0f;
int32_t g_watchCellExactZ = 0;
