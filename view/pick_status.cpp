// What a pick tells outside the view: the cell's attributes in the status
// bar, and the question before a thinned display is printed or saved.
#include <string>

#include "config/command_line_flags.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/message_box.h"
#include "platform/status_bar.h"
#include "platform/text.h"
#include "view/picking.h"

namespace {

constexpr int32_t kGuidanceNo = 0;
constexpr int32_t kGuidanceYes = 1;

std::string PenText(uint8_t attributes) {
  // The pen number is split around the cut direction bits, which the mask drops: bits 1 to 3 hold
  // its low part, and bit 6 lands on 32 after the shift. Subtracting 24 turns 32..39 into 8..15,
  // so 0x46 gives 35 and then pen 11.
  int32_t pen = (attributes >> 1) & 0x27;
  if (pen >= 8) pen -= 24;
  return pen == 0 ? std::string() : platform::FormatC("ペン番号:%d", pen);
}

}  // namespace

void ShowCellAttributes(uint8_t attributes) {
  if (g_noDisplay != 0 || !platform::HasStatusBar(g_mainWindow)) return;
  static const char* const CUT_DIRECTIONS[4] = {"", "アップカット部", "ダウンカット部", "垂直加工部"};
  const std::string texts[4] = {PenText(attributes), CUT_DIRECTIONS[(attributes >> 4) & 3],
                                (attributes & 0x80) != 0 ? "ユーザー特定部" : "", (attributes & 0x01) != 0 ? "ペンキ" : ""};
  // All four parts are written for each cell, also where an attribute is absent, so that no text
  // of an earlier cell stays behind.
  for (int32_t i = 0; i < 4; ++i) platform::SetStatusBarText(g_mainWindow, 3 + i, texts[i], true);
}

int32_t AskDetailDisplay(platform::WindowHandle window) {
  if (g_displayGuidance == kGuidanceNo) return 0;
  // Any setting other than No or Yes refines without asking.
  if (g_displayGuidance != kGuidanceYes) return 1;
  const int answer = platform::MessageBox(window, LanguageText("精度を上げても良いですか？", "Detail Display?"),
                                          LanguageText("現在表示が間引かれています", "Skip Displaying"),
                                          platform::BoxYesNo | platform::BoxIconQuestion | platform::BoxTopMost);
  // Only an explicit Yes refines; any other result keeps the thinned display.
  return answer == platform::AnswerYes ? 1 : 0;
}
