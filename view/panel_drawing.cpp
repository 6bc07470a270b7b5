/*
 * Lends panel code a device context for one scope, draws cells and plain texts on it, and turns
 * numbers into panel text. Both drawing functions put back the context settings they change before
 * returning.
 */
#include "view/panel_drawing.h"

#include <cmath>

#include "config/command_line_flags.h"
#include "config/controller_settings.h"
#include "config/main_window_objects.h"
#include "platform/text.h"
#include "view/work_painter.h"

PanelDc::PanelDc() {
  if (g_noDisplay != 0) return;
  dc_ = g_paintStruct.dc;
  // A context already in the paint structure is borrowed: acquired_ stays false, so the destructor
  // leaves its release to whoever took it.
  if (dc_ != nullptr || g_mainWindow == platform::kNoWindow) return;
  dc_ = AcquireViewDC(g_mainWindow);
  acquired_ = true;
}

PanelDc::~PanelDc() {
  if (acquired_) ReleaseViewDC(g_mainWindow);
}

void DrawPanelCell(platform::DeviceContext* dc, const platform::Rect& rect, const char* text,
                   platform::CellEdge edge, platform::Color color) {
  const platform::Color previous = platform::SetTextColor(dc, color);
  platform::DrawStatusText(dc, rect, text, edge);
  platform::SetTextColor(dc, previous);
}

void DrawPanelText(platform::DeviceContext* dc, const platform::Rect& rect, const char* text,
                   platform::TextAlign align, platform::Color color) {
  const platform::Color previousColor = platform::SetTextColor(dc, color);
  const platform::BackgroundMode previousMode = platform::SetBackgroundMode(dc, platform::BackgroundMode::Transparent);
  platform::DrawTextInRect(dc, rect, text, align);
  platform::SetBackgroundMode(dc, previousMode);
  platform::SetTextColor(dc, previousColor);
}

std::string FormatPanelNumber(double value) {
  // The decimals follow the unit: at 1000, 12.3456 becomes two tabs and "12.346" padded to nine
  // characters.
  if (g_ncUnit == 1000) return platform::FormatC("\t\t%9.3f", value);
  if (g_ncUnit == 100) return platform::FormatC("\t\t%8.2f", value);
  return platform::FormatC("\t\t%10.4f", value);
}

std::string FormatPanelDifference(double value) {
  // A value that rounds to zero is shown without its sign.
  return platform::FormatC("\t\t%10.5f", std::fabs(value) < 0.000005 ? 0.0 : value);
}
