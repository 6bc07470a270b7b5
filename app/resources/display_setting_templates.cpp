/*
 * Builds the layouts of four setting dialogs as plain data, without opening a window. Each
 * function starts from NewTemplate with an id and a caption, adds its groups or fields from top to
 * bottom and returns the finished template by value. The helpers hand back the y at which the next
 * part can begin, so the running y carries the layout down to the buttons and finally into the
 * dialog's height. A part inserted in the middle therefore pushes down what follows it.
 */
#include "app/resources/display_setting_templates.h"

#include "app/resources/setting_template_parts.h"
#include "app/resources/template_layout.h"

using platform::DialogTemplate;
using platform::Rect;

DialogTemplate ResizeSettingsTemplate() {
  DialogTemplate t = NewTemplate(IDD_RESIZE_SETTINGS, "画面サイズ変更/移動時の設定");
  constexpr int kWidth = 220;
  int y = AddRadioRow(t, {IDC_FIT_GROUP, "画面サイズ変更時の被切削材描画サイズ調整"},
                      {{IDC_FIT_YES, "する"}, {IDC_FIT_NO, "しない"}}, 8, 6, kWidth, 50);
  y = AddRadioRow(t, {IDC_FOLLOW_RESIZE_GROUP, "画面サイズ変更時の他パネルの移動"},
                  {{IDC_FOLLOW_RESIZE_YES, "する"}, {IDC_FOLLOW_RESIZE_NO, "しない"}}, 8, y + 4, kWidth, 50);
  y = AddRadioRow(t, {IDC_FOLLOW_MOVE_GROUP, "画面移動時の他パネルの移動"},
                  {{IDC_FOLLOW_MOVE_YES, "する"}, {IDC_FOLLOW_MOVE_NO, "しない"}}, 8, y + 4, kWidth, 50);
  AddOkCancel(t, 8 + kWidth, y + 8);
  // Set last, because the height depends on the final y. The width is kWidth with 8 units on
  // either side, so 220 gives 236 units, from 40 to 276.
  t.area = Rect{40, 40, 40 + kWidth + 16, 40 + y + 32};
  return t;
}

DialogTemplate ExpandRateTemplate() {
  DialogTemplate t = NewTemplate(IDD_EXPAND_RATE, "拡大／縮小率の設定");
  const int y = AddLabelledField(t, {IDC_EXPAND_RATE_LABEL, "拡大／縮小率  EXPAND RATE (&R)："}, IDC_EXPAND_RATE, 8,
                                 10, 170, 40);
  AddOkCancel(t, 222, y + 8);
  t.area = Rect{40, 40, 270, 40 + y + 32};
  return t;
}

DialogTemplate HandToolParametersTemplate() {
  static const char* const kLabels[IDC_HAND_TOOL_FIELD_COUNT] = {
      "溶接盛り高さ    [WELDING(HEIGHT)] (&Y)：", "溶接盛り幅       [WELDING(DEPTH)] (&U)：",
      "グラインダー深さ[GRINDER(DEPTH)] (&G)：",  "グラインダー幅   [GRINDER(WIDTH)] (&I)：",
      "ペーパー深さ          [PAPER(DEPTH)] (&F)：", "ペーパー幅            [PAPER(WIDTH)] (&E)：",
      "ペンキ幅             [BRUSH(WIDTH)] (&K)：", "へら幅                  [HERA(WIDTH)] (&R)："};
  DialogTemplate t = NewTemplate(IDD_HAND_TOOL_PARAMETERS, "各パラメータの設定");
  int y = 8;
  for (int i = 0; i < IDC_HAND_TOOL_FIELD_COUNT; ++i) {
    // Label and field ids both advance with i, 1210 to 1217 beside 129 to 136, so kLabels must
    // keep the order of the field ids: i = 2 pairs the grinder depth text, label 1212, with field
    // 131.
    y = AddLabelledField(t, {IDC_HAND_TOOL_LABEL_0 + i, kLabels[i]}, IDC_WELDING_HEIGHT + i, 8, y, 196, 40);
  }
  AddOkCancel(t, 248, y + 6);
  t.area = Rect{40, 30, 296, 30 + y + 30};
  return t;
}

DialogTemplate InitialConditionTemplate() {
  DialogTemplate t = NewTemplate(IDD_INITIAL_CONDITION, "起動時の状態設定");
  constexpr int kWidth = 190;
  int y = AddCheckColumn(t, {IDC_WINDOW_GROUP, "起動時のウィンドウの状態"},
                         {{IDC_SAVE_PLACEMENT, "前回のウィンドウ位置とサイズを反映"},
                          {IDC_SHOW_COMMAND_MENU, "コマンドメニューを表示"},
                          {IDC_SHOW_TOOL_DIALOG, "工具表示ダイアログを表示"}},
                         8, 6, kWidth);
  y = AddCheckColumn(t, {IDC_SAVE_COLOR_GROUP, "色設定の保存"},
                     {{IDC_SAVE_WORK_COLOR, "被切削材関連色"},
                      {IDC_SAVE_TOOL_COLOR, "工具関連色"},
                      {IDC_SAVE_LINE_COLOR, "線表示関連色"},
                      {IDC_SAVE_BACKGROUND, "背景色"}},
                     8, y + 4, kWidth);
  AddOkCancel(t, 8 + kWidth, y + 8);
  t.area = Rect{40, 40, 40 + kWidth + 16, 40 + y + 32};
  return t;
}
