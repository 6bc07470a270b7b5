/*
 * Paints the tool window: on request the tool in use with its parameters, then the strip of
 * pockets around the selected tool. DrawToolDisplay fetches and releases the window's DC, and
 * DrawToolDisplayOn does the drawing. Shapes come from the shared current tool, so SetCurrentTool
 * runs before each shape and the drawing disturbs that state until the tool in use is set again
 * near the end. A tool length defined by the NC program replaces the pockets' contents with a
 * plain grey strip.
 */
#include "view/tool_display.h"

#include <cstdint>

#include "config/command_line_flags.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/nc_tool_data.h"
#include "config/run_state.h"
#include "config/tool_assembly.h"
#include "config/work_box.h"
#include "platform/text.h"
#include "platform/window.h"
#include "view/panel_drawing.h"

platform::Rect g_toolShapeRect;
platform::Rect g_magazinePocketRects[MAGAZINE_POCKETS];
int32_t g_readyToolNo = -1;

void ResetToolDisplayState() { g_readyToolNo = -1; }

namespace {

constexpr platform::Color TEXT_CYAN = platform::Rgb(0, 255, 255);
constexpr platform::Color MARK_RED = platform::Rgb(255, 0, 0);

platform::Rect NumberCell(const platform::Rect& r) { return {r.right - 21, r.bottom - 14, r.right, r.bottom}; }
platform::Rect LabelCell(const platform::Rect& r) { return {r.left, r.top + 15, r.right, r.bottom - 15}; }

// The table and the range are tested before the entry is read, so PocketTool's result may be
// passed in unchecked.
bool SlotHoldsTool(int32_t t) {
  return g_toolDefinitions != nullptr && t >= 0 && t <= g_highestMagazine && g_toolDefinitions[t].present != 0;
}

// The caller makes tool t current first, because DrawToolShape draws the current tool's envelope.
void DrawToolInRect(platform::DeviceContext* dc, const platform::Rect& rect, int32_t t) {
  DrawToolShape(dc, rect, t, g_toolDefinitions[t], g_toolLengths[t], g_toolArbors[t], g_toolShift[t], g_toolPen[t]);
}

void DrawNumber(platform::DeviceContext* dc, const platform::Rect& pocket, int32_t t) {
  DrawPanelText(dc, NumberCell(pocket), platform::FormatC("%02d", t).c_str(), platform::TextAlign::Right, TEXT_CYAN);
}

void DrawPocket(platform::DeviceContext* dc, int32_t pocket) {
  const platform::Rect& rect = g_magazinePocketRects[pocket];
  platform::FillRect(dc, rect, platform::StockBrush(platform::StockBrushKind::Black));
  const int32_t t = PocketTool(pocket);
  // An empty slot stays black and shows only its number.
  if (!SlotHoldsTool(t)) {
    DrawNumber(dc, rect, t);
    return;
  }
  SetCurrentTool(t, 0, 0.0);
  const char* mark = nullptr;
  // The tool in use is tested first: when it is also the selected one, pocket 5 says Used and
  // g_readyToolNo keeps its earlier value.
  if (t == g_activeToolNo) {
    platform::FillRect(dc, rect, platform::StockBrush(platform::StockBrushKind::Grey));
    DrawNumber(dc, rect, t);
    mark = LanguageText("\u4f7f\u7528\u4e2d", "Used");
  } else {
    DrawToolInRect(dc, rect, t);
    if (pocket == READY_POCKET) {
      mark = LanguageText("\u5f85\u6a5f\u4e2d", "Ready");
      g_readyToolNo = t;
    }
  }
  // Written last so that the mark lies over the tool's shape.
  if (mark != nullptr) DrawPanelText(dc, LabelCell(rect), mark, platform::TextAlign::Center, MARK_RED);
}

// The NC program defined the tool length: every pocket grey, "TMP" in the
// ready pocket.
void DrawTemporaryToolStrip(platform::DeviceContext* dc) {
  for (const platform::Rect& rect : g_magazinePocketRects)
    platform::FillRect(dc, rect, platform::StockBrush(platform::StockBrushKind::Grey));
  SetCurrentTool(0, 0, 0.0);
  DrawPanelText(dc, LabelCell(g_magazinePocketRects[READY_POCKET]), "TMP", platform::TextAlign::Center, MARK_RED);
}

// Two pairs of arcs joining the ready pocket to its left neighbour.
void DrawPocketDecoration(platform::DeviceContext* dc) {
  const platform::Rect& ready = g_magazinePocketRects[READY_POCKET];
  const int32_t top = ready.top, bottom = ready.bottom;
  const int32_t cx = static_cast<int32_t>((int64_t{ready.left} + ready.right) / 2);
  const int32_t left = g_magazinePocketRects[READY_POCKET - 1].left;
  platform::Pen* previous = platform::SelectPen(dc, platform::StockPen(platform::StockPenKind::Black));
  // Here left - radius comes back to cx - 4 and cx + 4, so the two pairs end 4 pixels either side
  // of the ready pocket's middle.
  for (const int32_t radius : {left - (cx - 4), left - (cx + 4)}) {
    const platform::Rect upper = {left - radius, top - radius, left + radius, top + radius};
    platform::Arc(dc, upper, {left, top - radius}, {left - radius, top});
    const platform::Rect lower = {left - radius, bottom - radius, left + radius, bottom + radius};
    platform::Arc(dc, lower, {left - radius, bottom}, {left, bottom + radius});
  }
  if (previous != nullptr) platform::SelectPen(dc, previous);
}

}  // namespace

// With 30 as the highest number and tool 2 selected, pocket 0 gives 2 + 0 - 5 = -3, which wraps to
// 27; with tool 28 selected, pocket 10 gives 33, which wraps to 3.
int32_t PocketTool(int32_t pocket) {
  int32_t t = g_selectedToolNo + pocket - READY_POCKET;
  if (t < 1) t += g_highestMagazine;
  if (t > g_highestMagazine) t -= g_highestMagazine;
  return t;
}

void DrawToolDisplayOn(platform::DeviceContext* dc, int32_t mode) {
  if (dc == nullptr || g_noDisplay != 0 || g_toolDefinitions == nullptr) return;
  platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
  platform::SetTextColor(dc, TEXT_CYAN);
  if (g_infoFont != nullptr) platform::SelectFont(dc, g_infoFont);
  const int32_t active = g_activeToolNo;
  if (mode == 1 || mode == 3) {
    platform::FillRect(dc, g_toolShapeRect, platform::StockBrush(platform::StockBrushKind::Black));
    SetCurrentTool(active, 0, 0.0);
    DrawToolInRect(dc, g_toolShapeRect, active);
    DrawToolParameterPanel(dc, g_toolShapeRect, active, g_toolDefinitions[active], g_toolLengths[active],
                           g_toolArbors[active]);
  }
  if (g_ncToolLengthDefined != 0) {
    DrawTemporaryToolStrip(dc);
  } else {
    for (int32_t pocket = 0; pocket < MAGAZINE_POCKETS; ++pocket) DrawPocket(dc, pocket);
  }
  // The kernel and the tool outline find the tool in use as before.
  SetCurrentTool(active, 1, 0.0);
  // The work pitch replaces the 0 used while drawing, so this must stay the last SetCurrentTool
  // call here.
  SetCurrentTool(active, 0, g_workPitch);
  DrawPocketDecoration(dc);
}

void DrawToolDisplay(int32_t mode) {
  if (g_noDisplay != 0 || !platform::IsWindow(g_toolDisplayWindow)) return;
  platform::DeviceContext* dc = platform::GetWindowDC(g_toolDisplayWindow);
  DrawToolDisplayOn(dc, mode);
  // DrawToolDisplayOn returns by itself on a null DC, so only the release needs the test.
  if (dc != nullptr) platform::ReleaseWindowDC(g_toolDisplayWindow, dc);
}
