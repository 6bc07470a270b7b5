#include "cutting/cut_worker_pool.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "config/log.h"
#include "config/settings.h"
#include "config/thread_buffers.h"
#include "config/tool_records.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_results.h"
#include "cutting/run_state.h"
#include "work/work_grid.h"

WorkerBand* g_cutWorkers = nullptr;
int32_t g_cutWorkerCount = 0;
WorkerBand g_inlineBand;
WorkerBand* g_cutChunks = nullptr;
int32_t g_cutChunkCount = 0;
uint32_t g_cutStampSerial = 0;
int64_t g_cutPoolMinWeight = kCutPoolMinWeight;

namespace {

// Room for the marks of one stamp on the rows above and below a band (a cut
// node of a border row paints at most three times: radius offset, rapid or
// chip, flute length; each time three nodes of the next row), and the
// per-column record of the band's first row: sized once per grid width, so
// that a stamp allocates nothing.
void PrepareBandBuffers(WorkerBand& band, int32_t nx) {
  const size_t marks = 9 * static_cast<size_t>(nx);
  if (band.marksAbove.capacity() < marks) band.marksAbove.reserve(marks);
  if (band.marksBelow.capacity() < marks) band.marksBelow.reserve(marks);
  if (band.firstRowCutStamp.size() != static_cast<size_t>(nx)) band.firstRowCutStamp.assign(nx, 0);
  band.marksAbove.clear();
  band.marksBelow.clear();
}

// The direction summary of the bands in order: the first cut node's code,
// mixed when a code 2 or 3 meets the other or a code 0.
int32_t MergedDirection(const WorkerBand* bands, int32_t count) {
  int32_t first = CUT_DIRECTION_NONE;
  uint32_t saw[4] = {0, 0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const BandResults& r = bands[i].results;
    if (first < 0) first = r.firstDirection;
    for (int32_t c = 0; c < 4; ++c) saw[c] |= r.sawDirection[c];
  }
  if (first == CUT_DIRECTION_UP && (saw[CUT_DIRECTION_DOWN] || saw[CUT_DIRECTION_MIXED])) return CUT_DIRECTION_MIXED;
  if (first == CUT_DIRECTION_DOWN && (saw[CUT_DIRECTION_UP] || saw[CUT_DIRECTION_MIXED])) return CUT_DIRECTION_MIXED;
  return first;
}

// The band whose first row is `row` (a later band of this stamp), or null.
const WorkerBand* BandStartingAt(const WorkerBand* bands, int32_t count, int32_t after, int32_t row) {
  for (int32_t i = after + 1; i < count; ++i) {
    if (bands[i].firstRow <= bands[i].lastRow) return bands[i].firstRow == row ? &bands[i] : nullptr;
  }
  return nullptr;
}

// The marks a band kept for the rows of its neighbours. A mark on the row
// below the band came before that row was cut: when this stamp cut the node,
// the cut cleared it, as in a single band.
void ApplyDeferredMarks(const WorkerBand* bands, int32_t count, int32_t i) {
  const WorkerBand& band = bands[i];
  uint8_t* attributes = g_cutKernelGrid.attributes;
  for (int64_t node : band.marksAbove) attributes[node] |= PENKI_MARK;
  const WorkerBand* below = BandStartingAt(bands, count, i, band.lastRow + 1);
  const int64_t rowStart = static_cast<int64_t>(band.lastRow + 1) * g_cutKernelGrid.nx;
  for (int64_t node : band.marksBelow) {
    if (below != nullptr && below->firstRowCutStamp[node - rowStart] == g_cutStampSerial) continue;
    attributes[node] |= PENKI_MARK;
  }
}

// The pool's handshake. The wake word's value changes with every pooled
// stamp (it is the stamp's number): the workers wait on it (spinning a short
// while, then asleep). Each band of the pool has a thread of its own (the
// workers in order, the calling thread last) and a claim word that hands out
// its chunks: the number of the stamp it last served, the next chunk from
// the front and the end of the rest. A word still on an earlier stamp holds
// all of the band's chunks of the current one, so a stamp is published by
// the wake word alone. The band's thread takes its chunks from the front,
// one after the other; a thread that has cut its own takes the other bands'
// from their back. As the stamp moves a little from one to the next, a
// band's rows change little and stay in the cache of the processor that cut
// them last, unless a thread the system holds back leaves them to the
// others. Every cut chunk is counted, so that the calling thread waits for
// the chunks, never for a worker that took none (one the system has not
// scheduled yet takes the next stamp's, or none).
constexpr uint64_t kClaimFront = 1u << 16;
constexpr uint64_t kClaimFields = kClaimFront - 1;
struct alignas(64) BandClaim {  // a cache line of its own: its thread claims on it
  std::atomic<uint64_t> word{0};
};
BandClaim* g_bandClaims = nullptr;  // g_cutWorkerCount records
platform::StateWord g_poolWake;
alignas(64) std::atomic<int32_t> g_chunksCut{0};
std::atomic<bool> g_poolExit{false};
// The rows of a FAST sweep being dispatched (null: a stamp's rows), set
// before the workers are woken for them.
LinesTask g_linesTask = nullptr;
const void* g_linesJob = nullptr;

// A chunk of band `band` of stamp `stamp`, from the front (the band's own
// thread) or the back (another thread), or -1 when none is left to take.
int32_t ClaimChunk(int32_t band, bool front, uint32_t stamp) {
  std::atomic<uint64_t>& claim = g_bandClaims[band].word;
  const uint64_t first = static_cast<uint64_t>(band) * kCutChunksPerBand;
  const uint64_t all = static_cast<uint64_t>(stamp) << 32 | first << 16 | (first + kCutChunksPerBand);
  uint64_t word = claim.load(std::memory_order_acquire);
  for (;;) {
    const uint32_t served = static_cast<uint32_t>(word >> 32);
    // A later stamp's word: this thread is behind, its stamp is cut.
    if (static_cast<int32_t>(served - stamp) > 0) return -1;
    const uint64_t rest = served == stamp ? word : all;
    const uint64_t next = (rest >> 16) & kClaimFields, end = rest & kClaimFields;
    // Another thread leaves a band whose thread has begun its chunks the
    // one it will take next: that thread is on its way, and the rows stay in
    // its cache.
    if (next + (!front && next != first ? 1 : 0) >= end) return -1;
    const uint64_t taken = front ? rest + kClaimFront : rest - 1;
    if (claim.compare_exchange_weak(word, taken, std::memory_order_acq_rel, std::memory_order_acquire)) {
      return static_cast<int32_t>(front ? next : end - 1);
    }
  }
}

// Readies a claimed chunk's buffers and results, cuts it, records what it
// took and counts it.
void CutClaimedChunk(int32_t i) {
  const int64_t start = platform::ReadCycleCounter();
  WorkerBand& chunk = g_cutChunks[i];
  if (g_linesTask != nullptr) {
    chunk.results.cutDone = 0;
    g_linesTask(g_linesJob, chunk.firstRow, chunk.lastRow, &chunk.results.cutDone);
  } else {
    PrepareBandBuffers(chunk, g_cutKernelGrid.nx);
    StartBandResults(&chunk.results);
    CutBandRows(&chunk);
  }
  chunk.took = std::max<int64_t>(platform::ReadCycleCounter() - start, 1);
  g_chunksCut.fetch_add(1, std::memory_order_release);
}

// Cuts the chunks of band `home` of stamp `stamp`, then those the other
// bands' threads have not taken yet, until none is left.
void CutChunks(int32_t home, uint32_t stamp) {
  for (int32_t i = ClaimChunk(home, true, stamp); i >= 0; i = ClaimChunk(home, true, stamp)) CutClaimedChunk(i);
  for (int32_t d = 1; d < g_cutBandCount; ++d) {
    const int32_t other = (home + d) % g_cutBandCount;
    for (int32_t i = ClaimChunk(other, false, stamp); i >= 0; i = ClaimChunk(other, false, stamp)) {
      CutClaimedChunk(i);
    }
  }
}

// The wake word's next value (it wraps).
int32_t NextWake() { return static_cast<int32_t>(static_cast<uint32_t>(platform::LoadState(g_poolWake)) + 1u); }

// A worker's life: the chunks of every stamp it wakes for, its own band's
// first, until the pool stops. `seen` is the wake word's value when the
// worker was started.
int32_t RunCutWorker(int32_t home, int32_t seen) {
  for (;;) {
    seen = platform::WaitWhileState(g_poolWake, seen);
    if (g_poolExit.load(std::memory_order_acquire)) return 0;
    CutChunks(home, static_cast<uint32_t>(seen));
  }
}

// Publishes the prepared chunks of a stamp, kCutChunksPerBand to each band
// in row order, wakes the workers and cuts chunks with them until all are
// cut. The chunks in progress on other threads are short: the wait spins
// (some tens of microseconds: a yield on a busy machine can cost the calling
// thread, which every stamp waits for, a whole time slice), then yields to a
// held-back worker.
void CutChunksOnPool(int32_t count) {
  constexpr uint32_t kPauseRounds = 4096;
  g_chunksCut.store(0, std::memory_order_relaxed);
  const int32_t stamp = NextWake();
  platform::StoreState(g_poolWake, stamp);
  CutChunks(g_cutBandCount - 1, static_cast<uint32_t>(stamp));
  for (uint32_t round = 0; g_chunksCut.load(std::memory_order_acquire) < count; ++round) {
    if (round < kPauseRounds) {
      platform::PauseProcessor();
    } else {
      platform::YieldProcessor();
    }
  }
}

void MergeBandResults(const WorkerBand* bands, int32_t count) {
  uint32_t contactRecorded = 0;
  for (int32_t i = 0; i < count; ++i) {
    const BandResults& r = bands[i].results;
    g_cutDone |= r.cutDone;
    g_taperInterfered |= r.taper;
    g_arborInterfered |= r.arbor;
    g_attachmentInterfered |= r.attachment;
    g_overLengthInterfered |= r.overLength;
    g_chipInterfered |= r.chip;
    if (r.watchedCellCut) {
      g_watchedCellCut = 1;
      g_watchedCellLine = r.watchedCellLine;
    }
    if (r.paintMarked) g_paintMarkState = 2;
    if (r.contactStateChanged) g_contactState = r.contactState;
    g_cutVolume += r.volume;
    g_cutVolumeMoment += r.moment;
    if (r.minRadius < g_contactMinRadius) {
      g_contactMinRadius = r.minRadius;
      g_contactMinRadiusDepth = r.minRadiusDepth;
    }
    if (r.maxRadius > g_contactMaxRadius) {
      g_contactMaxRadius = r.maxRadius;
      g_contactMaxRadiusDepth = r.maxRadiusDepth;
    }
    contactRecorded |= r.contactRecorded;
    g_dirtyMinX = std::min(g_dirtyMinX, r.dirtyMinX);
    g_dirtyMaxX = std::max(g_dirtyMaxX, r.dirtyMaxX);
    g_dirtyMinY = std::min(g_dirtyMinY, r.dirtyMinY);
    g_dirtyMaxY = std::max(g_dirtyMaxY, r.dirtyMaxY);
    g_checkNeededLength = std::max(g_checkNeededLength, r.neededLength);
    g_checkNeededLu = std::max(g_checkNeededLu, r.neededLu);
    g_checkTaperSlopeExtra = std::max(g_checkTaperSlopeExtra, r.taperSlopeExtra);
    g_checkNeededFluteLength = std::max(g_checkNeededFluteLength, r.neededFluteLength);
    g_checkNeededTipWidth = std::max(g_checkNeededTipWidth, r.neededTipWidth);
    g_checkCentreHeight = std::max(g_checkCentreHeight, r.centreHeight);
    if (g_checkNeededLt != -1.0) g_checkNeededLt = r.neededLt == -1.0 ? -1.0 : std::max(g_checkNeededLt, r.neededLt);
  }
  if (contactRecorded) {
    g_contactToolNo = g_activeToolNo;
    for (int32_t a = 0; a < 3; ++a) g_contactPosition[a] = g_toolPosition[a];
  }
  g_cutDirection = MergedDirection(bands, count);
  for (int32_t i = 0; i < count; ++i) ApplyDeferredMarks(bands, count, i);
}

// About the nodes of row y of the box that lie in the footprint disc (the
// width of the disc's chord there, within the box's columns), plus one for
// the row itself: the weight by which the rows are split over the bands. Any
// split cuts the same nodes; this one only keeps the bands about equal.
int64_t RowWeight(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y) {
  const double dy = y - disc.centreY;
  const double reach = disc.radius * disc.radius - dy * dy;
  if (!(reach > 0.0)) return 1;
  const double half = std::sqrt(reach);
  const double lo = std::max(static_cast<double>(firstColumn), disc.centreX - half);
  const double hi = std::min(static_cast<double>(lastColumn), disc.centreX + half);
  return hi >= lo ? static_cast<int64_t>(hi - lo) + 2 : 1;
}

}  // namespace

int64_t BoxWeight(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1) {
  int64_t total = 0;
  for (int32_t y = y0; y <= y1; ++y) total += RowWeight(disc, firstColumn, lastColumn, y);
  return total;
}

namespace {

// The split of SplitBandsByArea from the rows' weights (weights[0] is row y0's).
void SplitRowsByWeight(const int64_t* weights, int32_t y0, int32_t y1, int64_t total, int32_t k, WorkerBand* bands) {
  constexpr int32_t kNoRows = INT32_MIN;
  for (int32_t i = 0; i < k; ++i) bands[i].lastRow = kNoRows;
  // Row y goes to band floor(k (2 before + weight) / (2 total)), which never
  // falls from row to row: the band is walked up instead of divided out.
  int64_t before = 0;
  int32_t band = 0;
  for (int32_t y = y0; y <= y1; ++y) {
    const int64_t weight = weights[y - y0];
    const int64_t share = k * (2 * before + weight);
    while (band < k - 1 && (band + 1) * 2 * total <= share) ++band;
    bands[band].lastRow = y;
    before += weight;
  }
  for (int32_t i = 0; i < k; ++i) {
    bands[i].firstRow = i == 0 ? y0 : bands[i - 1].lastRow + 1;
    if (bands[i].lastRow == kNoRows) bands[i].lastRow = bands[i].firstRow - 1;
  }
}

// The weights of box rows y0..y1 into weights; returns their sum.
int64_t WeighRows(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1,
                  std::vector<int64_t>* weights) {
  weights->resize(static_cast<size_t>(std::max(y1 - y0 + 1, 0)));
  int64_t total = 0;
  for (int32_t y = y0; y <= y1; ++y) total += (*weights)[y - y0] = RowWeight(disc, firstColumn, lastColumn, y);
  return total;
}

// The row weights of the stamp being dispatched (the calling thread's).
std::vector<int64_t> g_stampRowWeights;

// Whether box rows y0..y1 weigh at least `minimum` (BoxWeight), weighing
// from the disc's middle row outwards only until they do.
bool BoxWeighsAtLeast(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1,
                      int64_t minimum) {
  const double centre = std::round(disc.centreY);
  const int32_t middle = centre > y1 ? y1 : centre >= y0 ? static_cast<int32_t>(centre) : y0;
  int64_t total = 0;
  for (int32_t up = middle, down = middle - 1; up <= y1 || down >= y0; ++up, --down) {
    if (up <= y1) total += RowWeight(disc, firstColumn, lastColumn, up);
    if (down >= y0) total += RowWeight(disc, firstColumn, lastColumn, down);
    if (total >= minimum) return true;
  }
  return false;
}

// The weights of box rows y0..y1 for the split into chunks, into *weights;
// returns their sum. A row the last pooled stamp cut weighs what it took
// there (its chunk's time shared out over the chunk's rows), any other the
// measured rows' mean. A finishing stamp cuts only the rows where its
// envelope dips below the work, which the disc's area does not tell, and it
// moves little from one stamp to the next. With no row measured, the rows
// weigh their area (RowWeight).
int64_t WeighRowsByCost(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1,
                        std::vector<int64_t>* weights) {
  std::vector<int64_t>& w = *weights;
  w.assign(static_cast<size_t>(y1 - y0 + 1), 0);  // 0: not measured
  int64_t took = 0, measured = 0;
  for (int32_t j = 0; j < g_cutChunkCount; ++j) {
    const WorkerBand& chunk = g_cutChunks[j];
    const int32_t from = std::max(chunk.firstRow, y0), to = std::min(chunk.lastRow, y1);
    if (chunk.took <= 0 || from > to) continue;
    const int64_t perRow = std::max<int64_t>(chunk.took / (chunk.lastRow - chunk.firstRow + 1), 1);
    for (int32_t y = from; y <= to; ++y) w[y - y0] = perRow;
    took += perRow * (to - from + 1);
    measured += to - from + 1;
  }
  if (measured == 0) return WeighRows(disc, firstColumn, lastColumn, y0, y1, weights);
  const int64_t mean = std::max<int64_t>(took / measured, 1);
  int64_t total = 0;
  for (int64_t& weight : w) {
    if (weight == 0) weight = mean;
    total += weight;
  }
  return total;
}

}  // namespace

void SplitBandsByArea(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1,
                      int64_t total, int32_t k, WorkerBand* bands) {
  std::vector<int64_t> weights;
  WeighRows(disc, firstColumn, lastColumn, y0, y1, &weights);
  SplitRowsByWeight(weights.data(), y0, y1, total, k, bands);
}

void AllocateCutWorkers() {
  FreeCutWorkers();
  if (g_threadNc < 1) return;
  g_cutWorkers = new (std::nothrow) WorkerBand[g_threadNc];
  g_cutChunks = new (std::nothrow) WorkerBand[static_cast<size_t>(g_threadNc) * kCutChunksPerBand];
  g_bandClaims = new (std::nothrow) BandClaim[g_threadNc];
  if (g_cutWorkers != nullptr && g_cutChunks != nullptr && g_bandClaims != nullptr) {
    g_cutWorkerCount = g_threadNc;
  } else {
    FreeCutWorkers();
  }
}

void FreeCutWorkers() {
  StopCutWorkerPool();
  delete[] g_cutWorkers;
  delete[] g_cutChunks;
  delete[] g_bandClaims;
  g_cutWorkers = nullptr;
  g_cutChunks = nullptr;
  g_cutChunkCount = 0;
  g_bandClaims = nullptr;
  g_cutWorkerCount = 0;
}

void StartCutWorkerPool() {
  if (g_threadNc < 1 || g_cutBandCount > 0 || g_cutWorkers == nullptr) return;
  const int32_t bands = std::min(g_threadNc, g_cutWorkerCount);
  const int32_t wanted = std::min(bands - 1, g_threadBufferCount);
  g_poolExit.store(false, std::memory_order_relaxed);
  g_cutChunkCount = 0;  // no stamp yet: the first is split by area
  const int32_t seen = platform::LoadState(g_poolWake);
  // Every band's word served the stamp before the first: the first stamp's
  // number is the next wake value.
  for (int32_t b = 0; b < bands; ++b) {
    g_bandClaims[b].word.store(static_cast<uint64_t>(static_cast<uint32_t>(seen)) << 32, std::memory_order_relaxed);
  }
  int32_t started = 0;
  for (int32_t i = 0; i < wanted; ++i) {
    auto entry = [home = started, seen](const platform::StopFlag&) { return RunCutWorker(home, seen); };
    const platform::ThreadStatus status = platform::StartWorker(g_threadHandles[started], entry);
    if (status == platform::ThreadStatus::Ok) g_cutWorkers[started++].isThread = 1;
  }
  if (started < bands - 1) {
    char text[96];
    std::snprintf(text, sizeof text, "cutting: %d of %d worker threads started", started, bands - 1);
    WriteLogLine(text);
    EndLogEntry();
    std::fprintf(stderr, "%s\n", text);
  }
  g_cutWorkers[started].isThread = 0;
  g_cutBandCount = started + 1;
  g_threadNcWorkers = started;
}

void StopCutWorkerPool() {
  if (g_cutBandCount < 1) return;
  g_poolExit.store(true, std::memory_order_release);
  platform::StoreState(g_poolWake, NextWake());
  for (int32_t i = 0; i < g_cutBandCount; ++i) {
    WorkerBand& band = g_cutWorkers[i];
    if (!band.isThread) continue;
    platform::JoinWorker(g_threadHandles[i]);
    band.isThread = 0;
  }
  g_cutBandCount = 0;
}

bool CutPoolRuns() { return g_cutBandCount > 1; }

bool LinesWeighAtLeast(const StampDisc& disc, int32_t firstColumn, int32_t lastColumn, int32_t y0, int32_t y1) {
  return BoxWeighsAtLeast(disc, firstColumn, lastColumn, y0, y1, std::max<int64_t>(g_cutPoolMinWeight, 1));
}

bool CutLinesOnPool(int32_t first, int32_t last, const StampDisc& disc, LinesTask task, const void* job) {
  // The rows span the grid: the disc alone bounds their weights.
  const int64_t weighed = WeighRowsByCost(disc, 0, INT32_MAX, first, last, &g_stampRowWeights);
  g_cutChunkCount = g_cutBandCount * kCutChunksPerBand;
  SplitRowsByWeight(g_stampRowWeights.data(), first, last, weighed, g_cutChunkCount, g_cutChunks);
  g_linesTask = task;
  g_linesJob = job;
  CutChunksOnPool(g_cutChunkCount);
  g_linesTask = nullptr;
  g_linesJob = nullptr;
  bool cut = false;
  for (int32_t i = 0; i < g_cutChunkCount; ++i) cut |= g_cutChunks[i].results.cutDone != 0;
  return cut;
}

void CutStampRows(int32_t y0, int32_t y1, const StampDisc& disc) {
  const int32_t x0 = g_cutStamp.firstColumn, x1 = g_cutStamp.lastColumn;
  const bool poolRuns = CutPoolRuns() && !g_fastMode && !g_cutStamp.radiusMill;
  const bool pooled = poolRuns && LinesWeighAtLeast(disc, x0, x1, y0, y1);
  ++g_cutStampSerial;
  if (!pooled) {
    g_inlineBand.firstRow = y0;
    g_inlineBand.lastRow = std::max(y1, y0 - 1);
    PrepareBandBuffers(g_inlineBand, g_cutKernelGrid.nx);
    StartBandResults(&g_inlineBand.results);
    CutBandRows(&g_inlineBand);
    MergeBandResults(&g_inlineBand, 1);
    return;
  }
  const int64_t weighed = WeighRowsByCost(disc, x0, x1, y0, y1, &g_stampRowWeights);
  g_cutChunkCount = g_cutBandCount * kCutChunksPerBand;
  SplitRowsByWeight(g_stampRowWeights.data(), y0, y1, weighed, g_cutChunkCount, g_cutChunks);
  CutChunksOnPool(g_cutChunkCount);
  MergeBandResults(g_cutChunks, g_cutChunkCount);
}
