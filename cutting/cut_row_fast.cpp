#include "cutting/cut_row_fast.h"

#include <algorithm>
#include <cmath>

#include "config/controller_settings.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_node_marks.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/run_state.h"
#include "cutting/vector_lanes.h"
#include "work/work_grid.h"

bool g_stampFastRowsEnabled = true;

namespace {

// The widest span the buffers hold (nodes); a wider one is cut node by node.
constexpr int32_t SPAN_CAPACITY = 1024;
// Half-rows of fewer nodes are cut node by node, which is quicker there.
constexpr int32_t SPAN_MINIMUM = 12;

// The cutting part of the envelope over a span, with what it reads of the
// stamp and the tool: the flat tip inside tipRim, beyond it the corner (a
// ball's about the axis, or a bull's about its centre circle rho), up to the
// cutting zone's rim.
struct SpanEnvelope {
  double tipX, tipZ, cornerZ, cornerSq, rho, tipRim, cutRim;
  bool ball;
};

SpanEnvelope StampEnvelope() {
  const CutStamp& s = g_cutStamp;
  return SpanEnvelope{s.tip[0], s.tip[2], s.cornerCentreZ, g_toolCornerRadiusSq, g_toolCornerCentreRadius,
                      ZoneRimSq(g_toolTipRadiusSq), ZoneRimSq(g_toolCutRadiusSq), g_toolCornerCentreRadius == 0.0};
}

// The corner's envelope at squared distance r2: about the axis for a ball,
// about the centre circle for a bull. Its root is taken of max(q, 0), which
// is the corner's top zc exactly where the node-by-node test yields zc.
template <bool BALL>
double CornerZ(double cornerZ, double cornerSq, double rho, double r2) {
  const double off = std::sqrt(r2) - rho;
  const double q = BALL ? cornerSq - r2 : cornerSq - off * off;
  return cornerZ - std::sqrt(std::max(q, 0.0));
}

// The envelope at nodes first..first+n-1 into e, as GetToolSurfaceZFromR2
// gives it.
template <bool BALL>
void EvaluateSpanOf(SpanEnvelope v, double squareX, double restSq, const double* coord, int32_t n, float* e) {
  const double tipX = v.tipX, tipZ = v.tipZ, rim = v.tipRim;
  const double cornerZ = v.cornerZ, cornerSq = v.cornerSq, rho = v.rho;
  for (int32_t i = 0; i < n; ++i) {
    const double dx = tipX - coord[i];
    const double r2 = squareX * (dx * dx) + restSq;
    const double corner = CornerZ<BALL>(cornerZ, cornerSq, rho, r2);
    e[i] = static_cast<float>(r2 < rim ? tipZ : corner);
  }
}

VORNAK_LANES void EvaluateSpan(const SpanEnvelope& v, const FastHalfRow& row, int32_t first, int32_t n, float* e) {
  if (v.ball) {
    EvaluateSpanOf<true>(v, row.squareX, row.restSq, g_cellCoord + first, n, e);
  } else {
    EvaluateSpanOf<false>(v, row.squareX, row.restSq, g_cellCoord + first, n, e);
  }
}

// A ball's envelope at the node in column ix, as a lane of EvaluateSpan
// gives it.
float BallNodeZ(const SpanEnvelope& v, const FastHalfRow& row, int32_t ix) {
  const double dx = v.tipX - g_cellCoord[ix];
  return static_cast<float>(CornerZ<true>(v.cornerZ, v.cornerSq, v.rho, row.squareX * (dx * dx) + row.restSq));
}

// Whether no node of heights[0..n-1] stands above the bound (a node of
// undefined height does).
bool NoneAbove(const float* heights, int32_t n, float bound) {
  int32_t above = 0;
  for (int32_t i = 0; i < n; ++i) above += !(heights[i] <= bound);
  return above == 0;
}

VORNAK_LANES void FillSpan(float* e, int32_t n, float value) {
  for (int32_t i = 0; i < n; ++i) e[i] = value;
}

// Whether the envelope never falls along the scan (from the start value,
// then node by node), so that the quick rejection spares no node it lies
// below. Memory order is the scan's for step > 0, its reverse else.
VORNAK_LANES bool RisesAlongScan(const float* e, int32_t n, int32_t step, float start) {
  const float* low = step > 0 ? e : e + 1;   // the nearer of each pair
  const float* high = step > 0 ? e + 1 : e;  // the farther
  int32_t falls = !(step > 0 ? start <= e[0] : start <= e[n - 1]);
  for (int32_t i = 0; i + 1 < n; ++i) falls += !(low[i] <= high[i]);
  return falls == 0;
}

// The masked store of the heights: a node is cut where the envelope lies
// below it. Marks the cut nodes in cut and returns how many.
VORNAK_LANES int32_t StoreHeights(float* heights, const float* e, int32_t n, uint8_t* cut) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    const float h = heights[i];
    const bool lower = !(e[i] >= h);
    heights[i] = lower ? e[i] : h;
    cut[i] = lower;
    count += lower;
  }
  return count;
}

// The attribute bytes of the cut nodes: the direction bits, or in FAST the
// pen alone. Returns how many nodes were cut.
VORNAK_LANES int32_t StoreAttributes(uint8_t* attributes, const uint8_t* cut, int32_t n, uint8_t bits, uint8_t pen,
                                     bool penOnly) {
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t a = attributes[i];
    const uint8_t marked = CutAttribute(a, bits, pen);
    attributes[i] = cut[i] ? (penOnly ? pen : marked) : a;
    count += cut[i];
  }
  return count;
}

// The line number of the cut nodes.
VORNAK_LANES void StoreLines(int32_t* lines, const uint8_t* cut, int32_t n, int32_t line) {
  for (int32_t i = 0; i < n; ++i) lines[i] = cut[i] ? line : lines[i];
}

// The length of the prefix of 0..n-1 on which `inside` holds, for a
// predicate that holds on a prefix: walked from a guess (any value).
template <typename Inside>
int32_t PrefixLength(int32_t n, double guess, Inside inside) {
  int32_t k = guess > 0.0 ? static_cast<int32_t>(std::min(guess, static_cast<double>(n))) : 0;
  while (k < n && inside(k)) ++k;
  while (k > 0 && !inside(k - 1)) --k;
  return k;
}

// How many nodes from the start of the half-row lie inside the zone of the
// rim (a squared distance). The node coordinates rise with the column, so
// the distance never falls along the scan and they are a prefix; its length
// is guessed from the disc and settled node by node.
int32_t PrefixInside(const FastHalfRow& row, int32_t count, double rim) {
  const double tipX = g_cutStamp.tip[0];
  auto inside = [&](int32_t k) {
    const double dx = tipX - g_cellCoord[row.from + k * row.step];
    return row.squareX * (dx * dx) + row.restSq < rim;
  };
  if (row.squareX == 0.0) return inside(0) ? count : 0;
  const double halfWidth = std::sqrt(std::max(rim - row.restSq, 0.0));
  const double nearest = std::fabs(tipX - g_cellCoord[row.from]);
  return PrefixLength(count, (halfWidth - nearest) / g_workPitch + 1.0, inside);
}

// The cross product of the move with the offset from the tip of the node in
// column ix, whose sign gives the cut direction.
double Cross(const FastHalfRow& row, int32_t ix) {
  const CutStamp& s = g_cutStamp;
  return s.moveX * row.dy - s.moveY * (s.tip[0] - g_cellCoord[ix]);
}

// A run of span nodes that share one direction code.
struct DirectionRun {
  int32_t begin, end;  // span offsets, end exclusive
  int32_t code;
};

// The span's runs in memory order: one for FAST or a vertical step, else
// the nodes of negative, zero and positive cross product in the order the
// cross product, monotone along the row, meets them. Returns the run count.
int32_t DirectionRuns(const FastHalfRow& row, int32_t first, int32_t n, DirectionRun runs[3]) {
  const CutStamp& s = g_cutStamp;
  if (g_fastMode || s.vertical) {
    runs[0] = DirectionRun{0, n, s.vertical ? CUT_DIRECTION_VERTICAL : CUT_DIRECTION_MIXED};
    return 1;
  }
  const bool falling = Cross(row, first) > Cross(row, first + n - 1);
  auto sign = [&](int32_t i) {
    const double c = Cross(row, first + i);
    return falling ? (c > 0.0) - (c < 0.0) : (c < 0.0) - (c > 0.0);  // 1 first run, 0 zero, -1 last run
  };
  const int32_t startSign = sign(0);
  if (startSign == sign(n - 1)) {
    runs[0] = DirectionRun{0, n, startSign == 0 ? CUT_DIRECTION_MIXED
                                 : (startSign > 0) == falling ? CUT_DIRECTION_DOWN
                                                              : CUT_DIRECTION_UP};
    return 1;
  }
  // Where the cross product passes zero; the node offsets change it by
  // moveY times the pitch each.
  const double zero = (s.tip[0] - s.moveX * row.dy / s.moveY) / g_workPitch - first;
  const int32_t a = PrefixLength(n, zero, [&](int32_t i) { return sign(i) > 0; });
  const int32_t b = a + PrefixLength(n - a, zero - a, [&](int32_t i) { return sign(a + i) == 0; });
  runs[0] = DirectionRun{0, a, falling ? CUT_DIRECTION_DOWN : CUT_DIRECTION_UP};
  runs[1] = DirectionRun{a, b, CUT_DIRECTION_MIXED};
  runs[2] = DirectionRun{b, n, falling ? CUT_DIRECTION_UP : CUT_DIRECTION_DOWN};
  return 3;
}

// The marks of each run's cut nodes, and the direction results in the order
// the scan meets the runs.
void MarkRuns(BandResults& r, const DirectionRun* runs, int32_t count, int32_t step, uint8_t* attributes,
              const uint8_t* cut) {
  for (int32_t k = 0; k < count; ++k) {
    const DirectionRun& run = runs[step > 0 ? k : count - 1 - k];
    const int32_t n = run.end - run.begin;
    if (n <= 0) continue;
    const int32_t cuts = StoreAttributes(attributes + run.begin, cut + run.begin, n, DIRECTION_BITS[run.code],
                                         g_penCode, g_fastMode);
    if (g_fastMode || cuts == 0) continue;
    if (r.firstDirection < 0) r.firstDirection = run.code;
    r.sawDirection[run.code] = 1;
  }
}

// What a cut node needs beyond heights, attributes and line numbers: the
// watched stop cell (with its height before the cut) and the projection. A
// fast stamp paints no node, so the band's first-row stamp serials, which
// only spare a node from the paint of the band above in the same stamp, are
// not needed.
void FinishCutNodes(WorkerBand& band, const FastHalfRow& row, int32_t first, int32_t n, const uint8_t* cut,
                    float stopCellHeight) {
  BandResults& r = band.results;
  const int64_t stop = g_stopCell - row.rowIndex - first;
  if (!g_minimized && stop >= 0 && stop < n && cut[stop] && r.watchedCellLine != g_nc.ncLineNumber &&
      (!g_watchCellExactZ || stopCellHeight == g_stopCellZ)) {
    r.watchedCellCut = 1;
    r.watchedCellLine = g_nc.ncLineNumber;
  }
  if (g_minimized || g_cutStamp.runMode == 3 || g_workScreenXY == nullptr) return;
  const float* heights = g_cutKernelGrid.heights + row.rowIndex;
  for (int32_t i = 0; i < n; ++i) {
    if (!cut[i]) continue;
    const int32_t ix = first + i;
    ReprojectCellInto(ix, row.iy, row.rowIndex + ix, heights[ix], &r.dirtyMinX, &r.dirtyMaxX, &r.dirtyMinY,
                      &r.dirtyMaxY);
  }
}

// The length of the part of the half-row's first n nodes a ball can cut: the
// envelope rises along the scan, so the nodes of a chunk none of which
// stands above the envelope at the chunk's inner end are not cut, nor are
// those of the chunks beyond the last chunk with a node above.
int32_t BallReach(const SpanEnvelope& v, const FastHalfRow& row, int32_t n) {
  constexpr int32_t CHUNK = 16;
  const float* heights = g_cutKernelGrid.heights + row.rowIndex;
  int32_t reach = 0;
  for (int32_t inner = 0; inner < n; inner += CHUNK) {
    const int32_t end = std::min(inner + CHUNK, n);
    const int32_t lowest = row.step > 0 ? row.from + inner : row.from - (end - 1);  // its first column
    const bool above = !NoneAbove(heights + lowest, end - inner, BallNodeZ(v, row, row.from + inner * row.step));
    reach = above ? end : reach;
  }
  return reach;
}

// The envelope over the span (memory order from column first): the flat tip
// over the nodes of the tip zone, a prefix of the scan (all of it for a flat
// end), without evaluating the corner there.
void EnvelopeOverSpan(const SpanEnvelope& v, const FastHalfRow& row, int32_t count, int32_t first, int32_t n,
                      float* e) {
  const int32_t tip = v.tipRim >= v.cutRim ? n : v.tipRim > 0.0 ? std::min(PrefixInside(row, count, v.tipRim), n) : 0;
  const int32_t tipFirst = row.step > 0 ? 0 : n - tip;  // the tip nodes' offset in the span
  const int32_t cornerFirst = row.step > 0 ? tip : 0;
  FillSpan(e + tipFirst, tip, static_cast<float>(v.tipZ));
  EvaluateSpan(v, row, first + cornerFirst, n - tip, e + cornerFirst);
}

// Whether nothing beyond the cutting zone, the half-row's nodes from the
// n-th on, can be cut: with ARBOR CHECK on, none of them stands above the
// lowest height of holder and arbor. The node-by-node cut visits them with
// its quick rejection, which then spares or keeps each without a trace.
bool HolderMissesRest(const FastHalfRow& row, int32_t n, int32_t count) {
  if (g_arborCheck == 0 || n == count) return true;
  const int32_t rest = count - n;
  const int32_t lowest = row.step > 0 ? row.from + n : row.to;  // its first column
  return NoneAbove(g_cutKernelGrid.heights + row.rowIndex + lowest, rest, g_cutStamp.holderFloorZ);
}

}  // namespace

bool StampTakesFastRows() {
  const CutStamp& s = g_cutStamp;
  const int32_t kind = g_currentToolKind;
  const bool shape = (kind == TOOL_KIND_BALL || kind == TOOL_KIND_FLAT || kind == TOOL_KIND_BULL) &&
                     g_toolTipSlope == 0.0 && g_toolCornerOuterRadiusSq >= g_toolCutRadiusSq &&
                     (g_toolCornerCentreRadius == 0.0 || g_currentTool.dims[1] > 0.0f ||
                      g_toolTipRadiusSq >= g_toolCornerOuterRadiusSq);
  const bool reports = g_currentMoveRapid || g_heightCheck != 0 ||
                       (g_toolChipRadiusSq > 0.0 && g_chipCheckMode != 0) ||
                       (g_checkRadiusOffsetPenki && g_nc.radiusOffsetInterference);
  // ARBOR CHECK OUTPUT measures beyond the cutting zone at nodes the fast
  // cut does not visit; CUT, YES and STOP only cut there, which the fast cut
  // rules out from the holder's lowest height or leaves to the node-by-node
  // cut.
  return g_stampFastRowsEnabled && shape && !reports && !s.clearanceMode && g_arborCheck != 1 &&
         !g_attachmentCheck && !s.sumVolume;
}

bool CutFastHalfRow(WorkerBand& band, const FastHalfRow& row) {
  const int32_t count = std::max((row.to - row.from) * row.step + 1, 0);
  if (count < SPAN_MINIMUM) return false;
  const SpanEnvelope v = StampEnvelope();
  const float tipHeight = static_cast<float>(v.tipZ);
  int32_t n = PrefixInside(row, count, v.cutRim);
  if (!HolderMissesRest(row, n, count)) return false;
  // A flat end's envelope stands at the tip's height over all of the cutting
  // zone. Every step of a ball's rounds monotonically, so it never falls
  // outwards from its value on the axis: with the tip no higher than that, it
  // rises along every scan.
  const bool flat = v.tipRim >= v.cutRim;
  const bool ballRises =
      v.ball && v.tipRim == 0.0 && tipHeight <= static_cast<float>(CornerZ<true>(v.cornerZ, v.cornerSq, v.rho, 0.0));
  if (ballRises) n = BallReach(v, row, n);
  if (n == 0) return true;
  if (n > SPAN_CAPACITY) return false;
  const int32_t first = row.step > 0 ? row.from : row.from - (n - 1);
  float e[SPAN_CAPACITY];
  EnvelopeOverSpan(v, row, count, first, n, e);
  if (!flat && !ballRises && !RisesAlongScan(e, n, row.step, tipHeight)) return false;

  const CutKernelGrid& grid = g_cutKernelGrid;
  const int64_t start = row.rowIndex + first;
  const int64_t stop = g_stopCell - start;
  const float stopCellHeight = stop >= 0 && stop < n ? grid.heights[g_stopCell] : 0.0f;
  uint8_t cut[SPAN_CAPACITY];
  if (StoreHeights(grid.heights + start, e, n, cut) == 0) return true;

  BandResults& r = band.results;
  r.cutDone = 1;
  DirectionRun runs[3];
  MarkRuns(r, runs, DirectionRuns(row, first, n, runs), row.step, grid.attributes + start, cut);
  if (grid.lineNumbers != nullptr) StoreLines(grid.lineNumbers + start, cut, n, CutLineNumber());
  FinishCutNodes(band, row, first, n, cut, stopCellHeight);
  return true;
}
