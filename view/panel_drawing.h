// What the information panel and the tool display draw with: the panel's
// device context, status-text cells in the platform's cell colours, plain
// texts in a named colour, and the panel's number formats by CTL UNIT.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"

// The DC the panel draws on for one call: the paint's (or an already taken
// shared view DC), else the main window's taken here and given back at the
// end of the scope. Null in no-display mode or without a window.
class PanelDc {
 public:
  PanelDc();
  ~PanelDc();
  PanelDc(const PanelDc&) = delete;
  PanelDc& operator=(const PanelDc&) = delete;
  platform::DeviceContext* dc() const { return dc_; }

 private:
  platform::DeviceContext* dc_ = nullptr;
  bool acquired_ = false;
};

// A status-text cell in the cell text colour (or the colour given), whatever
// text colour the context holds; the context's text colour is kept.
void DrawPanelCell(platform::DeviceContext* dc, const platform::Rect& rect, const char* text,
                   platform::CellEdge edge, platform::Color color = platform::kCellTextColor);
// Plain text on a transparent background in the colour; the context's text
// colour and background mode are kept.
void DrawPanelText(platform::DeviceContext* dc, const platform::Rect& rect, const char* text,
                   platform::TextAlign align, platform::Color color);

// A coordinate, extent or measurement by CTL UNIT: "\t\t%9.3f" (1000),
// "\t\t%8.2f" (100), "\t\t%10.4f" (any other).
std::string FormatPanelNumber(double value);
// A difference value: "\t\t%10.5f", a magnitude below 0.000005 shown as 0.
std::string FormatPanelDifference(double value);
