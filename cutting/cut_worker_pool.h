// The kernel worker pool: the rows of one stamp cut on k threads at once,
// k - 1 workers and the calling (UI) thread. The rows are split into chunks
// by what they took to cut in the pooled stamp before (rows it did not cut
// by the nodes of the footprint disc they hold), a few consecutive chunks to
// each thread, so that the threads finish at about the same time and each
// keeps about the same rows from stamp to stamp. A worker that finds no
// chunk left spins on the pool's wake word for a short while, where the next
// stamp usually finds it, and then sleeps on it (using no processor time);
// workers live from the start of a run to its end. A FAST run hands them the
// rows of its sweeps instead of stamps.
#pragma once

#include <cstdint>
#include <vector>

#include "config/thread_buffers.h"
#include "cutting/cut_row_band.h"
#include "platform/threads.h"

// One band of a stamp: a worker's record, or a chunk of rows and its results.
struct alignas(64) WorkerBand {  // neighbouring chunks are written by different threads
  int32_t firstRow = 0;   // rows of the current stamp, inclusive;
  int32_t lastRow = -1;   // empty when firstRow > lastRow
  uint32_t isThread = 0;  // 1: a worker thread runs for it; 0: the calling thread
  int64_t took = 0;       // a chunk: what its last cut took (platform::ReadCycleCounter), 0 not measured
  BandResults results{};
  // Paint marks that fell on the row above the band and on the row below it,
  // applied after the join (bit 0 only).
  std::vector<int64_t> marksAbove;
  std::vector<int64_t> marksBelow;
  // Per column, the stamp that last cut the node of the band's first row: a
  // mark from the band above on a node this stamp cuts later is cleared by
  // that cut, as in one band.
  std::vector<uint32_t> firstRowCutStamp;
};

// The band array of the pool (g_threadNc records, allocated with the thread
// buffers: which of them have a worker) and the band of a stamp without
// pool, covering all rows.
extern WorkerBand* g_cutWorkers;
extern int32_t g_cutWorkerCount;  // records in g_cutWorkers
extern WorkerBand g_inlineBand;
// A pooled stamp's rows are split into kCutChunksPerBand chunks per band of
// the pool, each cut as a band of its own: the band's thread takes them in
// row order, and a thread that has cut its own band's takes what is left of
// the others' (all of a band whose thread has not begun), so that a thread
// the system holds back delays the stamp by a chunk or two, not by a band:
// the calling thread waits for the chunks taken, not for every worker. The
// chunks' results merge in row order.
constexpr int32_t kCutChunksPerBand = 2;
extern WorkerBand* g_cutChunks;   // g_cutWorkerCount * kCutChunksPerBand records
extern int32_t g_cutChunkCount;   // chunks of the current stamp
// Bands of the running pool: g_cutBandCount (config/thread_buffers.h).
// The number of the current stamp, kept by the dispatch.
extern uint32_t g_cutStampSerial;

// Allocates g_cutWorkers for g_threadNc bands (none below 1), and frees them.
void AllocateCutWorkers();
void FreeCutWorkers();

// Starts g_threadNc - 1 workers, which wait for the first pooled stamp.
// Nothing when g_threadNc < 1. A worker that cannot be started is logged
// once; the pool runs with those it could start.
void StartCutWorkerPool();

// Tells every worker to exit and joins it. Nothing while no pool runs.
void StopCutWorkerPool();

// The footprint disc of a stamp in node units: its centre in columns and
// rows from node (0, 0) and its radius in node spacings.
struct StampDisc {
  double centreX = 0.0;
  double centreY = 0.0;
  double radius = 0.0;
};

// Boxes of a smaller weight (BoxWeight) are cut in g_inlineBand on the
// calling thread even while a pool runs: handing them to the workers would
// cost more than their cut.
constexpr int64_t kCutPoolMinWeight = 4096;
extern int64_t g_cutPoolMinWeight;  // kCutPoolMinWeight; tests lower it

// Whether a pool of more than one band runs.
bool CutPoolRuns();

// Whether box rows y0..y1 weigh at least g_cutPoolMinWeight (BoxWeight):
// lighter ones are cut on the calling thread.
bool LinesWeighAtLeast(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1);

// Cuts grid rows first..last of a FAST sweep: task(job, a, b, &cutDone) cuts
// rows a..b, each row apart from the others, setting cutDone when it cuts a
// node. The rows are split into chunks over the pool's threads as a stamp's
// rows are (by what they took in the dispatch before, else by the disc's
// area). Returns whether any chunk cut.
using LinesTask = void (*)(const void* job, int32_t first, int32_t last, uint32_t* cutDone);
bool CutLinesOnPool(int32_t first, int32_t last, const StampDisc& disc, LinesTask task, const void* job);

// Cuts box rows y0..y1 of the published stamp: in chunks over the pool's
// threads when a pool of more than one band runs, the run is not FAST, the
// stamp is not a RADIUS tool's and the box weighs at least
// g_cutPoolMinWeight, else in g_inlineBand; then merges the chunks' results
// into the cut results in row order.
void CutStampRows(int32_t y0, int32_t y1, const StampDisc& disc);

// The weight of box rows y0..y1, columns firstColumn..lastColumn: per row
// about the nodes of the row that lie in the disc (the chord's width in node
// spacings, within the columns), plus one.
int64_t BoxWeight(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1);

// The split of box rows y0..y1 over k bands by equal weight (total the
// BoxWeight of the box, above 0), so that each band cuts about the same
// number of nodes: a row goes to band floor(k (w_before + w_row / 2) / total)
// (at most k - 1), w_before the weight of the rows before it. The bands are
// consecutive and in row order; a band without rows has firstRow = lastRow + 1
// at the place where it would start.
void SplitBandsByArea(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1,
                      int64_t total, int32_t k, WorkerBand* bands);
