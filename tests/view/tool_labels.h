// The tool display's parameter labels as the menu texts set them, for tests
// that draw the parameter column without the main window.
#pragma once

#include "view/tool_display.h"

inline const char* const JAPANESE_TOOL_LABELS[TOOL_DISPLAY_LABEL_COUNT] = {
    "直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角", "有効", "突出", "TopR", "Cp-w", "首下", "Tp-L", "Ｓ径"};
inline const char* const ENGLISH_TOOL_LABELS[TOOL_DISPLAY_LABEL_COUNT] = {
    "Dia ", "C-r ", "E-w ", "F-h ", "BotA", "SidA", " H  ", "Len ", "TopR", "Cp-w", " Lu ", " Lt ", " Ds "};

inline void UseToolLabels(const char* const* labels) {
  for (int i = 0; i < TOOL_DISPLAY_LABEL_COUNT; ++i) g_toolDisplayLabels[i] = labels[i];
}
