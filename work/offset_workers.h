// The offset of the work surface by a signed distance on worker threads, one
// per band of grid rows: over the whole grid (every node becomes the best of
// the spheres (Normal) or flat discs (Horizon) of its neighbours) or from the
// painted (penki) nodes only. The UI thread starts the workers, polls them
// and collects them; one offset runs at a time.
#pragma once

#include <cstdint>

#include "config/thread_buffers.h"
#include "platform/threads.h"

// ---- Settings of the Offset dialog ------------------------------------------

inline constexpr int32_t OFFSET_DIRECTION_NORMAL = 1;
inline constexpr int32_t OFFSET_DIRECTION_Z_AXIS = 2;
inline constexpr int32_t OFFSET_DIRECTION_HORIZON = 3;

extern int32_t g_offsetDirection;         // 1 Normal, 2 Z-Axis, 3 Horizon
extern int32_t g_offsetObscureBoundary;   // painted offset: every node within reach may change
extern int32_t g_offsetPaintedOnly;       // 1 only the painted part, 0 the whole grid

// ---- The running offset ---------------------------------------------------

extern const float* g_offsetSource;                // source heights (read only)
extern float* g_offsetTarget;                      // target heights
extern const uint8_t* g_offsetSourceAttributes;    // painted offset only
extern uint8_t* g_offsetTargetAttributes;          // painted offset only
extern float g_offsetDistance;                     // d: above 0 grows, 0 or below shrinks
extern double g_offsetDistanceSquared;             // d * d in f32, widened
extern int32_t g_offsetRadiusCells;                // R = trunc(|d| / pitch), at most max(nx, ny) - 1
extern int32_t g_footprintSize;                    // S = R + 1
extern int32_t* g_footprintRight;                  // S half-widths w_i, each at most R
extern int32_t* g_footprintLeft;                   // -w_i
extern float* g_footprintBallHeights;              // S * S sphere heights (0 for Horizon)
extern int32_t g_offsetWorkerCount;                // bands of the running offset
// The bands of the running offset: g_threadBands, or one band of the work's
// own when the per-worker buffers are missing.
extern OffsetBand* g_offsetBands;

// The offset and difference workers, which the window's destruction stops
// and joins (null entries are free). Sized for the largest MULTI THREAD.
inline constexpr int32_t MAX_BACKGROUND_WORKERS = 256;
extern platform::WorkerThread* g_backgroundWorkers[MAX_BACKGROUND_WORKERS];

// ---- Operations -----------------------------------------------------------

// Starts a whole-grid offset of `source` by `distance` into `target` (of the
// work's size) on g_multiThread workers and returns at once; an offset into
// the work's heights makes the work shaped. A worker that
// cannot be started has its band done on the calling thread first. Refused
// (0, nothing started) while the kernel pool runs or when the footprint
// cannot be allocated ("Memory over!", or a log line in an unattended run);
// 1 otherwise.
int32_t StartOffsetThreads(const float* source, float distance, float* target);

// The same from the painted source nodes (attribute bit 0), raising or
// lowering by the sign of g_offsetValue; the paint-mark state is 0 first.
int32_t StartPaintedOffsetThreads(const float* source, const uint8_t* sourceAttributes, float distance,
                                  float* target, uint8_t* targetAttributes);

// The footprint tables of the running offset's distance and direction: 1
// built, 0 without memory (then no table is held).
int32_t BuildOffsetFootprint();

// Releases the tables; first stops and joins any worker still running and,
// when the target was the work's heights, merges the bands' raised maxima
// into the top Z (a raise of the whole grid or of the painted part). UI thread.
void FreeOffsetFootprint();

// Polls the workers in order: joins each one seen ended (once; its state is
// then its exit code) and stops at the first one still running. 1 when one
// still runs, 0 when all have ended.
int32_t PollOffsetWorkers();

// Asks every running worker to stop (each ends within a row) and joins it.
void StopOffsetWorkers();

// The bodies of the workers; `stop` (may be null) is read once per row.
// Each returns 0.
int32_t OffsetBandThread(OffsetBand* band, const platform::StopFlag* stop);
int32_t PaintedOffsetBandThread(OffsetBand* band, const platform::StopFlag* stop);

// Stops and joins any worker, frees the footprint and clears the running
// offset's state and the dialog's settings (for tests and a new work).
void ResetOffsetWorkers();
