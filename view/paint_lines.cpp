#include "view/paint_lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/threads.h"
#include "view/polygon_batches.h"
#include "view/quad_culling.h"
#include "view/quad_traversal.h"
#include "view/shade_lines.h"
#include "view/shading.h"
#include "view/view_state.h"
#include "work/work_grid.h"

using platform::Point;

namespace {

// One line of the traversal: the quads of one outer index (a quad row when
// rows form the outer loop, else a quad column), inner indices lo .. hi,
// drawn from lo up (dir 1) or from hi down (dir -1). The quads of the
// common size form one run; a partial last quad (inner index hi), of
// another size, a run of its own.
struct QuadLine {
  int32_t lo, hi, dir;
  QuadRun common, partial;
  int32_t commonDx, commonDy, partialDx, partialDy;  // the runs' quads in cells
};

QuadLine MakeQuadLine(const VisibleQuadRange& r, bool columnsOuter, int32_t outer) {
  const ViewState& v = g_view;
  const QuadVisit q = MakeQuadVisit(outer, outer);
  const int64_t nx = g_workNx, step = g_displayStep;
  QuadLine line;
  const int32_t from = columnsOuter ? r.j0 : r.i0, to = columnsOuter ? r.j1 : r.i1;
  line.lo = std::min(from, to);
  line.hi = std::max(from, to);
  line.dir = columnsOuter ? r.dirY : r.dirX;
  const int32_t lastInner = columnsOuter ? v.lastQuadRow : v.lastQuadColumn;
  const int32_t lastPartial = columnsOuter ? v.lastPartialStepY : v.lastPartialStepX;
  const bool partialLast = line.hi == lastInner && lastPartial != step;
  // Inner quad k has its first node at base + k * stride.
  const int64_t base = columnsOuter ? q.ix : q.iy * nx;
  QuadRun run;
  run.stride = columnsOuter ? step * nx : step;
  run.right = columnsOuter ? q.dx : step;
  run.down = columnsOuter ? step * nx : q.dy * nx;
  run.first = base + line.lo * run.stride;
  run.count = line.hi - partialLast - line.lo + 1;
  line.common = run;
  run.first = base + line.hi * run.stride;
  run.count = partialLast;
  if (columnsOuter) {
    run.down = lastPartial * nx;
  } else {
    run.right = lastPartial;
  }
  line.partial = run;
  line.commonDx = columnsOuter ? q.dx : g_displayStep;
  line.commonDy = columnsOuter ? g_displayStep : q.dy;
  line.partialDx = columnsOuter ? q.dx : lastPartial;
  line.partialDy = columnsOuter ? lastPartial : q.dy;
  return line;
}

// The quads of one line that survive the culling, in the order of their
// inner index: their first nodes, corner heights, whether they take their
// shades as colours, and their shadings. Kept from line to line and render
// to render.
struct LineQuads {
  int32_t count = 0;
  int32_t partialAt = 0;  // the first kept quad of the partial run
  std::vector<uint8_t> skip, plain;
  std::vector<int32_t> kept;  // the kept quads' places in their run
  std::vector<int64_t> nodes;
  std::vector<float> h00, h10, h01, h11;
  std::vector<TriangleShade> first, second;

  void Reserve(size_t size) {
    if (nodes.size() >= size) return;
    for (auto* heights : {&h00, &h10, &h01, &h11}) heights->resize(size);
    skip.resize(size), plain.resize(size), kept.resize(size), nodes.resize(size);
    first.resize(size), second.resize(size);
  }
  // Culls the run and appends its kept quads.
  void Keep(const QuadRun& run, bool wholeInside) {
    const int32_t begin = count;
    count += KeepDrawnQuads(run, wholeInside, g_viewRect, skip.data(), &kept[begin]);
    const int64_t r = run.right, d = run.down, rd = run.right + run.down;
    for (int32_t m = begin; m < count; ++m) {
      const int64_t n00 = run.first + kept[m] * run.stride;
      const float* h = g_workHeights + n00;
      const uint8_t* a = g_workAttributes + n00;
      nodes[m] = n00;
      h00[m] = h[0], h10[m] = h[r], h01[m] = h[d], h11[m] = h[rd];
      plain[m] = QuadTakesItsShades(a[0] | a[r] | a[d] | a[rd], QuadIsFlat(h[0], h[r], h[d], h[rd]));
    }
  }
  // Shadings of the quads begin .. end - 1, all of the size dx by dy.
  void Shade(int32_t begin, int32_t end, int32_t dx, int32_t dy) {
    ShadeQuadLine(&h00[begin], &h10[begin], &h01[begin], &h11[begin], end - begin, dx, dy,
                  &first[begin], &second[begin]);
  }
};

// The quads' polygons in draw order, gathered into batches of one colour.
struct QuadPainter {
  PolygonBatches& batches;
  bool secondFirst;        // split quads: triangle 2 first
  bool shadesMayBeColors;  // ShadesMayBeColors() for the whole render

  // Draws a quad that is not culled, with the shadings of its triangles.
  void Draw(int64_t n00, const QuadRun& run, const TriangleShade shades[2], bool plain) {
    int32_t colors[2] = {0, 0};
    float facing1 = 0.0f, facing2 = 0.0f;
    if (shadesMayBeColors && plain) {
      ShadesAsColors(shades, colors, &facing1, &facing2);
    } else {
      QuadColorIndicesFromShades(QuadNodesAt(n00, run.right, run.down), shades, colors, &facing1, &facing2);
    }
    Point c[4];
    QuadCornersAt(n00, run.right, run.down, c);
    if (facing1 > 0.0f && facing2 > 0.0f && colors[0] == colors[1]) {
      if ((!batches.Empty() && batches.Color() != colors[0]) || batches.Full()) batches.Close();
      batches.Append(c[0], c[1], c[3], c[2], 4, colors[0]);
      return;
    }
    // Triangle 1 is c00, c10, c01 and triangle 2 c11, c01, c10: each an
    // apex and the diagonal they share, the second running it the other way.
    const int32_t firstColor = secondFirst ? colors[1] : colors[0];
    const int32_t secondColor = secondFirst ? colors[0] : colors[1];
    const float firstFacing = secondFirst ? facing2 : facing1;
    const float secondFacing = secondFirst ? facing1 : facing2;
    const Point firstApex = secondFirst ? c[3] : c[0], secondApex = secondFirst ? c[0] : c[3];
    const Point diagonalFrom = secondFirst ? c[2] : c[1], diagonalTo = secondFirst ? c[1] : c[2];
    if ((!batches.Empty() && (batches.Color() != firstColor || firstFacing <= 0.0f)) || batches.Full())
      batches.Close();
    if (firstFacing > 0.0f) {
      batches.Append(firstApex, diagonalFrom, diagonalTo, diagonalTo, 3, firstColor);
      batches.Close();
    }
    if (secondFacing > 0.0f) batches.Append(secondApex, diagonalTo, diagonalFrom, diagonalFrom, 3, secondColor);
  }
};

// Culls and shades the quads of one line, the shading of all quads of a
// size at once.
void PrepareLine(const QuadLine& line, bool wholeInside, LineQuads& quads) {
  quads.count = 0;
  quads.Keep(line.common, wholeInside);
  quads.partialAt = quads.count;
  quads.Keep(line.partial, wholeInside);
  quads.Shade(0, quads.partialAt, line.commonDx, line.commonDy);
  quads.Shade(quads.partialAt, quads.count, line.partialDx, line.partialDy);
}

// Draws the prepared quads of the line in draw order.
void DrawLine(QuadPainter& painter, const QuadLine& line, const LineQuads& quads) {
  const int32_t total = quads.count;
  painter.batches.Reserve(total);
  for (int32_t m = 0; m < total; ++m) {
    const int32_t at = line.dir > 0 ? m : total - 1 - m;
    const TriangleShade shades[2] = {quads.first[at], quads.second[at]};
    painter.Draw(quads.nodes[at], at < quads.partialAt ? line.common : line.partial, shades, quads.plain[at] != 0);
  }
}

// The lines of the visible range in draw order.
struct LineWalk {
  VisibleQuadRange range;
  bool columnsOuter = false;
  int32_t first = 0, dir = 1, count = 0;
  int64_t quads = 0;  // in all lines
  QuadLine Line(int32_t k) const { return MakeQuadLine(range, columnsOuter, first + k * dir); }
};

LineWalk WalkOfVisibleQuads() {
  LineWalk walk;
  walk.range = VisibleQuads(false);
  const VisibleQuadRange& r = walk.range;
  if (r.empty) return walk;
  walk.columnsOuter = ColumnsOuter(g_view.octant);
  walk.first = walk.columnsOuter ? r.i0 : r.j0;
  walk.dir = walk.columnsOuter ? r.dirX : r.dirY;
  const int32_t columns = std::abs(r.i1 - r.i0) + 1, rows = std::abs(r.j1 - r.j0) + 1;
  walk.count = walk.columnsOuter ? columns : rows;
  walk.quads = int64_t{columns} * rows;
  return walk;
}

// Puts the polygons of the walk's prepared lines on pages, one page a line.
struct PagePainter {
  const LineWalk& walk;
  PolygonBatches batches;
  QuadPainter painter{batches, g_view.octant <= 4, ShadesMayBeColors()};

  PagePainter(const LineWalk& w, FillPage* firstPage) : walk(w), batches(firstPage) {}
  // Line k on the page written, which it leaves for next (null after the
  // last line, whose open batch is closed).
  void Draw(int32_t k, const LineQuads& quads, FillPage* next) {
    DrawLine(painter, walk.Line(k), quads);
    if (next != nullptr) {
      batches.TurnPage(next);
    } else {
      batches.Close();
    }
  }
};

// Renders of many quads run in three stages, each on a thread of its own,
// in order: the lines are prepared on one worker, their polygons batched
// on pages on another, and the pages drawn by the calling thread.
constexpr int64_t kQuadsForWorkers = int64_t{1} << 16;
constexpr int32_t kLines = 16, kPages = 32;

// Scratch of the renders, kept from render to render: the prepared lines
// and the pages, each with the word telling whose turn it is.
struct PagePipeline {
  LineQuads lines[kLines];
  platform::StateWord prepared[kLines];  // 1 while the line waits for the batching
  FillPage pages[kPages];
  platform::StateWord filled[kPages];    // 1 while the page waits for the canvas
};
PagePipeline g_pipeline;

void PrepareLines(const LineWalk& walk, bool wholeInside) {
  PagePipeline& p = g_pipeline;
  for (int32_t k = 0; k < walk.count; ++k) {
    platform::WaitWhileState(p.prepared[k % kLines], 1);
    PrepareLine(walk.Line(k), wholeInside, p.lines[k % kLines]);
    platform::StoreState(p.prepared[k % kLines], 1);
  }
}

// The prepared lines' polygons on pages in order; publish(k) hands page k
// on.
template <typename Publish>
void BatchPreparedLines(const LineWalk& walk, Publish&& publish) {
  PagePipeline& p = g_pipeline;
  PagePainter painter(walk, &p.pages[0]);
  for (int32_t k = 0; k < walk.count; ++k) {
    FillPage* next = nullptr;
    if (k + 1 < walk.count) {
      platform::WaitWhileState(p.filled[(k + 1) % kPages], 1);
      next = &p.pages[(k + 1) % kPages];
    }
    platform::WaitWhileState(p.prepared[k % kLines], 0);
    painter.Draw(k, p.lines[k % kLines], next);
    platform::StoreState(p.prepared[k % kLines], 0);
    publish(k);
  }
}

// False, with nothing drawn, when the workers cannot both start. They are
// started held and let go only together.
bool PaintOnWorkers(platform::DeviceContext* dc, const LineWalk& walk, bool wholeInside) {
  PagePipeline& p = g_pipeline;
  platform::WorkerThread preparing, batching;
  const auto prepare = [&](const platform::StopFlag& stop) {
    if (!platform::StopRaised(stop)) PrepareLines(walk, wholeInside);
    return 0;
  };
  const auto batch = [&](const platform::StopFlag& stop) {
    if (!platform::StopRaised(stop))
      BatchPreparedLines(walk, [&](int32_t k) { platform::StoreState(p.filled[k % kPages], 1); });
    return 0;
  };
  const auto start = [](platform::WorkerThread& worker, platform::ThreadEntry entry) {
    return platform::StartWorker(worker, std::move(entry), platform::ThreadStart::Held) == platform::ThreadStatus::Ok;
  };
  if (!start(preparing, prepare)) return false;
  if (!start(batching, batch)) {
    platform::RequestWorkerStop(preparing);
    platform::JoinWorker(preparing);
    return false;
  }
  platform::ReleaseWorker(preparing);
  platform::ReleaseWorker(batching);
  for (int32_t k = 0; k < walk.count; ++k) {
    platform::WaitWhileState(p.filled[k % kPages], 0);
    DrawFillPage(dc, p.pages[k % kPages]);
    platform::StoreState(p.filled[k % kPages], 0);
  }
  platform::JoinWorker(batching);
  platform::JoinWorker(preparing);
  return true;
}

void PaintOnThisThread(platform::DeviceContext* dc, const LineWalk& walk, bool wholeInside) {
  LineQuads& quads = g_pipeline.lines[0];
  FillPage* pages = g_pipeline.pages;
  PagePainter painter(walk, &pages[0]);
  for (int32_t k = 0; k < walk.count; ++k) {
    PrepareLine(walk.Line(k), wholeInside, quads);
    painter.Draw(k, quads, k + 1 < walk.count ? &pages[(k + 1) % 2] : nullptr);
    DrawFillPage(dc, pages[k % 2]);
  }
}

}  // namespace

void PaintVisibleQuads(platform::DeviceContext* dc, bool wholeInside) {
  const size_t longest = static_cast<size_t>(std::max(g_view.displayedColumns, g_view.displayedRows));
  for (LineQuads& line : g_pipeline.lines) line.Reserve(longest);
  const LineWalk walk = WalkOfVisibleQuads();
  if (walk.quads >= kQuadsForWorkers && PaintOnWorkers(dc, walk, wholeInside)) return;
  PaintOnThisThread(dc, walk, wholeInside);
}
