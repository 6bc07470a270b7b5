// A synthetic shaped work and a headless view around it, shared by the view
// tests and the painter benchmark: a back buffer of the given size as the
// main window's, the view area over all of it, a palette with a distinct
// colour per group, and the camera at A 315, B 45 unless changed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/command_line.h"
#include "app/run_state.h"
#include "config/cursors_pens.h"
#include "app/main_window.h"
#include "config/palette.h"
#include "config/settings.h"
#include "cutting/cut_results.h"
#include "platform/canvas.h"
#include "view/projection.h"
#include "view/shading.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "config/tool_records.h"
#include "work/work_grid.h"

// Colour of colour group g in the synthetic palette.
inline platform::Color SyntheticGroupColor(int32_t group) {
  if (group == 0) return platform::Rgb(150, 150, 160);
  if (group == 19) return platform::Rgb(255, 0, 255);   // penki
  if (group == 20) return platform::Rgb(255, 0, 0);     // highlight
  if (group >= 16) return platform::Rgb(0, 60 + 60 * (group - 16), 200);  // bands
  return platform::Rgb((group * 53) & 0xFF, 200 - group * 9, (group * 97) & 0xFF);
}

// The colour a brush of colour index `index` fills with.
inline platform::Color ShadeColor(int32_t index) {
  const platform::Color c = SyntheticGroupColor(index / SHADES_PER_GROUP);
  const int32_t s = index % SHADES_PER_GROUP;
  return platform::Rgb(ShadeChannel(platform::ColorRed(c), s), ShadeChannel(platform::ColorGreen(c), s),
                       ShadeChannel(platform::ColorBlue(c), s));
}

inline constexpr platform::Color SYNTHETIC_BACKGROUND = platform::Rgb(0, 0, 64);

// A height field with a dome, a groove and ripples, base Z 0, heights 5..25.
inline double SyntheticHeight(int32_t ix, int32_t iy, int32_t nx, int32_t ny) {
  const double u = (ix - nx / 2.0) / nx, v = (iy - ny / 2.0) / ny;
  double h = 20.0 - 30.0 * (u * u + v * v) + 1.5 * std::sin(ix * 0.35) * std::cos(iy * 0.25);
  if (std::fabs(u + 0.2) < 0.06) h -= 4.0;  // a groove along Y
  return std::clamp(h, 5.0, 25.0);
}

// Camera and display defaults of the settings file.
inline void ResetViewSettings() {
  g_noDisplay = 0;
  g_angleA = 315.0f;
  g_angleB = 45.0f;
  g_perspective = 1;
  g_lightVector[0] = g_lightVector[1] = 0.0;
  g_lightVector[2] = 1.0;
  g_optimizeDrawing = 1;
  g_optimizeDots = 3.0f;
  g_colorMode = 0;
  g_meshMode = 0;
  g_targetArea = 0;
  g_toolDisplay = 0;
  g_paintMarkState = 0;
  ResetRunState();
  ResetViewState();
}

// Allocates an nx x ny shaped work at the pitch with heights f(ix, iy) and
// unmarked attributes, with the backup pair when backupLayers is 1 and the
// NC line layer when lineLayer is 1. False when the grid cannot be allocated.
template <typename F>
bool MakeSyntheticWork(int32_t nx, int32_t ny, double pitch, F height, uint32_t backupLayers = 0,
                       uint32_t lineLayer = 0) {
  FreeWorkGrid();
  g_keepLineNumberLayer = lineLayer;
  g_keepBackupLayers = backupLayers;
  g_shareMode = 0;
  g_workNx = nx;
  g_workNy = ny;
  g_workPitch = pitch;
  UpdateDerivedWorkGeometry();
  if (AllocateWorkGrid(1) != 1) return false;
  g_workGridAllocated = 1;
  g_workOrigin[0] = g_workOrigin[1] = 0.0;
  g_workOrigin[2] = g_workBottomZ = 0.0;
  g_workGridMax[0] = (nx - 1) * pitch;
  g_workGridMax[1] = (ny - 1) * pitch;
  float top = 0.0f;
  for (int32_t iy = 0; iy < ny; ++iy)
    for (int32_t ix = 0; ix < nx; ++ix) {
      const int64_t i = int64_t{iy} * nx + ix;
      g_workHeights[i] = static_cast<float>(height(ix, iy));
      top = std::max(top, g_workHeights[i]);
      g_workAttributes[i] = 0;
    }
  g_workGridMax[2] = top;
  g_workState = 2;
  return true;
}

// A back buffer of width x height as the main window's, the view area over
// all of it, the synthetic palette, the null pen and the background brush.
inline void SetUpSyntheticView(int32_t width, int32_t height) {
  g_backBufferBitmap = platform::CreateSurface(width, height);
  g_backBufferDc = platform::CreateDeviceContext(g_backBufferBitmap);
  g_viewRect = {0, 0, width, height};
  g_viewClipRgn = platform::CreateRectRegion(0, 0, width, height);
  g_view.screenOrigin[0] = width / 2 + 0.5;
  g_view.screenOrigin[1] = height / 2 + 0.5;
  for (int32_t group = 0; group < 21; ++group)
    CreateShadeBrushes(group * SHADES_PER_GROUP, SyntheticGroupColor(group));
  g_nullPen = platform::StockPen(platform::StockPenKind::Null);
  g_backgroundColor = SYNTHETIC_BACKGROUND;
  g_backgroundBrush = platform::CreateSolidBrush(SYNTHETIC_BACKGROUND);
}

inline void TearDownSyntheticView() {
  platform::DeleteDeviceContext(g_backBufferDc);
  platform::DeleteSurface(g_backBufferBitmap);
  platform::DeleteRegion(g_viewClipRgn);
  platform::DeleteBrush(g_backgroundBrush);
  DeleteShadeBrushes();
  g_backBufferDc = nullptr;
  g_backBufferBitmap = nullptr;
  g_viewClipRgn = nullptr;
  g_backgroundBrush = nullptr;
  g_nullPen = nullptr;
  FreeWorkGrid();
}

// The camera turned to the angles, centred on the work and fitted, the
// nodes projected: what the shell does after a view change.
inline void FitSyntheticView(float angleA, float angleB) {
  g_angleA = angleA;
  g_angleB = angleB;
  UpdateViewRotation();
  SetRotationCentreAtWorkCentre();
  FitZoomToWindow();
  UpdateViewRotation();
  ProjectWorkGrid();
}

// Renders the whole work into the back buffer as the paint does.
inline void RenderSyntheticWork() {
  platform::SelectPen(g_backBufferDc, g_nullPen);
  platform::SetFillMode(g_backBufferDc, platform::FillMode::Alternate);
  const float up[3] = {0.0f, 0.0f, 1.0f};
  ShadeLevelFromNormal(up, &g_topShade);
  RenderWorkShaded(g_workNx, g_workNy, static_cast<int64_t>(g_workCellCount), g_workLastIx,
                   g_workLastIy);
}

// One cut step as the kernel leaves it: every node within the radius of
// (x, y) lowered to z, re-projected, and the dirty rectangle (reset first)
// widened by its old and its new screen position.
inline void CutSyntheticStamp(double x, double y, double radius, float z) {
  g_dirtyMinX = g_dirtyMinY = 999999;
  g_dirtyMaxX = g_dirtyMaxY = -999999;
  const auto widen = [](int16_t sx, int16_t sy) {
    g_dirtyMinX = std::min<int32_t>(g_dirtyMinX, sx);
    g_dirtyMaxX = std::max<int32_t>(g_dirtyMaxX, sx);
    g_dirtyMinY = std::min<int32_t>(g_dirtyMinY, sy);
    g_dirtyMaxY = std::max<int32_t>(g_dirtyMaxY, sy);
  };
  const int32_t reach = static_cast<int32_t>(radius / g_workPitch) + 1;
  const int32_t cx = static_cast<int32_t>(x / g_workPitch), cy = static_cast<int32_t>(y / g_workPitch);
  for (int32_t iy = std::max(cy - reach, 0); iy <= std::min(cy + reach, g_workLastIy); ++iy)
    for (int32_t ix = std::max(cx - reach, 0); ix <= std::min(cx + reach, g_workLastIx); ++ix) {
      const double dx = ix * g_workPitch - x, dy = iy * g_workPitch - y;
      const int64_t n = int64_t{iy} * g_workNx + ix;
      if (dx * dx + dy * dy > radius * radius || g_workHeights[n] <= z) continue;
      int16_t* sx = g_workScreenXY + n;
      int16_t* sy = g_workScreenXY + g_workCellCount + n;
      widen(*sx, *sy);
      g_workHeights[n] = z;
      ProjectPointToScreen16(g_cellCoord[ix], g_cellCoord[iy], z, sx, sy);
      widen(*sx, *sy);
    }
}
