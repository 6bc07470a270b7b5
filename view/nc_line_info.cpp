// The NC strip above the view: its label and text cells by g_ncInfoMode,
// and the panel's bounded text formatting.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/language.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "platform/text.h"
#include "view/info_panel.h"
#include "view/panel_drawing.h"
#include "view/view_state.h"

namespace {

using platform::CellEdge;

constexpr platform::Color PICKED_LINE_RED = platform::Rgb(255, 0, 0);
constexpr platform::Color SUB_MOVE_YELLOW = platform::Rgb(255, 255, 0);

// The reader plug-in's record by its motion code; state 2 shows the feed too.
const char* RecordFormat(int32_t motion, bool withFeed) {
  // A rapid has no feed field even in this table, so its format takes three values where the
  // others take four.
  static const char* const CURRENT[5] = {
      "RAPID:%9.3f,%9.3f,%9.3f", "LINE:%9.3f,%9.3f,%9.3f , FEED=%9.3f", "ARC(CW):%9.3f,%9.3f,%9.3f , FEED=%9.3f",
      "ARC(CCW):%9.3f,%9.3f,%9.3f , FEED=%9.3f", "OTHER:%9.3f,%9.3f,%9.3f , FEED=%9.3f"};
  static const char* const PICKED[5] = {"RAPID    %9.3f,%9.3f,%9.3f", "LINE     %9.3f,%9.3f,%9.3f",
                                        "ARC(CW)  %9.3f,%9.3f,%9.3f", "ARC(CCW) %9.3f,%9.3f,%9.3f",
                                        "OTHER    %9.3f,%9.3f,%9.3f"};
  // Codes 0 to 3 select their own entry; a negative or higher code falls to OTHER at index 4.
  const int32_t index = motion >= 0 && motion <= 3 ? motion : 4;
  return withFeed ? CURRENT[index] : PICKED[index];
}

// The text buffer must hold PANEL_TEXT_BYTES, because FormatPanelText is given no size and relies
// on that length.
void FormatRecord(char* text, bool withFeed) {
  const double* end = g_nc.pluginRecordEnd;
  // A format without a feed leaves the extra value unread.
  FormatPanelText(text, RecordFormat(g_nc.pluginRecordMotion, withFeed), end[0], end[1], end[2],
                  g_nc.pluginRecordFeed);
}

bool ReadByPlugin() { return g_nc.activeReadPlugin >= 0; }

void DrawStrip(platform::DeviceContext* dc, const char* label, const char* text) {
  DrawPanelCell(dc, g_ncLineLabelRect, label, CellEdge::Sunken);
  DrawPanelCell(dc, g_ncLineTextRect, text, CellEdge::Sunken);
}

void DrawCurrentLine(platform::DeviceContext* dc) {
  char label[PANEL_TEXT_BYTES];
  char text[PANEL_TEXT_BYTES];
  FormatPanelText(label, "\t\t%ld:", static_cast<long>(g_currentNcLineNo));
  if (ReadByPlugin()) {
    FormatRecord(text, true);
  } else {
    // The NC text goes in as an argument, not as the format, so a percent sign in a program line
    // is printed as it is.
    FormatPanelText(text, "%s", g_currentNcText);
  }
  DrawStrip(dc, label, text);
}

// The line that cut the picked cell: its number plain and right-aligned in
// the label, red for a line of the program, yellow for a generated sub-move.
void DrawPickedLine(platform::DeviceContext* dc) {
  // The sign carries the kind of line: 120 is drawn in red as 120, -120 in yellow as 120 too. Zero
  // also counts as yellow.
  const platform::Color color = g_pickedCellLine > 0 ? PICKED_LINE_RED : SUB_MOVE_YELLOW;
  char number[PANEL_TEXT_BYTES];
  FormatPanelText(number, "%ld: ", std::labs(static_cast<long>(g_pickedCellLine)));
  // The empty cell comes first because it paints the frame and ground on which the coloured number
  // is then written.
  DrawPanelCell(dc, g_ncLineLabelRect, "", CellEdge::Sunken);
  DrawPanelText(dc, g_ncLineLabelRect, number, platform::TextAlign::Right, color);
  if (ReadByPlugin()) {
    char text[PANEL_TEXT_BYTES];
    FormatRecord(text, false);
    DrawPanelCell(dc, g_ncLineTextRect, text, CellEdge::Sunken, color);
    return;
  }
  DrawPanelCell(dc, g_ncLineTextRect, "", CellEdge::Sunken);
  DrawPanelText(dc, g_ncLineTextRect, g_currentNcText, platform::TextAlign::Left, color);
}

}  // namespace

// Besides drawing, this adjusts the line state that belongs to some modes. Without a DC it returns
// before the switch, so those assignments do not happen either.
void DrawNcLineInfo() {
  PanelDc panel;
  platform::DeviceContext* dc = panel.dc();
  if (dc == nullptr) return;
  const char* programLabel = LanguageText("\tNC\uff83\uff9e\uff70\uff80\t", "\tNcdata\t");
  switch (g_ncInfoMode) {
    case NC_INFO_NONE:
      DrawStrip(dc, programLabel, LanguageText("- \u672a\u9078\u629e -", "- Not Selected -"));
      break;
    case NC_INFO_PROGRAM:
      // Showing the program's path also puts the current line back to 1 and drops the picked line.
      g_currentNcLineNo = 1;
      g_pickedCellLine = 0;
      DrawStrip(dc, programLabel, g_ncPath);
      break;
    case NC_INFO_CURRENT_LINE:
      g_pickedCellLine = 0;
      DrawCurrentLine(dc);
      break;
    // Unlike the program, current-line and off-work modes, this one leaves g_pickedCellLine as it
    // was.
    case NC_INFO_NOT_CUT:
      DrawStrip(dc, "", LanguageText("\u305d\u3053\u306f\u9078\u629e\u4e2d\u306eNC\u30c7\u30fc\u30bf\u3067\u5207\u524a\u3055\u308c\u3066\u3044\u307e\u305b\u3093", "Not Cut"));
      break;
    case NC_INFO_OFF_WORK:
      g_pickedCellLine = 0;
      DrawStrip(dc, "", "-");
      break;
    case NC_INFO_BLANK:
      DrawStrip(dc, "", "");
      break;
    case NC_INFO_PICKED_LINE:
      DrawPickedLine(dc);
      break;
    // An unknown mode leaves the strip's earlier content on the screen.
    default:
      break;
  }
}

void FormatPanelText(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the second pass needs its own copy, made before the first
  // runs.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative length reports a formatting error and is treated as empty text, so the buffer still
  // ends up as a valid empty string.
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  // At most 257 bytes are kept, which leaves the last of the 258 for the terminator. The result is
  // used as a view of text, so text must live until the copy is done.
  const std::string_view cut = platform::CutUtf8(text, PANEL_TEXT_BYTES - 1);
  std::memcpy(buffer, cut.data(), cut.size());
  buffer[cut.size()] = '\0';
}
