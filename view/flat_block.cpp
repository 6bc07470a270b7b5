/*
 * Draws an uncut block from its corner nodes alone, without walking the grid. The top takes its
 * colour from node (0, 0), then the view octant picks at most one Y side and one X side, each
 * shaded by its outward normal. The projection must already have filled the screen coordinates and
 * bottom corners.
 */
#include "view/flat_block.h"

#include "config/main_window_objects.h"
#include "config/palette.h"
#include "config/settings.h"
#include "view/shading.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

using platform::Point;

namespace {

// g_workScreenXY holds every X first, then every Y. In a 4 x 3 work node (1, 2) is n = 9, with X
// at 9 and Y at 12 + 9 = 21.
Point Node(int32_t ix, int32_t iy) {
  const int64_t n = static_cast<int64_t>(iy) * g_workNx + ix;
  return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
}

// Bottom corner (ix, iy) of the four the projection keeps.
Point Bottom(bool lastX, bool lastY) {
  // The corners are stored with Y running fastest: (0, 0), (0, last), (last, 0), (last, last).
  const ScreenPoint16& c = g_view.bottomCorners[(lastX ? 2 : 0) + (lastY ? 1 : 0)];
  return {c.x, c.y};
}

// The top's colour: the penki colour when node (0, 0) carries the paint mark
// alone, else the first discoloration band holding its height, else the
// work colour.
int32_t TopColorIndex(int32_t shade) {
  // An exact comparison: a further attribute bit beside the mark makes this fail and leaves the
  // choice to the height.
  if (g_workAttributes != nullptr && g_workAttributes[0] == PENKI_MARK) return shade + PENKI_COLOR_BASE;
  const float h = g_workHeights[0];
  for (int32_t i = 0; i < g_discolorBandCount && i < 3; ++i) {
    if (g_discolorLower[i] <= h && h <= g_discolorUpper[i]) return shade + SHADES_PER_GROUP * (BAND_GROUP_BASE + i);
  }
  return shade;
}

void DrawFace(platform::DeviceContext* dc, const Point (&face)[4], float nx, float ny) {
  const float normal[3] = {nx, ny, 0.0f};
  int32_t shade = 0;
  ShadeLevelFromNormal(normal, &shade);
  platform::SelectBrush(dc, g_shadeBrushes[shade]);
  platform::Polygon(dc, face, 4);
}

}  // namespace

void RenderFlatBlock() {
  platform::DeviceContext* dc = g_backBufferDc;
  if (!BeginBackBufferRender(dc)) return;
  if (g_workScreenXY == nullptr || g_workHeights == nullptr) {
    // The clip region has to be lifted on this early way out as well.
    platform::SelectClipRegion(dc, nullptr);
    return;
  }
  const int32_t lx = g_workLastIx, ly = g_workLastIy;
  const float up[3] = {0.0f, 0.0f, 1.0f};
  int32_t topShade = 0;
  ShadeLevelFromNormal(up, &topShade);
  const Point top[5] = {Node(0, 0), Node(lx, 0), Node(lx, ly), Node(0, ly), Node(0, 0)};
  platform::SelectBrush(dc, g_shadeBrushes[TopColorIndex(topShade)]);
  platform::Polygon(dc, top, 5);

  // Octants 4 to 8 show the +Y side, 3 and 9 neither Y side, the others -Y. For X, 7 and up show
  // +X, 1 to 5 show -X, 0 and 6 neither. Octant 4 thus draws +Y and -X, octant 3 only -X.
  const int32_t o = g_view.octant;
  if (o >= 4 && o <= 8) {
    DrawFace(dc, {Node(0, ly), Node(lx, ly), Bottom(true, true), Bottom(false, true)}, 0.0f, 1.0f);
  } else if (o != 3 && o != 9) {
    DrawFace(dc, {Node(0, 0), Bottom(false, false), Bottom(true, false), Node(lx, 0)}, 0.0f, -1.0f);
  }
  if (o >= 7) {
    DrawFace(dc, {Node(lx, 0), Bottom(true, false), Bottom(true, true), Node(lx, ly)}, 1.0f, 0.0f);
  } else if (o >= 1 && o <= 5) {
    DrawFace(dc, {Node(0, 0), Node(0, ly), Bottom(false, true), Bottom(false, false)}, -1.0f, 0.0f);
  }
  platform::SelectClipRegion(dc, nullptr);
  // Set only after a complete drawing; the early returns leave it as it was.
  g_backBufferFlatBlock = 1;
}
