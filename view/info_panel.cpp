#include "view/info_panel.h"

platform::Rect g_infoPanelRect;
platform::Rect g_infoPanelFillRect;
platform::Rect g_ncLineLabelRect;
platform::Rect g_ncLineTextRect;
platform::Rect g_controllerNameRect;
platform::Rect g_controlPointRect;
platform::Rect g_jogLeftCells[3];
platform::Rect g_jogRightCells[3];
platform::Rect g_controlPointLabelCells[3];
platform::Rect g_controlPointValueCells[3];
platform::Rect g_dCodeRect;
platform::Rect g_hCodeRect;
platform::Rect g_coordinateRect;
platform::Rect g_syncGetRect;
platform::Rect g_syncPutRect;
platform::Rect g_m01ButtonRect;
platform::Rect g_singleButtonRect;
platform::Rect g_defineButtonRect;
platform::Rect g_noneButtonRect;
platform::Rect g_goStopButtonRect;
platform::Rect g_escButtonRect;
platform::Rect g_panelRowLabelCells[12];
platform::Rect g_panelRowValueCells[12];
platform::Rect g_workInfoRows[7];
platform::Rect g_workInfoCells[7];

namespace {

// Every field row is 15 pixels high.
constexpr int32_t ROW = 15;

platform::Rect Row(int32_t left, int32_t top, int32_t right) { return {left, top, right, top + ROW}; }

}  // namespace

void SetInfoPanelLayout() {
  // The panel frame's bottom and the NC text's right edge follow the window.
  g_infoPanelRect = {0, 0, 140, g_infoPanelRect.bottom};
  g_infoPanelFillRect = {1, 1, 139, g_infoPanelFillRect.bottom};
  g_ncLineLabelRect = {140, 0, 220, 15};
  g_ncLineTextRect = {220, 0, g_ncLineTextRect.right, 15};
  g_controllerNameRect = Row(5, 5, 135);
  g_controlPointRect = Row(5, 22, 135);
  for (int32_t i = 0; i < 3; ++i) {
    int32_t top = 37 + ROW * i;
    g_jogLeftCells[i] = Row(5, top, 20);
    g_jogRightCells[i] = Row(20, top, 35);
    g_controlPointLabelCells[i] = Row(35, top, 65);
    g_controlPointValueCells[i] = Row(65, top, 135);
  }
  g_dCodeRect = Row(5, 82, 70);
  g_hCodeRect = Row(70, 82, 135);
  g_coordinateRect = Row(5, 97, 70);
  g_syncGetRect = Row(71, 97, 103);
  g_syncPutRect = Row(103, 97, 135);
  g_m01ButtonRect = Row(5, 117, 48);
  g_singleButtonRect = Row(48, 117, 91);
  g_defineButtonRect = Row(91, 117, 135);
  g_noneButtonRect = Row(5, 132, 55);
  g_goStopButtonRect = Row(55, 132, 95);
  g_escButtonRect = Row(95, 132, 135);
  g_panelRowLabelCells[0] = Row(5, 150, 135);
  g_panelRowValueCells[0] = {};
  for (int32_t j = 1; j < 12; ++j) {
    g_panelRowLabelCells[j] = Row(5, 150 + ROW * j, 65);
    g_panelRowValueCells[j] = Row(65, 150 + ROW * j, 135);
  }
  for (int32_t k = 0; k < 7; ++k) {
    g_workInfoRows[k] = Row(5, 333 + ROW * k, 65);
    g_workInfoCells[k] = Row(65, 333 + ROW * k, 135);
  }
}
