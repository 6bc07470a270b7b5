/*
 * Lays out three dialogs of run options: the block skip switches, the interference checks and the
 * output of optimised NC data. Radio groups are stacked by feeding the y returned for one into the
 * next, with a small gap added. The optimisation dialog does this in two columns at once and
 * places its buttons under the longer one. Positions inside a template are relative to the dialog,
 * and the area is worked out separately from the same measures.
 */
#include "app/resources/run_option_templates.h"

#include <string>

#include "app/resources/template_buttons.h"
#include "app/resources/template_layout.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::Rect;

namespace {

// An output's file name over its auto-naming box, inside its group; returns
// the bottom of the two.
int AddFileNameRows(DialogTemplate& t, int nameId, int autoNameId, int left, int width, int top) {
  // Created empty and marked as a group start, which separates the name and its check box from the
  // radios placed above them.
  t.controls.push_back({nameId, ControlKind::StaticText, "", Rect{left + 8, top + 2, left + width - 6, top + 12},
                        ControlGroupStart});
  t.controls.push_back({autoNameId, ControlKind::CheckBox, "自動ネーミング",
                        Rect{left + 8, top + 14, left + width - 6, top + 24}, 0});
  // The check box ends at top + 24 and 4 units of space follow. Callers reserve the same 28 units
  // in the radio group's box, so the two numbers must change together.
  return top + 28;
}

}  // namespace

DialogTemplate OptionalBlockSkipTemplate() {
  DialogTemplate t;
  t.id = IDD_OPTIONAL_BLOCK_SKIP;
  t.caption = "オプショナルブロックスキップ";
  t.style |= platform::DialogTopMost;
  t.area = Rect{40, 40, 240, 112};
  for (int n = 0; n < 10; ++n) {
    // Two rows of five: n = 7 gives x = 10 + 2 * 38 = 86 and y = 10 + 16 = 26.
    const int x = 10 + (n % 5) * 38;
    const int y = 10 + (n / 5) * 16;
    // The first switch is the plain slash without a number; the others read /1 to /9.
    const std::string text = n == 0 ? "/" : "/" + std::to_string(n);
    // The ids are consecutive from IDC_SKIP_SWITCH_0, and just the first box starts a group, so
    // the ten switches form one.
    t.controls.push_back({IDC_SKIP_SWITCH_0 + n, ControlKind::CheckBox, text, Rect{x, y, x + 32, y + 10},
                          n == 0 ? ControlGroupStart : 0u});
  }
  AddGoAndCancelButtons(t, "OK", 190, 48);
  return t;
}

DialogTemplate InterferenceChecksTemplate() {
  // Each label array is passed with an array of radio ids and a count, so adding or moving a
  // choice means changing the labels, the ids and the count in step.
  static const char* const kRapid[] = {"しない/強行切削", "する/干渉時中断", "する/干渉時一時停止"};
  static const char* const kHolder[] = {"しない/保持具の定義無視", "しない/必要な突出し長算出 - 高速版では無効",
                                        "しない/保持具形状で強行切削 - 高速版では一部対応",
                                        "する/干渉時中断 - 高速版では一部対応",
                                        "する/干渉時一時停止 - 高速版では一部対応"};
  static const char* const kFlute[] = {"しない/強行切削", "しない/強行切削/必要な有効刃長算出 - 高速版では無効",
                                       "する/干渉時中断 - 高速版では一部対応",
                                       "する/干渉時一時停止 - 高速版では一部対応"};
  static const char* const kChip[] = {"しない/強行切削", "しない/強行切削/必要チップ幅算出 - 高速版では無効",
                                      "する/干渉時中断 - 高速版で一部対応", "する/干渉時一時停止 - 高速版では一部対応"};
  DialogTemplate t;
  t.id = IDD_INTERFERENCE_CHECKS;
  t.caption = "各種干渉チェックの設定";
  t.style |= platform::DialogTopMost;
  constexpr int kWidth = 300;
  int y = 6;
  y = AddRadioGroup(t, IDC_RAPID_GROUP, "早送り干渉チェック", 8, y, kWidth, RAPID_CHECK_RADIOS, kRapid, 3) + 4;
  y = AddRadioGroup(t, IDC_HOLDER_GROUP, "アーバー干渉時チェック", 8, y, kWidth, HOLDER_CHECK_RADIOS, kHolder, 5) + 4;
  y = AddRadioGroup(t, IDC_FLUTE_GROUP, "有効刃長チェック", 8, y, kWidth, FLUTE_CHECK_RADIOS, kFlute, 4) + 4;
  y = AddRadioGroup(t, IDC_CHIP_GROUP, "チップチェック/VERTICAL or RADIUS用 ", 8, y, kWidth, CHIP_CHECK_RADIOS,
                    kChip, 4) + 6;
  AddGoAndCancelButtons(t, "OK", 8 + kWidth, y);
  // The height follows the last y, so a longer group enlarges the dialog without further edits.
  t.area = Rect{30, 20, 30 + kWidth + 16, 20 + y + 24};
  return t;
}

DialogTemplate OptimizeNcTemplate() {
  static const char* const kCut[] = {"そのまま", "送り速度（Ｆ値）を最適化", "逃げ動作に変換(特殊用途)"};
  static const char* const kAir[] = {"そのまま", "逃げ動作に変換", "最適化最高速で", "マシン最高速で"};
  static const char* const kCutData[] = {"出力しない", "出力する", "出力して開く", "バイナリ出力",
                                         "バイナリ出力して開く"};
  static const char* const kOptNc[] = {"出力しない", "出力する", "出力して開く"};
  DialogTemplate t;
  t.id = IDD_OPTIMIZE_NC;
  t.caption = "NCデータ最適化";
  t.style |= platform::DialogTopMost;
  constexpr int kColumn = 170;
  constexpr int kLeft = 8;
  // The right column begins 8 units after the left one ends: 8 + 170 + 8 = 186.
  constexpr int kRight = kLeft + kColumn + 8;
  // Left column: what becomes of the cutting and the air moves.
  int left = AddRadioGroup(t, IDC_CUT_PATH_GROUP, "切削部", kLeft, 6, kColumn, OPT_CUT_RADIOS, kCut, 3) + 4;
  // The escape height sits inside the air-move box, under its radios.
  left = AddRadioGroup(t, IDC_AIRCUT_GROUP, "空転部", kLeft, left, kColumn, OPT_AIRCUT_RADIOS, kAir, 4, 18);
  // Placed at the y returned by the radio group, which lies under the last radio and still inside
  // the box.
  t.controls.push_back({IDC_ESCAPE_HEIGHT_LABEL, ControlKind::StaticText, "回避高さ",
                        Rect{kLeft + 8, left + 2, kLeft + 70, left + 12}, ControlGroupStart});
  t.controls.push_back({IDC_ESCAPE_HEIGHT, ControlKind::EditText, "", Rect{kLeft + 74, left, kLeft + 140, left + 12}, 0});
  // Steps over the 18 units reserved in the call above for the escape height; both numbers must
  // match, or the box and the column's bottom disagree.
  left += 18;
  // Right column: the two files, each with its name and auto-naming box.
  int right = AddRadioGroup(t, IDC_CUT_DATA_GROUP, "切削モニタリングデータ", kRight, 6, kColumn, CUT_DATA_RADIOS,
                            kCutData, 5, 28);
  right = AddFileNameRows(t, IDC_CUT_DATA_NAME, IDC_CUT_DATA_AUTO_NAME, kRight, kColumn, right);
  // Starts 4 units under the first file's rows, so the second box moves with whatever the first
  // one holds.
  right = AddRadioGroup(t, IDC_OPT_NC_GROUP, "最適化ＮＣデータ", kRight, right + 4, kColumn, OPT_NC_RADIOS, kOptNc, 3,
                        28);
  right = AddFileNameRows(t, IDC_OPT_NC_NAME, IDC_OPT_NC_AUTO_NAME, kRight, kColumn, right);
  // The columns grow independently, so the buttons go below the lower of the two bottoms, with 6
  // units between.
  const int bottom = (left > right ? left : right) + 6;
  AddGoAndCancelButtons(t, "実行(&G)", kRight + kColumn, bottom);
  t.area = Rect{30, 20, 30 + kRight + kColumn + 8, 20 + bottom + 24};
  return t;
}
