#include "cutting/fast_sweep.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/controller_settings.h"
#include "config/geometry.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/ball_section.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_results.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/node_scan.h"
#include "cutting/run_state.h"
#include "cutting/vector_lanes.h"
#include "nc/grid_frame.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

bool g_fastSweepReferencePaths = false;

namespace {

// One call's grid, frame and sweep radius.
struct FastSweep {
  float* heights;
  uint8_t* attributes;
  int32_t* lineNumbers;
  int32_t count[2];  // node counts along grid X and Y
  int32_t last[2];   // last indices along grid X and Y
  int32_t nx;
  double pitch, scale;  // the pitch and its reciprocal
  int32_t runMode;
  double start[3], end[3];  // S and E in the grid frame
  double cornerCentreZ;     // zc
  double radius, radiusSq;  // R, R²
  bool line;                // a line (rapid lines paint their cut nodes)
  // What every cut node records, fixed for the call: the pen, the line
  // number (lineOut null when the layer is not kept), and whether a cut
  // also reprojects the node or paints its neighbourhood.
  uint8_t pen;
  int32_t* lineOut;
  int32_t lineValue;
  bool markedCut;
  double cutRimSq;  // a cut node nearer the axis than this lies under the flutes
  // Set when a node is cut: g_cutDone, or the flag of a chunk of lines cut
  // on a worker of the pool.
  uint32_t* cutDone;
};

// A range of indices, scanned from first to last in steps of +1 or -1.
struct IndexRange {
  int32_t first, last;
};

// The nodes along one grid axis within [low, high]: false when the extent
// lies wholly off the grid. The range may be empty (first > last).
bool ComputeIndexRange(double low, double high, double pitch, int32_t count, int32_t lastIndex,
                       IndexRange* range) {
  const double first = std::ceil(low / pitch);
  const double last = std::trunc(high / pitch);
  if (!(first < count) || !(last >= 0.0)) return false;
  range->first = first < 0.0 ? 0 : static_cast<int32_t>(first);
  range->last = last > lastIndex ? lastIndex : static_cast<int32_t>(last);
  return true;
}

// The sweep radius of a horizontal line: the widest part of the holder
// that reaches below the work top, as ARBOR CHECK counts them.
double ComputeSweepRadius(double tipZ) {
  if (g_arborCheck <= 1) return g_toolCutRadius;
  if (g_currentArbor.loaded) {
    for (int32_t i = g_currentArbor.count; i >= 1; --i) {
      if (tipZ + g_arborLayerHeights[i] < g_workGridMax[2]) {
        const bool cone = g_currentArbor.type == ARBOR_TYPE_ARBOR3 && g_currentArbor.codes[i - 1] != 0;
        return cone ? g_arborLayerRadii[i + 1] : g_arborLayerRadii[i];
      }
    }
  }
  return g_toolShankRadius;
}

void ResetFastResults(int32_t runMode) {
  g_cutVolume = 0.0;
  g_cutVolumeMoment = 0.0;
  g_chipInterfered = g_overLengthInterfered = g_attachmentInterfered = 0;
  g_taperInterfered = g_arborInterfered = 0;
  g_cutDone = 0;
  if (runMode == 2) {
    g_dirtyMinX = g_dirtyMinY = DIRTY_MIN_RESET;
    g_dirtyMaxX = g_dirtyMaxY = DIRTY_MAX_RESET;
  }
}

// A line of nodes of the grid: the node of index 0 and the distance between
// neighbours (1 along grid X, nx along grid Y).
struct NodeLine {
  const float* heights;
  int64_t stride;
};

NodeLine RowOf(const FastSweep& sw, int32_t iy) { return {sw.heights + static_cast<int64_t>(iy) * sw.nx, 1}; }

// The line of nodes with index `line` across the given axis (0: a row, along
// grid X; 1: a column, along grid Y).
NodeLine LineAlong(const FastSweep& sw, int32_t along, int32_t line) {
  return along == 0 ? RowOf(sw, line) : NodeLine{sw.heights + line, sw.nx};
}

// SkipLowNodes past its first node, which is below the pre-reject height.
// Along a row eight nodes are tested at a time, and the first of them above
// the height is taken from the lanes' bits.
int32_t SkipLowRun(const NodeLine& line, int32_t k, int32_t end, int32_t step, float preReject) {
#if defined(__SSE2__)
  if (line.stride == 1 && !g_fastSweepReferencePaths) {
    const __m128 limit = _mm_set1_ps(preReject);
    // Bit i for node p[i] above the height (a NaN counts as above).
    auto aboveBits = [&](const float* p) {
      return _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(p), limit)) |
             _mm_movemask_ps(_mm_cmpnle_ps(_mm_loadu_ps(p + 4), limit)) << 4;
    };
    if (step > 0) {
      for (; end - k >= 8; k += 8) {
        const int32_t bits = aboveBits(line.heights + k);
        if (bits != 0) return k + __builtin_ctz(static_cast<uint32_t>(bits));
      }
    } else {
      for (; k - end >= 8; k -= 8) {
        const int32_t bits = aboveBits(line.heights + k - 7);
        if (bits != 0) return k - 7 + (31 - __builtin_clz(static_cast<uint32_t>(bits)));
      }
    }
  }
#endif
  while (k != end && line.heights[k * line.stride] <= preReject) k += step;
  return k;
}

// The first index from k toward end (exclusive, in steps of step, +1 or -1)
// whose node stands above preReject, end when none does: the nodes passed
// over are those the scans skip one by one (h <= preReject, NaN never
// skipped). Along a row eight nodes are tested at a time.
inline int32_t SkipLowNodes(const NodeLine& line, int32_t k, int32_t end, int32_t step, float preReject) {
  if (k == end || !(line.heights[k * line.stride] <= preReject)) return k;
  return SkipLowRun(line, k + step, end, step, preReject);
}

// The stop cell is cut: watched once per NC line (exactly at the watched
// height when so set), not while the window is minimised.
void NoteWatchedCellCut(float h) {
  if (g_minimized || (g_watchCellExactZ && g_stopCellZ != h) || g_watchedCellLine == g_nc.ncLineNumber) return;
  g_watchedCellCut = 1;
  g_watchedCellLine = g_nc.ncLineNumber;
}

// The simple update: the node lowered from h to z and its pen, line number
// and paint marks recorded, without the holder checks. Reprojection (run
// mode 2) and the paint marks sit on the path of the rare calls that need them.
void CutMarkedNode(const FastSweep& sw, int32_t ix, int32_t iy, int64_t index, float z) {
  sw.heights[index] = z;
  if (sw.runMode == 2) ReprojectCutCell(ix, iy, index, z);
  sw.attributes[index] = sw.pen;
  if (sw.lineOut != nullptr) sw.lineOut[index] = sw.lineValue;
  if (g_checkRadiusOffsetPenki && g_nc.radiusOffsetInterference) MarkPaint3x3(index, ix, iy);
  if (sw.line && g_currentMoveRapid) MarkPaint3x3(index, ix, iy);
}

inline void CutFastNodeSimple(const FastSweep& sw, int32_t ix, int32_t iy, int64_t index, float h, float z) {
  if (index == g_stopCell) NoteWatchedCellCut(h);
  if (sw.markedCut) {
    CutMarkedNode(sw, ix, iy, index, z);
  } else {
    sw.heights[index] = z;
    sw.attributes[index] = sw.pen;
    if (sw.lineOut != nullptr) sw.lineOut[index] = sw.lineValue;
  }
  *sw.cutDone = 1;
}

// A node cut beyond the flutes, by d2 its squared distance from the axis:
// painted, and with ARBOR CHECK set to end or stop the run, the holder part
// that touched it recorded.
void CutBeyondFlutes(const FastSweep& sw, int32_t ix, int32_t iy, int64_t index, float z, double d2) {
  const AssemblyZone zone = AssemblyZoneAt(d2);
  if (g_arborCheck < 3) {
    sw.attributes[index] |= PENKI_MARK;
    return;
  }
  MarkPaint3x3(index, ix, iy);
  if (zone == ZONE_SHANK) {
    g_taperInterfered = 1;
  } else if (zone == ZONE_ARBOR) {
    g_arborInterfered = 1;
  }
  g_paintMarkState = 2;
  RecordContactRadius(d2, z, sw.end[2]);
}

// Lowers node (ix, iy) from h to z and records the cut: watched cell,
// projection, pen, line number and paint marks; beyond the flutes (d2 the
// squared distance from the axis) the holder contacts.
// Kept inline in the scans' loops (the call would cost as much as the cut).
[[gnu::always_inline]] inline void CutFastNode(const FastSweep& sw, int32_t ix, int32_t iy, int64_t index, float h,
                                               float z, double d2) {
  CutFastNodeSimple(sw, ix, iy, index, h, z);
  if (d2 < sw.cutRimSq) return;
  CutBeyondFlutes(sw, ix, iy, index, z, d2);
}

// A level line parallel to grid X (along 0) or Y (along 1): across the move
// the band [S - R, S + R], along it from the start node toward and past the
// end, beyond the end by the distance to E. The envelope of the band's
// distance is evaluated once per line of nodes.
int32_t SweepAxisLine(const FastSweep& sw, int32_t along) {
  const int32_t across = 1 - along;
  const double s = sw.start[along], e = sw.end[along], a = sw.start[across];
  const bool down = e <= s;
  IndexRange acrossRange, alongRange;
  if (!ComputeIndexRange(a - sw.radius, a + sw.radius, sw.pitch, sw.count[across], sw.last[across],
                         &acrossRange)) {
    return 0;
  }
  const double low = down ? e - sw.radius : s, high = down ? s : e + sw.radius;
  if (!ComputeIndexRange(low, high, sw.pitch, sw.count[along], sw.last[along], &alongRange)) return 0;
  if (alongRange.first > alongRange.last) return 0;
  const int32_t step = down ? -1 : 1;
  const int32_t from = down ? alongRange.last : alongRange.first;
  const int32_t to = down ? alongRange.first : alongRange.last;
  for (int32_t j = acrossRange.first; j <= acrossRange.last; ++j) {
    const double offset = a - j * sw.pitch;
    const double offsetSq = offset * offset;
    if (!InsideZone(offsetSq, sw.radiusSq)) continue;
    const float bandZ = GetToolSurfaceZ(sw.start[2], sw.cornerCentreZ, std::fabs(offset), offsetSq);
    float preReject = bandZ;
    bool contact = false;
    const NodeLine line = LineAlong(sw, along, j);
    for (int32_t k = from; k != to + step; k += step) {
      k = SkipLowNodes(line, k, to + step, step, preReject);
      if (k == to + step) break;
      const int32_t ix = along == 0 ? k : j, iy = along == 0 ? j : k;
      const int64_t index = static_cast<int64_t>(iy) * sw.nx + ix;
      const float h = sw.heights[index];
      const double p = k * sw.pitch;
      double d2 = offsetSq;
      float z = bandZ;
      if (down ? p < e : p > e) {
        d2 = (p - e) * (p - e) + offsetSq;
        if (!InsideZone(d2, sw.radiusSq)) {
          if (contact) break;
          continue;
        }
        z = GetToolSurfaceZFromR2(sw.end[2], sw.cornerCentreZ, d2);
      }
      contact = true;
      preReject = z;
      if (z < h) CutFastNode(sw, ix, iy, index, h, z, d2);
    }
  }
  return 0;
}

// A level line in any other direction: the box of the swept band with its
// end half-disc; nodes behind the start point (t <= 0) are left alone.
int32_t SweepSlantLine(const FastSweep& sw) {
  const double* S = sw.start;
  const double* E = sw.end;
  const double dx = E[0] - S[0], dy = E[1] - S[1];
  const double lengthSq = dx * dx + dy * dy;
  const double length = std::sqrt(lengthSq);
  if (length < 0.0001) return 0;
  const double R = sw.radius;
  IndexRange columns, rows;
  const double spreadX = R * std::fabs(dy) / length, spreadY = R * std::fabs(dx) / length;
  const double x0 = E[0] <= S[0] ? E[0] - R : S[0] - spreadX;
  const double x1 = E[0] <= S[0] ? S[0] + spreadX : E[0] + R;
  const double y0 = E[1] <= S[1] ? E[1] - R : S[1] - spreadY;
  const double y1 = E[1] <= S[1] ? S[1] + spreadY : E[1] + R;
  if (!ComputeIndexRange(x0, x1, sw.pitch, sw.count[0], sw.last[0], &columns)) return 0;
  if (!ComputeIndexRange(y0, y1, sw.pitch, sw.count[1], sw.last[1], &rows)) return 0;
  const float preReject = static_cast<float>(S[2]);
  const double farT = (length + R) / length;
  for (int32_t iy = rows.first; iy <= rows.last; ++iy) {
    const double y = iy * sw.pitch;
    bool contact = false;
    const NodeLine row = RowOf(sw, iy);
    for (int32_t ix = columns.first; ix <= columns.last; ++ix) {
      ix = SkipLowNodes(row, ix, columns.last + 1, 1, preReject);
      if (ix > columns.last) break;
      const int64_t index = static_cast<int64_t>(iy) * sw.nx + ix;
      const float h = sw.heights[index];
      const double x = ix * sw.pitch;
      const double t = ((x - S[0]) * dx + (y - S[1]) * dy) / lengthSq;
      if (t <= 0.0) continue;
      bool outside = false;
      double d2 = 0.0;
      float z = 0.0f;
      if (t <= 1.0) {
        const double side = std::fabs((S[0] - x) * dy - (S[1] - y) * dx) / length;
        d2 = side * side;
        outside = !InsideZone(d2, sw.radiusSq);
        if (!outside) z = GetToolSurfaceZ(E[2], sw.cornerCentreZ, side, d2);
      } else {
        d2 = (x - E[0]) * (x - E[0]) + (y - E[1]) * (y - E[1]);
        outside = t > farT || !InsideZone(d2, sw.radiusSq);
        if (!outside) z = GetToolSurfaceZFromR2(E[2], sw.cornerCentreZ, d2);
      }
      if (outside) {
        if (contact) break;
        continue;
      }
      contact = true;
      if (z < h) CutFastNode(sw, ix, iy, index, h, z, d2);
    }
  }
  return 0;
}

// ---- Sloped lines with a ball ------------------------------------------------

// The nodes of a section whose heights are worked out at once past a node
// that stands above the pre-reject height (one at a time on the reference
// path).
constexpr int32_t SECTION_RUN = 16;

// The scan of ScanBallSection over a row whose heights never fall along it:
// the nodes skipped while they stand no higher than a height the scan has
// already passed (a node can only be cut below the heights ahead of it),
// the others cut a run at a time.
void ScanMonotonicRow(const FastSweep& sw, const BallSection& b, int32_t first, int32_t last, int32_t step,
                      float preReject) {
  const NodeLine row = RowOf(sw, b.line);
  const int64_t rowStart = static_cast<int64_t>(b.line) * sw.nx;
  const SectionCut cut{sw.heights + rowStart, sw.attributes + rowStart,
                       sw.lineOut != nullptr ? sw.lineOut + rowStart : nullptr, sw.pen, sw.lineValue};
  const int32_t end = last + step;
  bool any = false;
  for (int32_t k = SkipLowNodes(row, first, end, step, preReject); k != end;
       k = SkipLowNodes(row, k, end, step, preReject)) {
    const int32_t count = std::min(SECTION_RUN, std::abs(end - k));
    const int32_t low = step > 0 ? k : k - count + 1;
    float lowZ, highZ;
    any |= CutSectionRow(b, cut, low, count, sw.pitch, &lowZ, &highZ);
    preReject = step > 0 ? highZ : lowZ;
    k += count * step;
  }
  if (any) *sw.cutDone = 1;
}

// Whether the stop cell lies in row iy between columns a and b.
bool StopCellInRow(const FastSweep& sw, int32_t iy, int32_t a, int32_t b) {
  const int64_t rowStart = static_cast<int64_t>(iy) * sw.nx;
  return g_stopCell >= rowStart + std::min(a, b) && g_stopCell <= rowStart + std::max(a, b);
}

// Scans the nodes first..last (step +1 or -1) of one line, clamped to the
// window (at most the grid), with the pre-reject carried from node to node.
void ScanBallSection(const FastSweep& sw, const BallSection& b, int32_t first, int32_t last, int32_t step,
                     float preReject, const IndexRange& window) {
  if (step > 0) {
    first = std::max(first, window.first);
    last = std::min(last, window.last);
    if (first > last) return;
  } else {
    first = std::min(first, window.last);
    last = std::max(last, window.first);
    if (first < last) return;
  }
  if (b.along == 0 && !g_fastSweepReferencePaths && !sw.markedCut && !StopCellInRow(sw, b.line, first, last) &&
      SectionNeverFalls(b, first, last, step, sw.pitch, sw.scale, preReject)) {
    ScanMonotonicRow(sw, b, first, last, step, preReject);
    return;
  }
  const NodeLine line = LineAlong(sw, b.along, b.line);
  const int64_t lineStart = line.heights - sw.heights;  // the index of the line's node 0
  const int32_t end = last + step;
  for (int32_t k = SkipLowNodes(line, first, end, step, preReject); k != end;
       k = SkipLowNodes(line, k, end, step, preReject)) {
    const int32_t count = g_fastSweepReferencePaths ? 1 : std::min(SECTION_RUN, std::abs(end - k));
    float z[SECTION_RUN];
    bool valid[SECTION_RUN];
    SectionHeights(b, k, step, count, sw.pitch, z, valid);
    const int64_t indexStep = step * line.stride;
    int64_t index = lineStart + k * line.stride;
    for (int32_t i = 0; i < count; ++i, index += indexStep) {
      const float h = sw.heights[index];
      if (h <= preReject || !valid[i]) continue;
      preReject = z[i];
      if (z[i] < h) {
        const int32_t node = k + i * step;
        CutFastNodeSimple(sw, b.along == 0 ? node : b.line, b.along == 0 ? b.line : node, index, h, z[i]);
      }
    }
    k += count * step;
  }
}

// The node index of a coordinate in node units toward zero, down or up,
// held within +-1e9 (a coordinate that far off the grid stands for any index
// beyond it). The conversion truncates; the comparison with the truncated
// value gives the floor and the ceiling without rounding the double.
int32_t TruncIndex(double v) { return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9)); }
int32_t FloorIndex(double v) {
  const double held = std::clamp(v, -1.0e9, 1.0e9);
  const int32_t i = static_cast<int32_t>(held);
  return held < i ? i - 1 : i;
}
int32_t CeilIndex(double v) {
  const double held = std::clamp(v, -1.0e9, 1.0e9);
  const int32_t i = static_cast<int32_t>(held);
  return held > i ? i + 1 : i;
}

// A height below every height of a section whose lower ball centre stands
// at centreZ, with section radius w and end circle radius endRadius (the
// tangent line between the circles lies above their lowest points), as a
// float no higher than it, with room for the rounding of the section's own
// heights.
float SectionFloor(double centreZ, double w, double endRadius) {
  const double floor = centreZ - std::max(w, endRadius);
  // Half a float's step below any float the bound rounds to.
  const double room = 1.0e-9 * (1.0 + std::fabs(centreZ) + w) + std::fabs(floor) * 0x1p-23;
  return static_cast<float>(floor - room);
}

// The nodes of row iy between grid X low and high that stand above floor (a
// NaN counts as above), from the first to the last of them: false when none
// does. The nodes are found through scale, the pitch's reciprocal, and
// widened by one on each side, since the product rounds.
bool RowWindowAbove(const FastSweep& sw, int32_t iy, double low, double high, double scale, float floor,
                    IndexRange* window) {
  const int32_t first = std::max(FloorIndex(low * scale) - 1, 0);
  const int32_t last = std::min(CeilIndex(high * scale) + 1, sw.last[0]);
  if (first > last) return false;
  const float* row = RowOf(sw, iy).heights;
  window->first = FirstNodeAbove(row, first, last, floor);
  if (window->first > last) return false;
  window->last = LastNodeAbove(row, window->first, last, floor);
  return true;
}

// The fixed values of a sloped ball line in a vertical plane along grid X or
// Y (a pure Z move along X).
struct BallAxisLine {
  int32_t along;
  double Rb, su, eu, sv, dz, sigma, k, cs, ce;
  bool descending;
  int32_t iE, lastIndex;
  double tangentScale, cornerSq;
  bool trueBall;  // a ball whose corner spans its radius: end circles of the section's radius
};

BallAxisLine MakeBallAxisLine(const FastSweep& sw, int32_t along) {
  const int32_t across = 1 - along;
  BallAxisLine m{};
  m.along = along;
  m.Rb = g_toolCutRadius;
  m.su = sw.start[along];
  m.eu = sw.end[along];
  m.sv = sw.start[across];
  m.dz = sw.end[2] - sw.start[2];
  m.sigma = m.eu > m.su ? 1.0 : -1.0;
  m.descending = m.dz < 0.0;
  m.k = std::fabs(m.eu - m.su) / std::fabs(m.dz);
  m.cs = sw.start[2] + m.Rb;
  m.ce = sw.end[2] + g_toolCornerCentreZ;
  m.iE = TruncIndex(m.eu / sw.pitch);
  m.lastIndex = sw.last[along];
  m.tangentScale = std::sqrt(m.k * m.k + 1.0);
  m.cornerSq = g_toolCornerRadiusSq;
  m.trueBall = m.cornerSq == m.Rb * m.Rb;
  return m;
}

// Line j of the sweep. Along a row, the scans keep to the nodes that stand
// above the lowest height of the line's section: no other can be cut, and the
// scans pass over them untouched.
void SweepBallAxisRow(const FastSweep& sw, const BallAxisLine& m, int32_t j) {
  const double p = sw.pitch, Rb = m.Rb, su = m.su, eu = m.eu, k = m.k, cs = m.cs, ce = m.ce, sigma = m.sigma;
  const double dv = m.sv - j * p;
  if (!InsideZone(dv * dv, g_toolCutRadiusSq)) return;  // a line on the rim is only grazed
  const double w = std::sqrt(Rb * Rb - dv * dv);
  IndexRange window{0, m.lastIndex};
  if (m.along == 0 && !g_fastSweepReferencePaths &&
      !RowWindowAbove(sw, j, std::min(su, eu) - w, std::max(su, eu) + w, sw.scale,
                      SectionFloor(std::min(cs, ce), w, m.trueBall ? w : std::sqrt(std::max(m.cornerSq - dv * dv, 0.0))),
                      &window)) {
    return;
  }
  const double a = w / m.tangentScale;
  BallSection b{m.along, j, su, eu, sigma, m.descending ? -sigma * a : sigma * a, cs - a * k, 0.0, ce,
                m.cornerSq - dv * dv, dv * dv, ZoneRimSq(g_toolCutRadiusSq)};
  if (eu != su) b.slope = m.dz / (eu - su);  // a pure Z move never reaches the tangent
  if (m.descending) {
    const float preReject = static_cast<float>(ce - w);
    const int32_t downTo = sigma < 0.0 ? CeilIndex((eu - w) / p) : CeilIndex((su - a) / p);
    const int32_t upTo = sigma < 0.0 ? TruncIndex((su + a) / p) : TruncIndex((eu + w) / p);
    if (m.iE >= 0) ScanBallSection(sw, b, m.iE, downTo, -1, preReject, window);
    if (m.iE + 1 < sw.count[m.along]) ScanBallSection(sw, b, m.iE + 1, upTo, 1, preReject, window);
  } else {
    const float preReject = static_cast<float>(cs - a * k);
    if (sigma < 0.0) {
      ScanBallSection(sw, b, TruncIndex((su - a) / p), CeilIndex((eu - w) / p), -1, preReject, window);
    } else {
      ScanBallSection(sw, b, CeilIndex((su + a) / p), TruncIndex((eu + w) / p), 1, preReject, window);
    }
  }
}

// Whether grid rows first..last of a sweep go to the pool: each row is cut
// apart from the others unless a cut also marks the nodes around it or the
// stop cell lies in them (its note is the run's, once per NC line).
bool PoolTakesRows(const FastSweep& sw, const IndexRange& rows, const StampDisc& disc) {
  if (sw.markedCut || g_fastSweepReferencePaths || !CutPoolRuns()) return false;
  const int64_t firstCell = static_cast<int64_t>(rows.first) * sw.nx;
  if (g_stopCell >= firstCell && g_stopCell < static_cast<int64_t>(rows.last + 1) * sw.nx) return false;
  return LinesWeighAtLeast(disc, 0, sw.last[0], rows.first, rows.last);
}

// The footprint of a line from S to E (grid frame) in node units, for the
// split of its rows: the disc about the middle that holds both end balls.
StampDisc LineFootprint(const FastSweep& sw, double radius) {
  const double dx = sw.end[0] - sw.start[0], dy = sw.end[1] - sw.start[1];
  return {0.5 * (sw.start[0] + sw.end[0]) * sw.scale, 0.5 * (sw.start[1] + sw.end[1]) * sw.scale,
          (radius + 0.5 * std::sqrt(dx * dx + dy * dy)) * sw.scale};
}

// Cuts grid rows rows.first..rows.last of a sweep, each by cutRow(sweep,
// row): on the pool's threads when PoolTakesRows allows, each chunk with a
// copy of the sweep that sets the chunk's own cut flag; else here.
template <typename CutRow>
void CutSweepRows(const FastSweep& sw, const IndexRange& rows, const StampDisc& disc, const CutRow& cutRow) {
  if (rows.first > rows.last) return;
  if (PoolTakesRows(sw, rows, disc)) {
    struct Job {
      const FastSweep* sw;
      const CutRow* cutRow;
    };
    const Job job{&sw, &cutRow};
    auto task = [](const void* data, int32_t first, int32_t last, uint32_t* cutDone) {
      const Job& j = *static_cast<const Job*>(data);
      FastSweep own = *j.sw;
      own.cutDone = cutDone;
      for (int32_t row = first; row <= last; ++row) (*j.cutRow)(own, row);
    };
    if (CutLinesOnPool(rows.first, rows.last, disc, task, &job)) *sw.cutDone = 1;
    return;
  }
  for (int32_t row = rows.first; row <= rows.last; ++row) cutRow(sw, row);
}

// A sloped ball line in a vertical plane along grid X or Y (a pure Z move
// along X). The start circle's region is left uncut. The rows of a line
// along grid X are cut on the pool's threads when one runs.
int32_t SweepBallAxisLine(const FastSweep& sw, int32_t along) {
  const int32_t across = 1 - along;
  const BallAxisLine m = MakeBallAxisLine(sw, along);
  const double p = sw.pitch;
  IndexRange lines, reach;
  if (!ComputeIndexRange(m.sv - m.Rb, m.sv + m.Rb, p, sw.count[across], sw.last[across], &lines)) return 0;
  const double low = m.sigma < 0.0 ? m.eu - m.Rb : (m.descending ? m.su - m.Rb : m.su);
  const double high = m.sigma < 0.0 ? (m.descending ? m.su + m.Rb : m.su) : m.eu + m.Rb;
  if (!ComputeIndexRange(low, high, p, sw.count[along], sw.last[along], &reach)) return 0;
  if (along == 0) {
    CutSweepRows(sw, lines, LineFootprint(sw, m.Rb),
                 [&m](const FastSweep& rowSweep, int32_t j) { SweepBallAxisRow(rowSweep, m, j); });
  } else {
    for (int32_t j = lines.first; j <= lines.last; ++j) SweepBallAxisRow(sw, m, j);
  }
  return 0;
}

// The fixed values of a sloped ball line in a general direction.
struct BallLine {
  double dx, dy, dz, lengthSq, length, tau, k, farT, cs, ce, rbSq;
};

enum BallSurface { BALL_SKIP, BALL_OUTSIDE, BALL_CYLINDER, BALL_END };

// The end ball beyond the end, or outside when the node is out of its reach.
BallSurface EndBallOrOutside(const BallLine& m, double d2) { return InsideZone(d2, m.rbSq) ? BALL_END : BALL_OUTSIDE; }

// The cylinder, except behind the start where the start ball bounds the cut.
BallSurface CylinderUnlessStart(const BallLine& m, double t, double s2) {
  if (t < 0.0 && !(s2 < (1.0 - (t / m.tau) * (t / m.tau)) * m.rbSq)) return BALL_SKIP;
  return BALL_CYLINDER;
}

BallSurface ClassifyDescending(const BallLine& m, double t, double s, double d2) {
  const double s2 = s * s;
  const bool beside = !InsideZone(s2, m.rbSq);  // on or beyond the rim of the swept cylinder
  if (t < -m.tau) return BALL_SKIP;
  if (t < 1.0 - m.tau) return beside ? BALL_OUTSIDE : CylinderUnlessStart(m, t, s2);
  if (t >= 1.0) return t <= m.farT ? EndBallOrOutside(m, d2) : BALL_OUTSIDE;
  if (beside) return BALL_OUTSIDE;
  const double q = (t - 1.0) / m.tau;
  if (s2 <= (1.0 - q * q) * m.rbSq) return EndBallOrOutside(m, d2);
  return CylinderUnlessStart(m, t, s2);
}

BallSurface ClassifyRising(const BallLine& m, double t, double s, double d2) {
  const double s2 = s * s;
  const bool beside = !InsideZone(s2, m.rbSq);  // on or beyond the rim of the swept cylinder
  const double q = (t - 1.0) / m.tau;
  const bool beyondEndTangent = s2 >= (1.0 - q * q) * m.rbSq;
  if (t <= 0.0) return BALL_SKIP;
  if (t <= m.tau) {
    if (beside) return BALL_OUTSIDE;
    if (s2 <= (1.0 - (t / m.tau) * (t / m.tau)) * m.rbSq) return BALL_SKIP;
    if (t <= 1.0) return BALL_CYLINDER;
    return beyondEndTangent ? EndBallOrOutside(m, d2) : BALL_CYLINDER;
  }
  if (t < 1.0 + m.tau) {
    if (beside) return BALL_OUTSIDE;
    if (t < 1.0) return BALL_CYLINDER;
    return beyondEndTangent ? EndBallOrOutside(m, d2) : BALL_CYLINDER;
  }
  return t < m.farT ? EndBallOrOutside(m, d2) : BALL_OUTSIDE;
}

// Row iy of a sloped ball line in a general direction, its nodes within the
// columns sorted one by one.
void SweepBallSlantRow(const FastSweep& sw, const BallLine& m, const IndexRange& columns, int32_t iy) {
  const double* S = sw.start;
  const double* E = sw.end;
  const double y = iy * sw.pitch;
  bool contact = false;
  for (int32_t ix = columns.first; ix <= columns.last; ++ix) {
    const double x = ix * sw.pitch;
    const double t = ((x - S[0]) * m.dx + (y - S[1]) * m.dy) / m.lengthSq;
    const double s = std::fabs((S[0] - x) * m.dy - (S[1] - y) * m.dx) / m.length;
    const double d2 = (x - E[0]) * (x - E[0]) + (y - E[1]) * (y - E[1]);
    const BallSurface kind = m.dz < 0.0 ? ClassifyDescending(m, t, s, d2) : ClassifyRising(m, t, s, d2);
    if (kind == BALL_SKIP) continue;
    if (kind == BALL_OUTSIDE) {
      if (contact) break;
      continue;
    }
    contact = true;
    const double z = kind == BALL_END ? m.ce - std::sqrt(std::max(g_toolCornerRadiusSq - d2, 0.0))
                                      : m.cs + m.dz * t - m.k * std::sqrt(std::max(1.0 - s * s / m.rbSq, 0.0));
    const int64_t index = static_cast<int64_t>(iy) * sw.nx + ix;
    const float h = sw.heights[index];
    if (static_cast<float>(z) < h) CutFastNodeSimple(sw, ix, iy, index, h, static_cast<float>(z));
  }
}

// A sloped ball line in any other direction: the swept cylinder between the
// start and end balls and the end ball, sorted node by node, the rows on the
// pool's threads when one runs.
int32_t SweepBallSlantLine(const FastSweep& sw) {
  const double* S = sw.start;
  const double* E = sw.end;
  const double Rb = g_toolCutRadius;
  BallLine m{};
  m.dx = E[0] - S[0];
  m.dy = E[1] - S[1];
  m.dz = E[2] - S[2];
  m.lengthSq = m.dx * m.dx + m.dy * m.dy;
  m.length = std::sqrt(m.lengthSq);
  const double slopeLength = std::sqrt(m.dz * m.dz + m.lengthSq);
  m.tau = (std::fabs(m.dz) * Rb / slopeLength) / m.length;
  m.k = slopeLength * Rb / m.length;
  m.farT = (m.length + Rb) / m.length;
  m.cs = S[2] + g_toolCornerCentreZ;
  m.ce = E[2] + g_toolCornerCentreZ;
  m.rbSq = Rb * Rb;
  IndexRange columns, rows;
  if (!ComputeIndexRange(std::min(S[0], E[0]) - Rb, std::max(S[0], E[0]) + Rb, sw.pitch, sw.count[0], sw.last[0],
                         &columns) ||
      !ComputeIndexRange(std::min(S[1], E[1]) - Rb, std::max(S[1], E[1]) + Rb, sw.pitch, sw.count[1], sw.last[1],
                         &rows)) {
    return 0;
  }
  CutSweepRows(sw, rows, LineFootprint(sw, Rb),
               [&m, &columns](const FastSweep& rowSweep, int32_t iy) { SweepBallSlantRow(rowSweep, m, columns, iy); });
  return 0;
}

// ---- Arcs in the XY plane ----------------------------------------------------

constexpr double TWO_PI = 6.283185307179586;

// The fixed values of an XY arc sweep: the centre in the grid frame, the
// radius, the start direction, the sweep and the box's columns and X extent.
struct ArcSweep {
  double centre[2];
  double radius, radiusSq;
  double startDirection[2];
  double sweep;
  bool clockwise;
  IndexRange columns;
  double boxMinX, boxMaxX;
  // The sign tests' rays: the end ray (the start direction turned through
  // the sweep) and the bisector of the angle outside the sweep; turn is +1
  // counter-clockwise, -1 clockwise. signTests is false when the sweep lies
  // outside (0, 2 pi], where only the angle itself decides.
  double endRay[2], outsideBisector[2];
  double turn;
  bool signTests;
  // With a flat tip, the squared distance from the axis below which a node
  // lies under it (the envelope there is the tip's height); -1 without one.
  double flatTipRimSq;
  // Whether runs of nodes all under the flat tip may be cut as one masked
  // store: such nodes lie within the sweep radius and under the flutes, and
  // a cut changes nothing but the height, the pen and the line number.
  bool flatRuns;
};

// Where a node lies against the arc's angular range, seen from the centre:
// within it, or outside it nearer the start or nearer the end.
enum ArcSide { ARC_WITHIN, ARC_START_SIDE, ARC_END_SIDE };

// The side by the node's angle from the start direction in the direction of
// travel, through acos. A node on the centre is at the radius from every
// point of the circle: it lies within the sweep whatever the angles.
ArcSide ArcSideByAngle(const ArcSweep& arc, double dx, double dy, double d) {
  if (!(d > 0.0)) return ARC_WITHIN;
  const double cx = dx / d, cy = dy / d;
  const double c = std::clamp(cx * arc.startDirection[0] + cy * arc.startDirection[1], -1.0, 1.0);
  double angle = std::acos(c);
  const double q = cy * arc.startDirection[0] - cx * arc.startDirection[1];
  if ((arc.clockwise && q > 0.0) || (!arc.clockwise && q < 0.0)) angle = TWO_PI - angle;
  if (angle <= arc.sweep) return ARC_WITHIN;
  return angle - arc.sweep > TWO_PI - angle ? ARC_START_SIDE : ARC_END_SIDE;
}

// The sign tests decide only where the node's direction lies farther than
// this (a sine) from every ray they test: within it the rounding of acos
// (up to some 1e-8 rad where its argument nears +-1) could decide otherwise,
// and the angle decides.
constexpr double ARC_RAY_MARGIN = 1e-6;

// A node's side where the sign tests against the start ray, the end ray and
// the outside bisector do not decide it, and its angle must.
constexpr int64_t ARC_UNDECIDED = 3;

// The nodes of an arc's row scan worked out at once past a node that stands
// above the pre-reject height (one at a time on the reference path): more
// than a ball section's, since a scan's runs are few and long.
constexpr int32_t ARC_RUN = 32;

// The geometry of count nodes (count at most ARC_RUN) of a row scan from
// column ix in steps of step: the distance from the centre, from the circle
// and, squared, from the end point, whether the node lies within the sweep
// radius of the circle, and its side of the angular range by the sign tests
// (ARC_UNDECIDED on the reference paths, on the centre and near a ray). The
// nodes are worked out side by side in vector lanes; each lane rounds as a
// node-by-node evaluation would.
struct ArcNodes {
  double d[ARC_RUN], e[ARC_RUN], endSq[ARC_RUN];
  int64_t inside[ARC_RUN], side[ARC_RUN];  // of the width of the distances, for the vector lanes
};

// The x of the node k steps of step from column ix.
inline double ArcNodeX(double pitch, int32_t ix, int32_t step, int32_t k) { return (ix + k * step) * pitch; }

// A node's distance from the centre at offset (dx, dy), and its distance
// from the circle of radius r by that distance.
inline double ArcCentreDistance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
inline double ArcOffCircle(double d, double r) { return d > 0.0 ? std::fabs(d - r) : r; }

// Returns how many of the first nodes lie under the flat tip.
VORNAK_LANES int32_t ArcDistancesInto(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t ix, int32_t step,
                                      int32_t count, double* __restrict distance, double* __restrict offCircle,
                                      int64_t* __restrict inside) {
  const double pitch = sw.pitch, cx = arc.centre[0], r = arc.radius, rimSq = ZoneRimSq(sw.radiusSq);
  const double flatSq = arc.flatTipRimSq;
  int64_t firstOff = count;  // the first node off the flat tip
  for (int32_t i = 0; i < count; ++i) {
    const double dx = ArcNodeX(pitch, ix, step, i) - cx;
    const double d = ArcCentreDistance(dx, dy);
    const double e = ArcOffCircle(d, r);
    distance[i] = d;
    offCircle[i] = e;
    inside[i] = e * e < rimSq;
    firstOff = std::min(firstOff, e * e < flatSq ? int64_t{count} : int64_t{i});
  }
  return static_cast<int32_t>(firstOff);
}

VORNAK_LANES void ArcEndDistancesInto(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t ix, int32_t step,
                                      int32_t count, double* __restrict endDistanceSq) {
  const double pitch = sw.pitch, ex = sw.end[0], endDy = dy + arc.centre[1] - sw.end[1];
  for (int32_t i = 0; i < count; ++i) {
    const double x = ArcNodeX(pitch, ix, step, i);
    endDistanceSq[i] = (x - ex) * (x - ex) + endDy * endDy;
  }
}

VORNAK_LANES void ArcSidesInto(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t ix, int32_t step,
                               int32_t count, const double* __restrict distance, int64_t* __restrict sides) {
  const double pitch = sw.pitch, cx = arc.centre[0], turn = arc.turn;
  const double s0 = arc.startDirection[0], s1 = arc.startDirection[1];
  const double e0 = arc.endRay[0], e1 = arc.endRay[1], b0 = arc.outsideBisector[0], b1 = arc.outsideBisector[1];
  const bool overHalf = arc.sweep > TWO_PI / 2, signTests = arc.signTests && !g_fastSweepReferencePaths;
  for (int32_t i = 0; i < count; ++i) {
    const double dx = ArcNodeX(pitch, ix, step, i) - cx;
    const double d = distance[i];
    const double margin = ARC_RAY_MARGIN * d;
    const double afterStart = turn * (s0 * dy - s1 * dx), afterEnd = turn * (e0 * dy - e1 * dx);
    const double afterBisector = turn * (b0 * dy - b1 * dx);
    const bool nearRay = (std::fabs(afterStart) <= margin) | (std::fabs(afterEnd) <= margin);
    // Beyond a half-turn the range is all but the wedge from the end ray
    // round to the start ray; within one, the wedge from start to end.
    const bool within = (overHalf & !((afterEnd > 0.0) & (afterStart < 0.0))) |
                        (!overHalf & (afterStart > 0.0) & (afterEnd < 0.0));
    const bool nearBisector = !within & (std::fabs(afterBisector) <= margin);
    const bool decided = signTests & (d > 0.0) & !nearRay & !nearBisector;
    const int64_t outsideSide = afterBisector > 0.0 ? ARC_START_SIDE : ARC_END_SIDE;
    const int64_t side = within ? int64_t{ARC_WITHIN} : outsideSide;
    sides[i] = decided ? side : ARC_UNDECIDED;
  }
}

// The sign tests at one node direction (dx, dy) from the centre: the signs
// of its cross products with the start ray, the end ray and the outside
// bisector, and its side where it lies clear of the rays that decide it by
// twice the node's margin (ARC_UNDECIDED otherwise).
struct ArcRaySigns {
  bool afterStart, afterEnd, afterBisector;
  int64_t side;
};

ArcRaySigns ArcRaySignsAt(const ArcSweep& arc, double dx, double dy) {
  constexpr double CLEAR = 2.0 * ARC_RAY_MARGIN;
  const double marginSq = CLEAR * CLEAR * (dx * dx + dy * dy);
  const double afterStart = arc.turn * (arc.startDirection[0] * dy - arc.startDirection[1] * dx);
  const double afterEnd = arc.turn * (arc.endRay[0] * dy - arc.endRay[1] * dx);
  const double afterBisector = arc.turn * (arc.outsideBisector[0] * dy - arc.outsideBisector[1] * dx);
  ArcRaySigns signs{afterStart > 0.0, afterEnd > 0.0, afterBisector > 0.0, ARC_UNDECIDED};
  const bool overHalf = arc.sweep > TWO_PI / 2;
  const bool within = overHalf ? !(signs.afterEnd && !signs.afterStart) : signs.afterStart && !signs.afterEnd;
  if (!(afterStart * afterStart > marginSq) || !(afterEnd * afterEnd > marginSq)) return signs;
  if (within) {
    signs.side = ARC_WITHIN;
  } else if (afterBisector * afterBisector > marginSq) {
    signs.side = signs.afterBisector ? ARC_START_SIDE : ARC_END_SIDE;
  }
  return signs;
}

// The side that the sign tests give every node of the row from column from
// to column to, or ARC_UNDECIDED. Along a row each cross product is linear in
// x and the margin (a multiple of the distance from the centre) convex, so
// a cross product clear of twice the margin with one sign at both ends is
// clear of it, with that sign, at every node between: each node would be
// decided, and alike. Ends outside the range on one side lie on one side
// of the bisector.
int64_t ArcSpanSide(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t from, int32_t to) {
  if (!arc.signTests || g_fastSweepReferencePaths) return ARC_UNDECIDED;
  const ArcRaySigns a = ArcRaySignsAt(arc, from * sw.pitch - arc.centre[0], dy);
  const ArcRaySigns b = ArcRaySignsAt(arc, to * sw.pitch - arc.centre[0], dy);
  const bool sameRays = a.afterStart == b.afterStart && a.afterEnd == b.afterEnd;
  return a.side != ARC_UNDECIDED && a.side == b.side && sameRays ? a.side : ARC_UNDECIDED;
}

// The nodes' geometry where it is needed: their sides only when the span
// test did not decide them all alike (side), the distances from the end
// point only where a node may lie on the end side.
// Returns how many of the first nodes lie under the flat tip.
int32_t ArcRun(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t ix, int32_t step, int32_t count,
               int64_t side, ArcNodes* n) {
  const int32_t flat = ArcDistancesInto(sw, arc, dy, ix, step, count, n->d, n->e, n->inside);
  if (side == ARC_UNDECIDED) ArcSidesInto(sw, arc, dy, ix, step, count, n->d, n->side);
  if (side == ARC_UNDECIDED || side == ARC_END_SIDE) ArcEndDistancesInto(sw, arc, dy, ix, step, count, n->endSq);
  return flat;
}

// Nodes first..last of the grid (in memory order) standing above z lowered
// to it with the pen and line number of the call: the cut of a run under
// the flat tip. Only the cut nodes are written, and their attribute bytes
// and line numbers are stored without being read, so that a store to memory
// not yet in the cache never waits for it. Returns whether any node was cut.
bool CutAboveInto(const FastSweep& sw, int64_t first, int64_t last, float z) {
  bool cut = false;
  for (int64_t k = first; k <= last; ++k) {
    if (!(z < sw.heights[k])) continue;
    sw.heights[k] = z;
    sw.attributes[k] = sw.pen;
    if (sw.lineOut != nullptr) sw.lineOut[k] = sw.lineValue;
    cut = true;
  }
  return cut;
}

// A run of count nodes from column ix of row iy in steps of step, all within
// the sweep and under the flat tip, as the node-by-node scan cuts it: the
// nodes at or below the pre-reject height up to the first one above it are
// passed over; from that node on, each node above the tip is cut, and the
// pre-reject height becomes the tip's. Returns false, having changed
// nothing, where the node-by-node scan must decide (the stop cell in the run).
bool CutFlatRun(const FastSweep& sw, int32_t iy, int32_t ix, int32_t step, int32_t count, float flatTipZ,
                float* preReject, bool* contact) {
  const int64_t start = static_cast<int64_t>(iy) * sw.nx + ix;
  const int64_t far = start + static_cast<int64_t>(count - 1) * step;
  if (g_stopCell >= std::min(start, far) && g_stopCell <= std::max(start, far)) return false;
  int32_t i = 0;
  while (i < count && sw.heights[start + static_cast<int64_t>(i) * step] <= *preReject) ++i;
  if (i == count) return true;
  *contact = true;
  *preReject = flatTipZ;
  const int64_t from = start + static_cast<int64_t>(i) * step;
  if (CutAboveInto(sw, std::min(from, far), std::max(from, far), flatTipZ)) *sw.cutDone = 1;
  return true;
}

// The sign tests' rays of an arc whose start direction, sweep and sense are
// set.
void SetArcRays(ArcSweep* arc) {
  arc->turn = arc->clockwise ? -1.0 : 1.0;
  arc->signTests = arc->sweep > 0.0 && arc->sweep <= TWO_PI;
  const double* s = arc->startDirection;
  const double c = std::cos(arc->sweep), sn = arc->turn * std::sin(arc->sweep);
  arc->endRay[0] = s[0] * c - s[1] * sn;
  arc->endRay[1] = s[0] * sn + s[1] * c;
  const double ch = std::cos(arc->sweep / 2), sh = arc->turn * std::sin(arc->sweep / 2);
  arc->outsideBisector[0] = -(s[0] * ch - s[1] * sh);
  arc->outsideBisector[1] = -(s[0] * sh + s[1] * ch);
}

// One scan of a row from the arc's circle away from it, cells first..last in
// steps of step (-1 leftward, +1 rightward).
template <int32_t step>
void ScanArcRow(const FastSweep& sw, const ArcSweep& arc, int32_t iy, double dy, float rowPreReject, int32_t first,
                int32_t last) {
  float preReject = rowPreReject;
  bool contact = false;
  const double* E = sw.end;
  const float flatTipZ = static_cast<float>(E[2]);  // the envelope under a flat tip
  const NodeLine row = RowOf(sw, iy);
  const int32_t end = last + step;
  // Nodes on the start side are never cut and change nothing: a scan whose
  // nodes all lie there is done before any of them is read, one whose
  // remaining nodes all lie there is done, and a run of them before any
  // contact is passed over. When the sign tests decide the whole scan, or
  // the rest of it from its first node above the pre-reject height, alike,
  // its runs need no tests of their own.
  const int64_t rangeSide = ArcSpanSide(sw, arc, dy, first, last);
  if (rangeSide == ARC_START_SIDE) return;
  int32_t ix = SkipLowNodes(row, first, end, step, preReject);
  if (ix == end) return;
  const int64_t scanSide = rangeSide != ARC_UNDECIDED ? rangeSide : ArcSpanSide(sw, arc, dy, ix, last);
  if (scanSide == ARC_START_SIDE) return;
  ArcNodes n;
  for (; ix != end; ix = SkipLowNodes(row, ix, end, step, preReject)) {
    const int32_t count = g_fastSweepReferencePaths ? 1 : std::min(ARC_RUN, std::abs(end - ix));
    const int64_t spanSide =
        scanSide != ARC_UNDECIDED ? scanSide : ArcSpanSide(sw, arc, dy, ix, ix + (count - 1) * step);
    if (spanSide == ARC_START_SIDE) {
      if (ArcSpanSide(sw, arc, dy, ix, last) == ARC_START_SIDE) return;
      if (!contact) {
        ix += count * step;
        continue;
      }
    }
    const int32_t under = ArcRun(sw, arc, dy, ix, step, count, spanSide, &n);
    int32_t i = 0;
    if (spanSide == ARC_WITHIN && arc.flatRuns && under > 0 &&
        CutFlatRun(sw, iy, ix, step, under, flatTipZ, &preReject, &contact)) {
      i = under;
      ix += under * step;
    }
    int64_t index = static_cast<int64_t>(iy) * sw.nx + ix;
    for (; i < count; ++i, ix += step, index += step) {
      const float h = sw.heights[index];
      if (h <= preReject) continue;
      if (!n.inside[i]) {
        if (contact) return;
        continue;
      }
      const double e = n.e[i];
      const int64_t nodeSide = spanSide != ARC_UNDECIDED ? spanSide : n.side[i];
      const int64_t side = nodeSide != ARC_UNDECIDED
                               ? nodeSide
                               : static_cast<int64_t>(ArcSideByAngle(arc, ix * sw.pitch - arc.centre[0], dy, n.d[i]));
      if (side == ARC_WITHIN) {
        const float z = e * e < arc.flatTipRimSq ? flatTipZ : GetToolSurfaceZ(E[2], sw.cornerCentreZ, e, e * e);
        contact = true;
        preReject = z;
        if (z < h) CutFastNode(sw, ix, iy, index, h, z, e * e);
        continue;
      }
      if (side == ARC_START_SIDE) continue;  // the start cap
      // Out of the end cap but within R of the circle: skipped, never the end
      // of the scan, since a row that passes the start side first can still
      // reach the end cap farther on. Only e > R (which grows along every
      // scan) ends it.
      const double endSq = n.endSq[i], x = ix * sw.pitch;
      if (!InsideZone(endSq, sw.radiusSq)) continue;
      const float z = GetToolSurfaceZFromR2(E[2], sw.cornerCentreZ, endSq);
      contact = true;
      if (step < 0 ? x < E[0] : x > E[0]) preReject = z;
      if (z < h) CutFastNode(sw, ix, iy, index, h, z, endSq);
    }
  }
}

// The last column of a row scan toward the centre from first to last (in
// steps of step) whose node lies within the sweep radius of the circle,
// first - step when none does, walked from guess. Toward the centre a node
// lies farther from the circle than the one before, so the scan's nodes
// within the sweep radius come first, and those past them, in the ring's
// hole, can be neither cut nor end the scan otherwise than it ends there.
int32_t ArcRingEnd(const FastSweep& sw, const ArcSweep& arc, double dy, int32_t first, int32_t last, int32_t step,
                   int32_t guess) {
  const double rimSq = ZoneRimSq(sw.radiusSq);
  auto inside = [&](int32_t k) {
    const double e = ArcOffCircle(ArcCentreDistance(k * sw.pitch - arc.centre[0], dy), arc.radius);
    return e * e < rimSq;
  };
  const int32_t low = std::min(first - step, last), high = std::max(first - step, last);
  int32_t k = std::clamp(guess, low, high);
  while (k != last && inside(k + step)) k += step;
  while (k != first - step && !inside(k)) k -= step;
  return k;
}

// The ring of nodes within R of the arc's circle inside its angular range,
// with the end cap; the start cap is left uncut. Each row is scanned outward
// and inward from where the circle crosses it, on each side of the centre.
int32_t SweepArcXY(const FastSweep& sw) {
  ArcSweep arc{};
  double centre[3];
  ProgramToGrid(g_moveArcCentre, centre);
  arc.centre[0] = centre[0];
  arc.centre[1] = centre[1];
  arc.radius = g_nc.arcStartRadius;
  arc.radiusSq = arc.radius * arc.radius;
  arc.startDirection[0] = g_nc.arcStartDirection[0];
  arc.startDirection[1] = g_nc.arcStartDirection[1];
  arc.sweep = g_nc.arcSweep;
  arc.clockwise = g_nc.motionMode == 2;
  SetArcRays(&arc);
  arc.flatTipRimSq = g_toolTipSlope == 0.0 ? ZoneRimSq(g_toolTipRadiusSq) : -1.0;
  arc.flatRuns = arc.flatTipRimSq > 0.0 && arc.flatTipRimSq <= ZoneRimSq(sw.radiusSq) &&
                 arc.flatTipRimSq <= sw.cutRimSq && !sw.markedCut && !g_fastSweepReferencePaths;
  const double R = sw.radius;
  // The full circle's box stands when the arc's box cannot be formed.
  double boxMin[2] = {g_moveArcCentre[0] - arc.radius - R, g_moveArcCentre[1] - arc.radius - R};
  double boxMax[2] = {g_moveArcCentre[0] + arc.radius + R, g_moveArcCentre[1] + arc.radius + R};
  ComputeArcBoundingBoxXY(g_nc.motionMode, g_nc.prevMachinePos, g_nc.machinePos, g_moveArcCentre, arc.radius,
                          arc.sweep, R, boxMin, boxMax);
  arc.boxMinX = ProgramToGridX(boxMin[0]);
  arc.boxMaxX = ProgramToGridX(boxMax[0]);
  IndexRange rows;
  if (!ComputeIndexRange(arc.boxMinX, arc.boxMaxX, sw.pitch, sw.count[0], sw.last[0], &arc.columns)) return 0;
  if (!ComputeIndexRange(ProgramToGridY(boxMin[1]), ProgramToGridY(boxMax[1]), sw.pitch, sw.count[1], sw.last[1],
                         &rows)) {
    return 0;
  }
  const IndexRange& cols = arc.columns;
  const double qx = arc.centre[0], p = sw.pitch;
  const bool left = std::max(arc.boxMinX, 0.0) <= qx;
  const bool right = !left || qx <= std::min(arc.boxMaxX, sw.last[0] * p);
  const int32_t leftLast = left && right ? TruncIndex(qx / p) : cols.last;
  const int32_t rightFirst = left && right ? std::min(leftLast + 1, cols.last) : cols.first;
  const double outer = arc.radius + R, hole = arc.radius - R;
  for (int32_t iy = rows.first; iy <= rows.last; ++iy) {
    const double dy = iy * p - arc.centre[1];
    const double dySq = dy * dy;
    const double e0 = std::fabs(dy) - arc.radius;
    if (e0 > R) continue;
    const float rowPreReject = e0 <= 0.0 ? static_cast<float>(sw.end[2])
                                         : GetToolSurfaceZ(sw.end[2], sw.cornerCentreZ, e0, e0 * e0);
    const double ho = std::sqrt(std::max(outer * outer - dySq, 0.0));
    const double hm = dySq <= arc.radiusSq ? std::sqrt(arc.radiusSq - dySq) : 0.0;
    bool scanLeft = left, scanRight = right;
    const bool inHole = hole > 0.0 && dySq < hole * hole;
    const double hi = inHole ? std::sqrt(hole * hole - dySq) : 0.0;
    if (inHole) {
      scanLeft = scanLeft && arc.boxMinX <= qx - hi;
      scanRight = scanRight && arc.boxMaxX >= qx + hi;
    }
    const bool clipToRing = inHole && !g_fastSweepReferencePaths;  // the reference scans run to the centre
    if (scanLeft) {
      const int32_t crossing = TruncIndex((qx - hm) / p);
      const int32_t edge = CeilIndex((qx - ho) / p);
      if (cols.first <= crossing && edge <= leftLast) {
        ScanArcRow<-1>(sw, arc, iy, dy, rowPreReject, std::min(crossing, leftLast), std::max(edge, cols.first));
      }
      const int32_t inwardFirst = std::max(crossing + 1, cols.first);
      if (hm > 0.0 && inwardFirst <= leftLast) {
        const int32_t inwardLast =
            clipToRing ? ArcRingEnd(sw, arc, dy, inwardFirst, leftLast, 1, TruncIndex((qx - hi) / p)) : leftLast;
        if (inwardLast >= inwardFirst) ScanArcRow<1>(sw, arc, iy, dy, rowPreReject, inwardFirst, inwardLast);
      }
    }
    if (scanRight) {
      const int32_t crossing = CeilIndex((qx + hm) / p);
      const int32_t edge = TruncIndex((qx + ho) / p);
      if (crossing <= cols.last && cols.first <= edge) {
        ScanArcRow<1>(sw, arc, iy, dy, rowPreReject, std::max(crossing, cols.first), std::min(edge, cols.last));
      }
      const int32_t inwardFirst = std::min(crossing - 1, cols.last);
      if (hm > 0.0 && inwardFirst >= rightFirst) {
        const int32_t inwardLast =
            clipToRing ? ArcRingEnd(sw, arc, dy, inwardFirst, rightFirst, -1, CeilIndex((qx + hi) / p)) : rightFirst;
        if (inwardLast <= inwardFirst) ScanArcRow<-1>(sw, arc, iy, dy, rowPreReject, inwardFirst, inwardLast);
      }
    }
  }
  return 0;
}

// ---- Arcs in the ZX and YZ planes with a ball ----------------------------------

// The fixed values of a ball arc in a vertical plane: u the horizontal axis
// of the plane, v the grid axis across it, the endpoints at the low and high
// u end of the arc with their ball centre heights and breakpoints.
struct BallArc {
  int32_t u, v;
  double orientation;  // +1 above the centre, -1 below it
  double uMin, uMax, z1, z2;
  double centreU, centreZ;  // the centre in the grid frame, centre height + corner offset
  double radius;
};

// +1 when the arc lies above its centre, -1 below it, 0 when it passes an
// extreme point of its circle along u.
double ArcOrientation(int32_t u, const double boxMin[3], const double boxMax[3]) {
  const double su = g_nc.prevMachinePos[u], eu = g_nc.machinePos[u];
  const bool startAtMin = boxMin[u] == su && boxMax[u] == eu;
  const bool endAtMin = boxMin[u] == eu && boxMax[u] == su;
  if (!startAtMin && !endAtMin) return 0.0;
  const bool counterClockwise = g_nc.motionMode == 3;
  const bool g18 = g_nc.planeNormalAxis == 1;
  const bool above = (startAtMin == counterClockwise) == g18;
  return above ? 1.0 : -1.0;
}

// Where the ball's contact point leaves the end ball at endpoint P (program
// coordinates) whose grid u is pu, for a section radius w.
double ComputeBreakpoint(const double P[3], double pu, int32_t u, double orientation, double w) {
  const double* Q = g_moveArcCentre;
  if (P[u] == Q[u]) return pu;
  const double slope = (P[2] - Q[2]) / (P[u] - Q[u]);
  const double shift = orientation * w / std::sqrt(slope * slope + 1.0);
  return P[u] > Q[u] ? pu - shift : pu + shift;
}

double BallArcZ(const BallArc& arc, double u, double w, double b1, double b2) {
  const double wSq = w * w;
  if (u < b1) return arc.z1 - std::sqrt(std::max(wSq - (u - arc.uMin) * (u - arc.uMin), 0.0));
  if (u < b2) {
    const double offset = arc.radius - arc.orientation * w;
    const double rise = std::sqrt(std::max(offset * offset - (u - arc.centreU) * (u - arc.centreU), 0.0));
    return arc.centreZ + arc.orientation * rise;
  }
  return arc.z2 - std::sqrt(std::max(wSq - (u - arc.uMax) * (u - arc.uMax), 0.0));
}

// Whether u lies beyond the arc's u range and on or beyond the rim of the end
// ball there, in the line dvSq (squared) from the arc's plane.
bool BeyondEndBalls(const BallArc& arc, double u, double dvSq) {
  const double du = u < arc.uMin ? arc.uMin - u : u > arc.uMax ? u - arc.uMax : 0.0;
  return !InsideZone(du * du + dvSq, g_toolCutRadiusSq);
}

// One line of nodes across the arc's plane at distance dv from it.
void SweepBallArcLine(const FastSweep& sw, const BallArc& arc, int32_t line, const IndexRange& range, double dv) {
  const double w = std::sqrt(std::max(g_toolCutRadiusSq - dv * dv, 0.0));
  const bool endAtMin = sw.end[arc.u] <= sw.start[arc.u];
  const double* lowP = endAtMin ? g_nc.machinePos : g_nc.prevMachinePos;
  const double* highP = endAtMin ? g_nc.prevMachinePos : g_nc.machinePos;
  const double b1 = ComputeBreakpoint(lowP, arc.uMin, arc.u, arc.orientation, w);
  const double b2 = ComputeBreakpoint(highP, arc.uMax, arc.u, arc.orientation, w);
  bool contact = false;
  for (int32_t k = range.first; k <= range.last; ++k) {
    const double u = k * sw.pitch;
    if (BeyondEndBalls(arc, u, dv * dv)) {
      if (contact) break;
      continue;
    }
    contact = true;
    const int32_t ix = arc.u == 0 ? k : line, iy = arc.u == 0 ? line : k;
    const int64_t index = static_cast<int64_t>(iy) * sw.nx + ix;
    const float h = sw.heights[index];
    const float z = static_cast<float>(BallArcZ(arc, u, w, b1, b2));
    if (z < h) CutFastNodeSimple(sw, ix, iy, index, h, z);
  }
}

// A ball arc in the ZX (G18) or YZ (G19) plane that lies wholly above or
// below its centre; -1, with nothing cut, for any other arc within reach.
int32_t SweepBallArc(const FastSweep& sw) {
  BallArc arc{};
  arc.u = g_nc.planeNormalAxis == 1 ? 0 : 1;
  arc.v = 1 - arc.u;
  arc.radius = g_nc.arcStartRadius;
  double boxMin[3], boxMax[3];
  ComputeArcBoundingBox(g_nc.planeAxis1, g_nc.planeAxis2, g_nc.planeNormalAxis, g_nc.motionMode,
                        g_nc.prevMachinePos, g_nc.machinePos, g_moveArcCentre, arc.radius, g_nc.arcSweep, boxMin,
                        boxMax);
  arc.orientation = ArcOrientation(arc.u, boxMin, boxMax);
  // Inside the ball the inner offset of the path folds over: stepped instead.
  if (arc.orientation > 0.0 && g_toolCutRadius >= arc.radius) arc.orientation = 0.0;
  double gridMin[3], gridMax[3], centre[3];
  ProgramToGrid(boxMin, gridMin);
  ProgramToGrid(boxMax, gridMax);
  ProgramToGrid(g_moveArcCentre, centre);
  const double top = g_workGridMax[2], Rb = g_toolCutRadius;
  if (gridMin[2] > top && gridMax[2] > top) return 0;
  IndexRange ranges[2];
  for (int32_t a = 0; a < 2; ++a) {
    if (!ComputeIndexRange(gridMin[a] - Rb, gridMax[a] + Rb, sw.pitch, sw.count[a], sw.last[a], &ranges[a])) {
      return 0;
    }
  }
  arc.uMin = gridMin[arc.u];
  arc.uMax = gridMax[arc.u];
  const bool endAtMin = sw.end[arc.u] <= sw.start[arc.u];
  arc.z1 = (endAtMin ? sw.end[2] : sw.start[2]) + g_toolCornerCentreZ;
  arc.z2 = (endAtMin ? sw.start[2] : sw.end[2]) + g_toolCornerCentreZ;
  arc.centreU = centre[arc.u];
  arc.centreZ = centre[2] + g_toolCornerCentreZ;
  for (int32_t line = ranges[arc.v].first; line <= ranges[arc.v].last; ++line) {
    const double dv = std::fabs(line * sw.pitch - sw.start[arc.v]);
    if (!InsideZone(dv * dv, g_toolCutRadiusSq)) continue;
    if (arc.orientation == 0.0) return -1;
    SweepBallArcLine(sw, arc, line, ranges[arc.u], dv);
  }
  return 0;
}

// An arc given with a negative start radius is turned into the same arc with
// positive radii.
void CorrectArcSign() {
  if (g_nc.arcStartRadius >= 0.0) return;
  g_nc.arcStartRadius = -g_nc.arcStartRadius;
  g_nc.arcEndRadius = -g_nc.arcEndRadius;
  for (int32_t a = 0; a < 3; ++a) {
    g_nc.arcStartDirection[a] = -g_nc.arcStartDirection[a];
    g_nc.arcEndDirection[a] = -g_nc.arcEndDirection[a];
  }
}

// Lines and XY arcs: the frame's sweep radius, then the form by direction.
int32_t SweepLevelOrSloped(FastSweep& sw, bool arc, bool level) {
  sw.cornerCentreZ = sw.start[2] + g_toolCornerCentreZ;
  sw.radius = level ? ComputeSweepRadius(sw.start[2]) : g_toolCutRadius;
  sw.radiusSq = sw.radius * sw.radius;
  const double top = g_workGridMax[2];
  if (sw.start[2] > top && sw.end[2] > top) return 0;
  if (arc) return SweepArcXY(sw);
  if (!level) {
    if (sw.start[1] == sw.end[1]) return SweepBallAxisLine(sw, 0);
    if (sw.start[0] == sw.end[0]) return SweepBallAxisLine(sw, 1);
    return SweepBallSlantLine(sw);
  }
  if (sw.start[0] == sw.end[0]) return SweepAxisLine(sw, 1);
  if (sw.start[1] == sw.end[1]) return SweepAxisLine(sw, 0);
  return SweepSlantLine(sw);
}

}  // namespace

int32_t CutAlongMoveFast(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                         int32_t lastIx, int32_t lastIy, double pitch, int32_t runMode) {
  const bool arc = g_nc.motionMode >= 2;
  if (arc) CorrectArcSign();
  if (g_currentToolKind == TOOL_KIND_RADIUS || g_currentToolKind == TOOL_KIND_KEGAKI) return -1;
  FastSweep sw{heights, attributes, lineNumbers, {nx, ny}, {lastIx, lastIy}, nx, pitch, 1.0 / pitch, runMode,
               {}, {}, 0.0, 0.0, 0.0, !arc, g_penCode, g_keepLineNumberLayer ? lineNumbers : nullptr,
               g_nc.cornerSubMove ? -g_nc.ncExecLineNumber : g_nc.ncExecLineNumber,
               runMode == 2 || (g_checkRadiusOffsetPenki && g_nc.radiusOffsetInterference) ||
                   (!arc && g_currentMoveRapid),
               ZoneRimSq(g_toolCutRadiusSq), &g_cutDone};
  ProgramToGrid(g_nc.prevMachinePos, sw.start);
  ProgramToGrid(g_nc.machinePos, sw.end);
  const bool level = sw.start[2] == sw.end[2];
  const bool planeXY = g_nc.planeNormalAxis == 2;
  const bool ball = g_currentToolKind == TOOL_KIND_BALL;
  if ((arc && planeXY && !level) || (!ball && (!level || (arc && !planeXY)))) return -1;
  ResetFastResults(runMode);
  int32_t result = 0;
  if (arc && !planeXY) {
    result = SweepBallArc(sw);
  } else {
    result = SweepLevelOrSloped(sw, arc, level);
  }
  if (g_cutDone) g_workState = 2;
  return result;
}
