// Starting, polling and stopping the offset workers.
#include "work/offset_workers.h"

#include <algorithm>
#include <limits>

#include "config/command_line_flags.h"
#include "config/log.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/message_box.h"
#include "work/work_grid.h"

int32_t g_offsetDirection = OFFSET_DIRECTION_NORMAL;
int32_t g_offsetObscureBoundary = 0;
int32_t g_offsetPaintedOnly = 0;

// The running offset's inputs are plain globals that the bands read without a lock, so they are
// set before a band starts and must stay put until the workers are joined.
const float* g_offsetSource = nullptr;
float* g_offsetTarget = nullptr;
const uint8_t* g_offsetSourceAttributes = nullptr;
uint8_t* g_offsetTargetAttributes = nullptr;
float g_offsetDistance = 0.0f;
double g_offsetDistanceSquared = 0.0;
int32_t g_offsetRadiusCells = 0;
int32_t g_footprintSize = 0;
int32_t* g_footprintRight = nullptr;
int32_t* g_footprintLeft = nullptr;
float* g_footprintBallHeights = nullptr;
// Above 0 from the start of an offset until FreeOffsetFootprint or ResetOffsetWorkers; while it
// is, StartOffsetJob refuses another, even if the workers have already ended.
int32_t g_offsetWorkerCount = 0;
OffsetBand* g_offsetBands = nullptr;

// Points into g_threadHandles and owns nothing; an entry is cleared once its worker is joined.
platform::WorkerThread* g_backgroundWorkers[MAX_BACKGROUND_WORKERS] = {};

namespace {

using BandEntry = int32_t (*)(OffsetBand* band, const platform::StopFlag* stop);

OffsetBand s_ownBand;           // the one band when the per-worker buffers are missing
bool s_startFailureLogged = false;

// Unattended: a log line, and the step's exit status 2.
void ReportFootprintMemory() {
  // An unattended run has nobody to close a message box.
  if (g_batchOffsetMode != 0 || g_noDisplay != 0) {
    LogPathMessage("Offset", "Memory over!");
    return;
  }
  platform::MessageBox(g_mainWindow, "Memory over!", "Offset", platform::BoxOk | platform::BoxTopMost);
}

// A note, not a failure: the result is the same.
void LogStartFailureOnce() {
  if (s_startFailureLogged) return;
  s_startFailureLogged = true;
  // Remembers whether the log was closed before, so that a log someone else holds open stays open.
  const bool opened = g_logFile == nullptr;
  if (OpenLogFile() == nullptr) return;
  WriteLogLine("Offset - a worker thread could not be started; its rows were offset on the calling thread.");
  EndLogEntry();
  if (opened) CloseLogFile();
}

// Band k of T: rows ny * k / T up to ny * (k + 1) / T.
void FillBand(OffsetBand& band, int32_t k, int32_t count) {
  // The product is taken in 64 bits. Each band ends where the next begins: 10 rows on 3 bands give
  // 0-3, 3-6 and 6-10, end excluded.
  const int64_t ny = g_workNy;
  band.firstRow = static_cast<int32_t>(ny * k / count);
  band.endRow = static_cast<int32_t>(ny * (k + 1) / count);
  // Minus infinity leaves the top Z unchanged when the band raises nothing.
  band.raisedTop = -std::numeric_limits<double>::infinity();
}

void StartBand(int32_t k, BandEntry entry) {
  OffsetBand* band = &g_offsetBands[k];
  // Without thread handles the band runs to its end here, and the null stop flag means it cannot
  // be interrupted.
  if (g_threadHandles == nullptr) {
    entry(band, nullptr);
    return;
  }
  platform::WorkerThread& worker = g_threadHandles[k];
  const platform::ThreadStatus status =
      platform::StartWorker(worker, [entry, band](const platform::StopFlag& stop) { return entry(band, &stop); });
  if (status != platform::ThreadStatus::Ok) {
    LogStartFailureOnce();
    entry(band, nullptr);
    // The band is already done, so its state must not read as active, or a later poll or stop
    // would try to join a worker that never started.
    g_threadStates[k] = 0;
    return;
  }
  // Stays active until the join, even if the worker ends at once; this is how PollOffsetWorkers
  // and StopOffsetWorkers join each worker just once.
  g_threadStates[k] = platform::kThreadStillActive;
  if (k < MAX_BACKGROUND_WORKERS) g_backgroundWorkers[k] = &worker;
}

int32_t StartOffsetJob(const float* source, float distance, float* target, BandEntry entry) {
  if (g_cutBandCount > 0 || g_offsetWorkerCount > 0) return 0;
  g_offsetSource = source;
  g_offsetTarget = target;
  // BuildOffsetFootprint reads the distance from this global, so it is set first.
  g_offsetDistance = distance;
  if (BuildOffsetFootprint() == 0) {
    ReportFootprintMemory();
    return 0;
  }
  const bool buffers = g_threadBands != nullptr && g_threadBufferCount > 0;
  g_offsetBands = buffers ? g_threadBands : &s_ownBand;
  const int32_t available = buffers ? g_threadBufferCount : 1;
  // At least one band and no more than there are buffers: a setting of 8 with 4 buffers gives 4, a
  // setting of 0 gives 1.
  const int32_t count = std::clamp(g_multiThread, 1, available);
  g_offsetWorkerCount = count;
  if (target == g_workHeights) g_workState = 2;  // an offset leaves the work shaped
  for (int32_t k = 0; k < count; ++k) FillBand(g_offsetBands[k], k, count);
  for (int32_t k = 0; k < count; ++k) StartBand(k, entry);
  return 1;
}

void ForgetWorker(int32_t k) {
  if (k < MAX_BACKGROUND_WORKERS) g_backgroundWorkers[k] = nullptr;
}

}  // namespace

int32_t StartOffsetThreads(const float* source, float distance, float* target) {
  return StartOffsetJob(source, distance, target, OffsetBandThread);
}

int32_t StartPaintedOffsetThreads(const float* source, const uint8_t* sourceAttributes, float distance,
                                  float* target, uint8_t* targetAttributes) {
  g_paintMarkState = 0;
  // The attribute pointers must be in place before the job starts, since a band may run before
  // StartOffsetJob returns.
  g_offsetSourceAttributes = sourceAttributes;
  g_offsetTargetAttributes = targetAttributes;
  return StartOffsetJob(source, distance, target, PaintedOffsetBandThread);
}

int32_t PollOffsetWorkers() {
  if (g_threadHandles == nullptr) return 0;
  for (int32_t k = 0; k < g_offsetWorkerCount; ++k) {
    if (g_threadStates[k] != platform::kThreadStillActive) continue;
    if (platform::WorkerExitCode(g_threadHandles[k]) == platform::kThreadStillActive) return 1;
    g_threadStates[k] = platform::JoinWorker(g_threadHandles[k]);
    ForgetWorker(k);
  }
  return 0;
}

void StopOffsetWorkers() {
  if (g_threadHandles == nullptr) return;
  // All workers are asked first and joined in a second pass, so they wind down side by side
  // instead of one after another.
  for (int32_t k = 0; k < g_offsetWorkerCount; ++k) {
    if (g_threadStates[k] != platform::kThreadStillActive) continue;
    platform::RequestWorkerStop(g_threadHandles[k]);
  }
  for (int32_t k = 0; k < g_offsetWorkerCount; ++k) {
    if (g_threadStates[k] != platform::kThreadStillActive) continue;
    g_threadStates[k] = platform::JoinWorker(g_threadHandles[k]);
    ForgetWorker(k);
  }
}

void ResetOffsetWorkers() {
  // Must come before the count is zeroed: the stop loops run up to that count, and a worker missed
  // here would go on reading tables that are about to be freed.
  StopOffsetWorkers();
  g_offsetWorkerCount = 0;  // nothing to merge into the work
  FreeOffsetFootprint();
  g_offsetSource = g_offsetTarget = nullptr;
  g_offsetSourceAttributes = g_offsetTargetAttributes = nullptr;
  g_offsetDistance = 0.0f;
  g_offsetDistanceSquared = 0.0;
  g_offsetRadiusCells = g_footprintSize = 0;
  g_offsetBands = nullptr;
  g_offsetDirection = OFFSET_DIRECTION_NORMAL;
  g_offsetObscureBoundary = 0;
  g_offsetPaintedOnly = 0;
  s_startFailureLogged = false;
}
