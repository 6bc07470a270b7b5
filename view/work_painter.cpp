/*
 * Paints the main window, either by copying the back buffer or by rendering it first.
 * PaintMainWindow draws the panel, then the view, and last the tool and the tripod straight onto
 * the window, over the copied picture. RenderBackBuffer chooses between the shaded render and the
 * flat block, adds the difference lines, copies the result and clears the pending flags.
 * g_paintStruct.dc is shared between painting and AcquireViewDC, each of which overwrites it, so
 * the two must not be nested.
 */
#include "view/work_painter.h"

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
#include "view/paint_lines.h"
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

// Pair each successful call with ReleaseViewDC before the next one, since only one DC is
// remembered. After a failure the stored DC is null and ReleaseViewDC does nothing.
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
  // A side wall is vertical and flat, so one normal, and with it one brush, serves the whole
  // polygon. The pen stays as the caller selected it.
  const float normal[3] = {nx, ny, 0.0f};
  int32_t shade;
  ShadeLevelFromNormal(normal, &shade);
  platform::SelectBrush(dc, g_shadeBrushes[shade]);
  platform::Polygon(dc, outline, count);
}

namespace {

bool StrictlyInsideView(int16_t x, int16_t y) {
  const platform::Rect& v = g_viewRect;
  // A point exactly on the border counts as outside.
  return x > v.left && x < v.right && y > v.top && y < v.bottom;
}

bool WorkWhollyInside(int32_t lastIx, int32_t lastIy) {
  const int64_t nx = g_workNx;
  // These are the four corner nodes of the grid: with 5 columns, lastIx 4 and lastIy 2 they are 0,
  // 4, 10 and 14.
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
  // Octant 0 shows the first row's wall alone, 1 and 2 add the first column's, 3 shows only that
  // one, and so on round the work. A wall is left out when its edge of the grid is not in the
  // visible range.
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
  // The clip region is lifted first so that the fill clears the whole surface, not just the view
  // area.
  platform::SelectClipRegion(dc, nullptr);
  platform::FillRect(dc, {0, 0, platform::SurfaceWidth(surface), platform::SurfaceHeight(surface)},
                     g_backgroundBrush);
  platform::SelectClipRegion(dc, g_viewClipRgn);
  if (g_meshMode) {
    RenderWorkMesh();
    // The mesh picture is complete and its clip region already removed, so the caller has nothing
    // left to do.
    return false;
  }
  return true;
}

void RenderWorkShaded(int32_t, int32_t, int64_t, int32_t lastIx, int32_t lastIy) {
  platform::DeviceContext* dc = g_backBufferDc;
  if (!BeginBackBufferRender(dc)) return;
  if (g_workScreenXY == nullptr || g_polyPoints == nullptr) return;
  PaintVisibleQuads(dc, WorkWhollyInside(lastIx, lastIy));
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
  // The shade of an upward-facing surface is worked out anew for each render, before any drawing
  // below.
  ShadeLevelFromNormal(up, &g_topShade);
  g_renderedDisplayStep = g_displayStep;
  g_renderedMeshMode = g_meshMode;
  // This exit leaves the pending flags set, so a requested full repaint is still due at the next
  // paint.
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
    // The sign tells DrawDifferenceLines which side to draw: display 1 becomes 0 (both), 2 becomes
    // 1 (above) and 3 becomes -1 (below).
    const int32_t sign = g_differenceDisplay == 1 ? 0 : (g_differenceDisplay == 2 ? 1 : -1);
    g_differenceStatus = DrawDifferenceLines(back, sign);
  }
  // The copy comes after the difference lines so that they are part of the picture, also for later
  // paints that only copy.
  CopyViewToWindow(window);
  g_panPending = g_zoomOutPending = g_fullRepaint = 0;
}

}  // namespace

void PaintMainWindow(platform::WindowHandle mainWindow) {
  g_paintStruct = platform::BeginPaint(mainWindow);
  if (!g_noDisplay) {
    // The panel is skipped only when the overlays alone were requested. A paint with neither flag
    // set draws it too.
    if (!(g_redrawOverlays && !g_infoPanelRedraw)) DrawInfoPanel();
    g_redrawOverlays = g_infoPanelRedraw = 0;
    platform::DeviceContext* window = g_paintStruct.dc;
    // A run mode other than 0 that is not running renders at every paint; otherwise only
    // g_fullRepaint = 1 forces a render.
    const bool copy = (g_runMode == 0 || g_running) && g_fullRepaint != 1;
    if (!copy) {
      RenderBackBuffer(window);
    } else if (g_workState != 0 && g_backBufferDc != nullptr) {
      CopyViewToWindow(window);
    } else {
      platform::FillRect(window, g_viewRect, g_backgroundBrush);
    }
    if (g_toolDisplay && g_workState != 0) {
      // The tool is projected again at each paint and drawn on the window only, so its old image
      // disappears with the next copy.
      ProjectToolAtPosition(g_toolPosition);
      DrawTool(window);
    }
    DrawOrientationTripod(window);
  }
  platform::EndPaint(mainWindow, g_paintStruct);
  // With the DC cleared, a later ReleaseViewDC cannot release one that the paint has already
  // ended.
  g_paintStruct.dc = nullptr;
  if (!g_firstPaintDone) {
    // The flag is set even with the sound off, so switching the sound on later does not play the
    // start sound.
    g_firstPaintDone = 1;
    if (g_soundOn) PlaySoundBlock(g_soundToolChange, platform::SoundMode::Sync);
  }
}
