// The value fields of the information panel: the control point, the picked
// point and the measurements, the difference to the Basic Model and the
// work's extents.
#include <algorithm>
#include <cmath>
#include <string>

#include "config/main_window_objects.h"
#include "config/run_state.h"
#include "nc/nc_state.h"
#include "view/info_panel.h"
#include "view/panel_drawing.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

using platform::CellEdge;

// Radii at or beyond this mean a flat surface or collinear points.
constexpr double FLAT_RADIUS = 10000.0;

void DrawValue(platform::DeviceContext* dc, const platform::Rect& rect, const std::string& text) {
  DrawPanelCell(dc, rect, text.c_str(), CellEdge::Sunken);
}

// The picked point to show: the last pick in mouse mode 5 (which stores it
// without counting it), else the last counted slot; null when there is none.
const double* ShownPickedPoint(double* slot) {
  // In mode 5 the result points at the global and slot stays unset, so callers must read through
  // the returned pointer, not through slot.
  if (g_mouseMode == 5) return g_lastPickPoint;
  // The clamp keeps count - 1 inside the slot array when the counter stands above
  // PICKED_POINT_LIMIT; the last slot is then shown.
  const int32_t count = std::min(g_pickedPointCount, PICKED_POINT_LIMIT);
  if (count <= 0 || g_pickedPoints == nullptr) return nullptr;
  for (int32_t i = 0; i < 3; ++i) slot[i] = g_pickedPoints[count - 1][i];
  return slot;
}

// The sign is ignored, so -12000 gives flatText just as 12000 does, while 9999.9 is still written
// as a number.
std::string RadiusText(double radius, const char* flatText) {
  return std::fabs(radius) >= FLAT_RADIUS ? std::string(flatText) : FormatPanelNumber(radius);
}

}  // namespace

void ShowCurrentPosition(int32_t force) {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) {
    // Only the value 1 forces all three axes. The test is exact, so the smallest change redraws an
    // axis and an unchanged one keeps its cell as it is.
    if (force != 1 && g_nc.prevMachinePos[i] == g_nc.machinePos[i]) continue;
    // The tool position is held in program coordinates; adding the origin gives machine
    // coordinates, so 10 with an origin of -50 shows -40.
    const double origin = g_positionInProgramCoords != 0 ? 0.0 : g_nc.workCoordinateOrigin[i];
    DrawValue(panel.dc(), g_controlPointValueCells[i], FormatPanelNumber(g_toolPosition[i] + origin));
  }
}

void ShowPickedPointInfo() {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  char count[PANEL_TEXT_BYTES];
  FormatPanelText(count, "\t\t%5ld", static_cast<long>(g_pickedPointCount));
  DrawValue(panel.dc(), g_measuredDataValueCells[1], count);
  double slot[3];
  const double* point = ShownPickedPoint(slot);
  for (int32_t i = 0; i < 3; ++i) {
    const double origin = g_pickedPointInWorkCoords != 0 ? 0.0 : g_nc.workCoordinateOrigin[i];
    DrawValue(panel.dc(), g_measuredDataValueCells[2 + i],
              point != nullptr ? FormatPanelNumber(point[i] + origin) : std::string("\t-"));
  }
}

void ShowMeasurementValues() {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  std::string texts[7];
  // This depends on the counter alone: in mouse mode 5 the point rows can show a pick while these
  // seven rows still show a dash.
  if (g_pickedPointCount <= 0) {
    std::fill(std::begin(texts), std::end(texts), "\t-");
  } else {
    for (int32_t i = 0; i < 3; ++i) texts[i] = FormatPanelNumber(g_measuredDelta[i]);
    texts[3] = FormatPanelNumber(g_measuredDistance);
    texts[4] = RadiusText(g_measuredRadiusX, "\t*PLANE*");
    texts[5] = RadiusText(g_measuredRadiusY, "\t*PLANE*");
    // Zero stands for no three-point radius and has to be tested first, since RadiusText would
    // print it as a number.
    texts[6] = g_measuredRadius3Pt == 0.0 ? "\t-" : RadiusText(g_measuredRadius3Pt, "\t*LINE*");
  }
  for (int32_t i = 0; i < 7; ++i) DrawValue(panel.dc(), g_measuredDataValueCells[5 + i], texts[i]);
}

void ShowDifferenceAtPoint(int32_t code, float first, float second) {
  if (code < 0 || code > 2) return;
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  const float values[2] = {first, second};
  for (int32_t i = 0; i < 2; ++i) {
    // ShowMeasurementValues writes Delta-Z and the distance into these same two cells, so the
    // panel shows whichever function ran last.
    const std::string text = code == 0 ? FormatPanelDifference(values[i]) : code == 1 ? "\t-" : "\tnone";
    DrawValue(panel.dc(), g_measuredDataValueCells[7 + i], text);
  }
}

void ShowWorkExtents() {
  PanelDc panel;
  if (panel.dc() == nullptr) return;
  for (int32_t i = 0; i < 3; ++i) {
    const bool work = g_workState != 0;
    DrawValue(panel.dc(), g_workInfoCells[1 + i], work ? FormatPanelNumber(g_workGridMax[i]) : "\tundefined");
    // The grid origin is the work's minimum corner, so it fills the Min rows 4 to 6.
    DrawValue(panel.dc(), g_workInfoCells[4 + i], work ? FormatPanelNumber(g_workOrigin[i]) : "\tundefined");
  }
}
