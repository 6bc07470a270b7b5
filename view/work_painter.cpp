#include "view/work_painter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/palette.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/run_state.h"
#include "view/flat_block.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/quad_traversal.h"
#include "view/shade_lines.h"
#include "view/shading.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_mesh_render.h"
#include "work/difference.h"
#include "work/work_grid.h"

using platform::Point;

platform::PaintInfo g_paintStruct;
int32_t g_fullRepaint = 0;
int32_t g_redrawOverlays = 0;
int32_t g_infoPanelRedraw = 0;
int32_t g_panPending = 0;
int32_t g_zoomOutPending = 0;
int32_t g_firstPaintDone = 0;
int32_t g_backBufferFlatBlock = 0;
int32_t g_renderedDisplayStep = 1;
int32_t g_renderedMeshMode = 0;
int32_t g_polyCounts[101];

platform::DeviceContext* AcquireViewDC(platform::WindowHandle window) {
  platform::DeviceContext* dc = platform::GetWindowDC(window);
  g_paintStruct.dc = dc;
  if (dc == nullptr) return nullptr;
  platform::SetBackgroundColor(dc, g_backgroundColor);
  platform::SetBackgroundMode(dc, platform::BackgroundMode::Opaque);
  platform::SetFillMode(dc, platform::FillMode::Alternate);
  if (g_infoFont != nullptr) platform::SelectFont(dc, g_infoFont);
  platform::SelectPen(dc, g_nullPen != nullptr ? g_nullPen : platform::StockPen(platform::StockPenKind::Null));
  return dc;
}

void ReleaseViewDC(platform::WindowHandle window) {
  if (g_paintStruct.dc != nullptr) platform::ReleaseWindowDC(window, g_paintStruct.dc);
  g_paintStruct.dc = nullptr;
}

void DrawSideWall(platform::DeviceContext* dc, const Point* outline, int32_t count, float nx,
                  float ny) {
  const float normal[3] = {nx, ny, 0.0f};
  int32_t shade;
  ShadeLevelFromNormal(normal, &shade);
  platform::SelectBrush(dc, g_shadeBrushes[shade]);
  platform::Polygon(dc, outline, count);
}

namespace {

// Doubled signed area of a triangle or a quadrilateral, its orientation on
// the screen: the cross product of its diagonals (for a triangle, of two
// sides).
int64_t SignedArea(const Point* p, int32_t count) {
  const Point& a = p[0];
  const Point& b = p[1];
  const Point& c = p[2];
  const Point& d = count == 4 ? p[3] : p[0];
  return (int64_t{c.x} - a.x) * (int64_t{d.y} - b.y) - (int64_t{c.y} - a.y) * (int64_t{d.x} - b.x);
}

// The polygons of one colour gathered for one fill call.
struct PolygonBatch {
  int32_t polygons = 0;
  int32_t points = 0;
  int32_t color = 0;
  int32_t orientation = 0;  // sign shared by every polygon so far (0: none yet)
  bool mixed = false;       // polygons of both orientations
};

void AppendPolygon(PolygonBatch& batch, const Point* corners, int32_t count, int32_t color) {
  // Four points are copied for a triangle too (its last corner twice), so
  // that the copy does not branch; the point buffer holds 3 beyond a batch.
  Point* out = g_polyPoints + batch.points;
  out[0] = corners[0], out[1] = corners[1], out[2] = corners[2], out[3] = corners[count - 1];
  // Without branches: the orientations of tiny polygons vary at random.
  const int64_t area = SignedArea(out, count);
  const int32_t sign = (area > 0) - (area < 0);
  batch.mixed |= (sign != 0) & (batch.orientation != 0) & (batch.orientation != sign);
  batch.orientation = batch.orientation != 0 ? batch.orientation : sign;
  g_polyCounts[batch.polygons++] = count;
  batch.points += count;
  batch.color = color;
}

// Fills the batch as the union of its polygons: where they all turn one way
// the winding rule fills their overlaps too (the alternate rule would leave
// them empty); polygons of both orientations are filled one at a time.
void DrawBatch(platform::DeviceContext* dc, PolygonBatch& batch) {
  if (batch.polygons == 0) return;
  platform::SelectBrush(dc, g_shadeBrushes[batch.color]);
  if (batch.polygons == 1) {
    platform::Polygon(dc, g_polyPoints, batch.points);
  } else if (!batch.mixed) {
    platform::SetFillMode(dc, platform::FillMode::Winding);
    platform::PolyPolygon(dc, g_polyPoints, g_polyCounts, batch.polygons);
    platform::SetFillMode(dc, platform::FillMode::Alternate);
  } else {
    const Point* p = g_polyPoints;
    for (int32_t k = 0; k < batch.polygons; ++k) {
      platform::Polygon(dc, p, g_polyCounts[k]);
      p += g_polyCounts[k];
    }
  }
  batch = PolygonBatch{};
}

// The culling tests combine their comparisons without branches: whether a
// tiny quad is culled varies quad by quad and would defeat branch prediction.
bool AllEqual(int32_t a, int32_t b, int32_t c, int32_t d) { return (a == b) & (a == c) & (a == d); }

// Degenerate quads (one screen column or one screen row) and, unless the
// work lies wholly inside, quads wholly beyond one edge of the view.
[[gnu::always_inline]] inline bool SkipQuad(const Point c[4], bool wholeInside) {
  const bool oneColumn = AllEqual(c[0].x, c[1].x, c[2].x, c[3].x);
  const bool oneRow = AllEqual(c[0].y, c[1].y, c[2].y, c[3].y);
  const bool degenerate = oneColumn | oneRow;
  if (wholeInside) return degenerate;
  const platform::Rect& v = g_viewRect;
  const auto all = [&](auto test) {
    const bool t0 = test(c[0]), t1 = test(c[1]), t2 = test(c[2]), t3 = test(c[3]);
    return t0 & t1 & t2 & t3;
  };
  const bool left = all([&](Point p) { return p.x < v.left; });
  const bool right = all([&](Point p) { return p.x > v.right; });
  const bool above = all([&](Point p) { return p.y < v.top; });
  const bool below = all([&](Point p) { return p.y > v.bottom; });
  return degenerate | left | right | above | below;
}

bool StrictlyInsideView(int16_t x, int16_t y) {
  const platform::Rect& v = g_viewRect;
  return x > v.left && x < v.right && y > v.top && y < v.bottom;
}

bool WorkWhollyInside(int32_t lastIx, int32_t lastIy) {
  const int64_t nx = g_workNx;
  const int64_t nodes[4] = {0, lastIx, lastIy * nx, lastIy * nx + lastIx};
  const int16_t* sx = g_workScreenXY;
  const int16_t* sy = g_workScreenXY + g_workCellCount;
  for (int64_t n : nodes) {
    if (!StrictlyInsideView(sx[n], sy[n])) return false;
  }
  return true;
}

// The front walls of a full render that face the viewer, by octant.
void DrawFrontWalls(platform::DeviceContext* dc, int32_t lastIx, int32_t lastIy) {
  const int32_t o = g_view.octant;
  const bool firstRow = g_visibleCellsFirstRow == 0, lastRow = g_visibleCellsLastRow == lastIy;
  const bool firstColumn = g_visibleCells == 0, lastColumn = g_visibleCellsLastColumn == lastIx;
  const int32_t rowPoints = g_view.outlineCountX, columnPoints = g_view.outlineCountY;
  if ((o <= 2 || o >= 10) && firstRow) DrawSideWall(dc, g_workSidePointsX, rowPoints, 0.0f, -1.0f);
  if (o >= 4 && o <= 8 && lastRow) DrawSideWall(dc, g_workSidePointsX, rowPoints, 0.0f, 1.0f);
  if (o >= 1 && o <= 5 && firstColumn) DrawSideWall(dc, g_workSidePointsY, columnPoints, -1.0f, 0.0f);
  if (o >= 7 && lastColumn) DrawSideWall(dc, g_workSidePointsY, columnPoints, 1.0f, 0.0f);
}

}  // namespace

bool BeginBackBufferRender(platform::DeviceContext* dc) {
  if (g_noDisplay || dc == nullptr) return false;
  g_backBufferFlatBlock = 0;
  platform::Surface* surface = platform::SurfaceOf(dc);
  platform::SelectClipRegion(dc, nullptr);
  platform::FillRect(dc, {0, 0, platform::SurfaceWidth(surface), platform::SurfaceHeight(surface)},
                     g_backgroundBrush);
  platform::SelectClipRegion(dc, g_viewClipRgn);
  if (g_meshMode) {
    RenderWorkMesh();
    return false;
  }
  return true;
}

namespace {

// The quads' polygons in draw order, gathered into batches of one colour.
struct QuadPainter {
  platform::DeviceContext* dc;
  bool secondFirst;  // split quads: triangle 2 first
  PolygonBatch batch;

  // Draws a quad that is not culled, with the shadings of its triangles.
  void Draw(const QuadNodes& nodes, const Point c[4], const TriangleShade shades[2]) {
    int32_t colors[2] = {0, 0};
    float facing1 = 0.0f, facing2 = 0.0f;
    QuadColorIndicesFromShades(nodes, shades, colors, &facing1, &facing2);
    if (facing1 > 0.0f && facing2 > 0.0f && colors[0] == colors[1]) {
      if ((batch.points > 0 && batch.color != colors[0]) || batch.points >= POLY_BATCH_POINTS)
        DrawBatch(dc, batch);
      const Point quad[4] = {c[0], c[1], c[3], c[2]};
      AppendPolygon(batch, quad, 4, colors[0]);
      return;
    }
    const Point triangle1[3] = {c[0], c[1], c[2]};
    const Point triangle2[3] = {c[3], c[2], c[1]};
    const Point* first = secondFirst ? triangle2 : triangle1;
    const Point* second = secondFirst ? triangle1 : triangle2;
    const int32_t firstColor = secondFirst ? colors[1] : colors[0];
    const int32_t secondColor = secondFirst ? colors[0] : colors[1];
    const float firstFacing = secondFirst ? facing2 : facing1;
    const float secondFacing = secondFirst ? facing1 : facing2;
    if ((batch.points > 0 && (batch.color != firstColor || firstFacing <= 0.0f)) ||
        batch.points >= POLY_BATCH_POINTS)
      DrawBatch(dc, batch);
    if (firstFacing > 0.0f) {
      AppendPolygon(batch, first, 3, firstColor);
      DrawBatch(dc, batch);
    }
    if (secondFacing > 0.0f) AppendPolygon(batch, second, 3, secondColor);
  }
};

// One line of the traversal: the quads of one outer index (a quad row when
// rows form the outer loop, else a quad column), inner indices lo .. hi,
// drawn from lo up (dir 1) or from hi down (dir -1), with the lattice values
// their geometry needs.
struct QuadLine {
  bool columnsOuter;
  int32_t lo, hi, dir;
  int32_t outerFirst, outerSize;  // the outer index's first node and its quads' size
  int32_t step, lastInner, lastPartial;
  QuadVisit Visit(int32_t inner) const {
    QuadVisit q;
    const int32_t first = inner * step, size = inner == lastInner ? lastPartial : step;
    if (columnsOuter) {
      q.ix = outerFirst, q.dx = outerSize, q.iy = first, q.dy = size;
    } else {
      q.ix = first, q.dx = size, q.iy = outerFirst, q.dy = outerSize;
    }
    return q;
  }
};

QuadLine MakeQuadLine(const VisibleQuadRange& r, bool columnsOuter, int32_t outer) {
  const ViewState& v = g_view;
  const QuadVisit q = MakeQuadVisit(outer, outer);
  QuadLine line;
  line.columnsOuter = columnsOuter;
  const int32_t from = columnsOuter ? r.j0 : r.i0, to = columnsOuter ? r.j1 : r.i1;
  line.lo = std::min(from, to);
  line.hi = std::max(from, to);
  line.dir = columnsOuter ? r.dirY : r.dirX;
  line.outerFirst = columnsOuter ? q.ix : q.iy;
  line.outerSize = columnsOuter ? q.dx : q.dy;
  line.step = g_displayStep;
  line.lastInner = columnsOuter ? v.lastQuadRow : v.lastQuadColumn;
  line.lastPartial = columnsOuter ? v.lastPartialStepY : v.lastPartialStepX;
  return line;
}

// The quads of one line that survive the culling, in the order of their
// inner index, with their corners, inner indices, node values and
// shadings. Kept from line to line and render to render.
struct LineQuads {
  int32_t count = 0;
  std::vector<std::array<Point, 4>> corners;
  std::vector<int32_t> inner;  // the quads' inner indices
  std::vector<QuadNodes> nodes;
  std::vector<float> h00, h10, h01, h11;
  std::vector<TriangleShade> first, second;

  void Reserve(size_t size) {
    if (corners.size() >= size) return;
    for (auto* heights : {&h00, &h10, &h01, &h11}) heights->resize(size);
    corners.resize(size), inner.resize(size), nodes.resize(size);
    first.resize(size), second.resize(size);
  }
  void SetNodes(int32_t m, const QuadNodes& q) {
    nodes[m] = q;
    h00[m] = q.h00, h10[m] = q.h10, h01[m] = q.h01, h11[m] = q.h11;
  }
  // Shadings of the quads begin .. end - 1, all of the size dx by dy.
  void Shade(int32_t begin, int32_t end, int32_t dx, int32_t dy) {
    ShadeQuadLine(&h00[begin], &h10[begin], &h01[begin], &h11[begin], end - begin, dx, dy,
                  &first[begin], &second[begin]);
  }
};

// Culls, shades and draws the quads of one line: the shading of all quads
// of the common size at once, then the drawing in draw order.
void PaintLine(QuadPainter& painter, const QuadLine& line, bool wholeInside, LineQuads& quads) {
  quads.count = 0;
  // Every quad's corners are stored and only the kept ones advance the count.
  const auto cull = [&](int32_t k) {
    Point* c = quads.corners[quads.count].data();
    QuadCorners(line.Visit(k), c);
    quads.inner[quads.count] = k;
    quads.count += !SkipQuad(c, wholeInside);
  };
  const bool partialLast = line.hi == line.lastInner && line.lastPartial != line.step;
  for (int32_t k = line.lo; k <= line.hi - partialLast; ++k) cull(k);
  const int32_t partialAt = quads.count;
  if (partialLast) cull(line.hi);
  for (int32_t m = 0; m < quads.count; ++m) {
    const QuadVisit q = line.Visit(quads.inner[m]);
    quads.SetNodes(m, ReadQuadNodes(q.ix, q.dx, q.iy, q.dy));
  }
  const int32_t total = quads.count;
  const QuadVisit common = line.Visit(line.lo), partial = line.Visit(line.hi);
  quads.Shade(0, partialAt, common.dx, common.dy);
  quads.Shade(partialAt, total, partial.dx, partial.dy);
  for (int32_t m = 0; m < total; ++m) {
    const int32_t at = line.dir > 0 ? m : total - 1 - m;
    const TriangleShade shades[2] = {quads.first[at], quads.second[at]};
    painter.Draw(quads.nodes[at], quads.corners[at].data(), shades);
  }
}

}  // namespace

void RenderWorkShaded(int32_t, int32_t, int64_t, int32_t lastIx, int32_t lastIy) {
  platform::DeviceContext* dc = g_backBufferDc;
  if (!BeginBackBufferRender(dc)) return;
  if (g_workScreenXY == nullptr || g_polyPoints == nullptr) return;
  QuadPainter painter{dc, g_view.octant <= 4, {}};
  const bool wholeInside = WorkWhollyInside(lastIx, lastIy);
  static LineQuads quads;
  quads.Reserve(static_cast<size_t>(std::max(g_view.displayedColumns, g_view.displayedRows)));
  const VisibleQuadRange r = VisibleQuads(false);
  if (!r.empty) {
    const bool columnsOuter = ColumnsOuter(g_view.octant);
    const int32_t first = columnsOuter ? r.i0 : r.j0, last = columnsOuter ? r.i1 : r.j1;
    const int32_t dir = columnsOuter ? r.dirX : r.dirY;
    for (int32_t outer = first;; outer += dir) {
      PaintLine(painter, MakeQuadLine(r, columnsOuter, outer), wholeInside, quads);
      if (outer == last) break;
    }
  }
  DrawBatch(dc, painter.batch);
  DrawFrontWalls(dc, lastIx, lastIy);
  platform::SelectClipRegion(dc, nullptr);
}

namespace {

void CopyViewToWindow(platform::DeviceContext* window) {
  const platform::Rect& v = g_viewRect;
  platform::CopyPixels(window, v.left, v.top, v.right - v.left, v.bottom - v.top, g_backBufferDc,
                       v.left, v.top);
}

// Renders the back buffer again and copies it to the window.
void RenderBackBuffer(platform::DeviceContext* window) {
  platform::DeviceContext* back = g_backBufferDc;
  if (back != nullptr) {
    platform::SelectPen(back, g_nullPen != nullptr ? g_nullPen : platform::StockPen(platform::StockPenKind::Null));
    platform::SetFillMode(back, platform::FillMode::Alternate);
  }
  const float up[3] = {0.0f, 0.0f, 1.0f};
  ShadeLevelFromNormal(up, &g_topShade);
  g_renderedDisplayStep = g_displayStep;
  g_renderedMeshMode = g_meshMode;
  if (g_workState == 0 || back == nullptr) {
    platform::FillRect(window, g_viewRect, g_backgroundBrush);
    return;
  }
  if (g_workState == 2 || g_paintMarkState == 2) {
    RenderWorkShaded(g_workNx, g_workNy, static_cast<int64_t>(g_workCellCount), g_workLastIx,
                     g_workLastIy);
  } else {
    RenderFlatBlock();
  }
  if (g_differenceDisplayAlways && g_differenceDisplay >= 1 && g_differenceDisplay <= 3) {
    const int32_t sign = g_differenceDisplay == 1 ? 0 : (g_differenceDisplay == 2 ? 1 : -1);
    g_differenceStatus = DrawDifferenceLines(back, sign);
  }
  CopyViewToWindow(window);
  g_panPending = g_zoomOutPending = g_fullRepaint = 0;
}

}  // namespace

void PaintMainWindow(platform::WindowHandle mainWindow) {
  g_paintStruct = platform::BeginPaint(mainWindow);
  if (!g_noDisplay) {
    if (!(g_redrawOverlays && !g_infoPanelRedraw)) DrawInfoPanel();
    g_redrawOverlays = g_infoPanelRedraw = 0;
    platform::DeviceContext* window = g_paintStruct.dc;
    const bool copy = (g_runMode == 0 || g_running) && g_fullRepaint != 1;
    if (!copy) {
      RenderBackBuffer(window);
    } else if (g_workState != 0 && g_backBufferDc != nullptr) {
      CopyViewToWindow(window);
    } else {
      platform::FillRect(window, g_viewRect, g_backgroundBrush);
    }
    if (g_toolDisplay && g_workState != 0) {
      ProjectToolAtPosition(g_toolPosition);
      DrawTool(window);
    }
    DrawOrientationTripod(window);
  }
  platform::EndPaint(mainWindow, g_paintStruct);
  g_paintStruct.dc = nullptr;
  if (!g_firstPaintDone) {
    g_firstPaintDone = 1;
    if (g_soundOn) PlaySoundBlock(g_soundToolChange, platform::SoundMode::Sync);
  }
}
