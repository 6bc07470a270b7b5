// The tool display's parameter column and the window caption.
#include <string>
#include <vector>

#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/nc_tool_data.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "cutting/tool_kind_name.h"
#include "platform/text.h"
#include "platform/window.h"
#include "view/panel_drawing.h"
#include "view/tool_display.h"

// Builds the text column beside the tool drawing and refreshes the window caption in the same
// pass. DrawToolParameterPanel collects label and value pairs from ToolRows and HolderRows, and
// one running index stacks both lists in a single column. A loaded arbor gets its own column to
// the right. Label texts come from this shared array, so it must be filled before the first
// drawing for the rows to carry names.
std::string g_toolDisplayLabels[TOOL_DISPLAY_LABEL_COUNT];

namespace {

using platform::CellEdge;

// Indexes into g_toolDisplayLabels.
enum ToolLabel { DIA, CORNER_R, E_W, F_H, BOTTOM_ANGLE, SIDE_ANGLE, FLUTE, PROTRUSION, TOP_R, CP_W, LU, LT, DS };

constexpr int32_t ROW_HEIGHT = 15;
constexpr int32_t COLUMN_WIDTH = 80;
constexpr int32_t ARBOR_COLUMN_WIDTH = 70;
constexpr int32_t FIRST_ROW_TOP = 5;
// Holder rows are drawn only while their top lies above this.
constexpr int32_t HOLDER_ROWS_END = 125;

struct Row {
  std::string label;
  float value;
};

std::string Label(ToolLabel label) { return g_toolDisplayLabels[label]; }

// The order of pushes is the order on screen. At most 7 rows result (the default branch), so the
// last top is 5 + 15 * 6 = 95 and the caller needs no height check here.
std::vector<Row> ToolRows(const ToolDefinition& tool) {
  const float* d = tool.dims;
  std::vector<Row> rows;
  if (tool.kind != TOOL_KIND_TAPERBALL) rows.push_back({Label(DIA), d[0]});
  switch (tool.kind) {
    case TOOL_KIND_BALL:
    case TOOL_KIND_FLAT:
    case TOOL_KIND_KEGAKI: break;
    case TOOL_KIND_BULL: rows.push_back({Label(CORNER_R), d[1]}); break;
    case TOOL_KIND_TAPERBALL:
      rows.push_back({Label(TOP_R), d[1]});
      rows.push_back({Label(SIDE_ANGLE), d[5]});
      break;
    case TOOL_KIND_VERTICAL: rows.push_back({Label(CP_W), d[6]}); break;
    case TOOL_KIND_OVAL:
      rows.push_back({"ARad", d[3]});
      rows.push_back({"BRad", d[2]});
      // The corner radius counts only when d[2] exceeds half of d[0]: with d[0] = 10, a d[2] of 6
      // adds the row, while 5 does not.
      if (d[2] > d[0] / 2.0f) rows.push_back({Label(CORNER_R), d[1]});
      break;
    // Returns early, so this kind shows the diameter alone, without the flute row.
    case 7: return rows;
    case TOOL_KIND_RADIUS:
      rows.push_back({Label(CORNER_R), d[1]});
      rows.push_back({"\u5185\u9ad8", d[3]});
      return rows;
    default:
      // The label doubles as the index into dims, which holds just for CORNER_R (1) to SIDE_ANGLE
      // (5). Reordering the enum would pair labels with wrong values; FLUTE is 6 but its value is
      // d[7].
      for (ToolLabel label : {CORNER_R, E_W, F_H, BOTTOM_ANGLE, SIDE_ANGLE}) rows.push_back({Label(label), d[label]});
      break;
  }
  rows.push_back({Label(FLUTE), d[7]});
  return rows;
}

std::vector<Row> HolderRows(const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor) {
  const float* l = length.values;
  std::vector<Row> rows;
  const bool stepped = length.kind == TOOL_LENGTH_LENGTH2 || length.kind == TOOL_LENGTH_LENGTH3;
  if (stepped && tool.kind != TOOL_KIND_CUTTER) {
    rows.push_back({Label(LU), l[1]});
    rows.push_back({Label(LT), l[2]});
    if (length.kind == TOOL_LENGTH_LENGTH3) {
      rows.push_back({"Aang", l[3]});
      rows.push_back({"Bang", l[4]});
    }
    rows.push_back({Label(DS), l[5]});
  }
  // Comes last, so it is the first row lost when the column is full.
  if (arbor.loaded != 0 || length.kind != TOOL_LENGTH_NONE) rows.push_back({Label(PROTRUSION), l[0]});
  return rows;
}

platform::Rect CellAt(int32_t left, int32_t width, int32_t index) {
  const int32_t top = FIRST_ROW_TOP + ROW_HEIGHT * index;
  return {left, top, left + width, top + ROW_HEIGHT};
}

void DrawRow(platform::DeviceContext* dc, const platform::Rect& cell, const std::string& label, float value) {
  // The label is joined outside the format string, so a percent sign in it is printed as it
  // stands.
  const std::string text = label + platform::FormatC("=%6.2f", value);
  DrawPanelCell(dc, cell, text.c_str(), CellEdge::Sunken);
}

void DrawArborColumn(platform::DeviceContext* dc, int32_t left, const ArborDefinition& arbor) {
  int32_t index = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // The first level is shown even at zero. Later empty levels are skipped without advancing
    // index, so D3 can follow H1 directly while keeping its number.
    if (i > 0 && !(arbor.diameters[i] > 0.0f)) continue;
    DrawRow(dc, CellAt(left, ARBOR_COLUMN_WIDTH, index++), platform::FormatC("D%d", i + 1), arbor.diameters[i]);
    DrawRow(dc, CellAt(left, ARBOR_COLUMN_WIDTH, index++), platform::FormatC("H%d", i + 1), arbor.heights[i]);
  }
}

void SetCaption(const ToolDefinition& tool, const ArborDefinition& arbor) {
  char name[256];
  std::string caption = GetToolKindName(tool, name, sizeof name);
  if (arbor.loaded != 0) {
    caption += LanguageText("(\u4fdd\u6301\u5177\u5b9a\u7fa9\u6709\u308a) in ", "(Arbor Exists) in ");
    caption += g_ttlPath;
  } else {
    caption += LanguageText("(\u4fdd\u6301\u5177\u5b9a\u7fa9\u7121\u3057)", "(None Arbor)");
    if (g_ncToolLengthDefined == 0) caption += std::string(" in ") + g_ttlPath;
  }
  // Both translations must keep exactly one floating-point conversion, as they serve as the format
  // string.
  caption += platform::FormatC(LanguageText(" \u79fb\u52d5\u30d4\u30c3\u30c1=%2.2f", " Move Pitch=%2.2f"), g_movePitch);
  if (g_ncComPlugin.module.handle != nullptr) caption += " *";
  if (platform::IsWindow(g_toolDisplayWindow)) platform::SetWindowText(g_toolDisplayWindow, caption);
}

}  // namespace

void DrawToolParameterPanel(platform::DeviceContext* dc, const platform::Rect& shape, int32_t,
                            const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor) {
  // Drawn before the rows because it spans both columns, which end at 5 + 80 + 70 = 155 pixels
  // right of the shape.
  DrawPanelCell(dc, {shape.right + 4, shape.top - 1, shape.right + 156, shape.bottom + 2}, "", CellEdge::None);
  const int32_t left = shape.right + 5;
  int32_t index = 0;
  for (const Row& row : ToolRows(tool)) DrawRow(dc, CellAt(left, COLUMN_WIDTH, index++), row.label, row.value);
  for (const Row& row : HolderRows(tool, length, arbor)) {
    const platform::Rect cell = CellAt(left, COLUMN_WIDTH, index++);
    // Index 7 has its top at 110 and fits; index 8 reaches 125 and ends the loop. A bull tool with
    // LENGTH3 has 3 tool rows and 6 holder rows, so its protrusion is dropped.
    if (cell.top >= HOLDER_ROWS_END) break;
    DrawRow(dc, cell, row.label, row.value);
  }
  if (arbor.loaded != 0) DrawArborColumn(dc, left + COLUMN_WIDTH, arbor);
  SetCaption(tool, arbor);
}
