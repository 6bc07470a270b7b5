// The link to the external text editor.
#pragma once

#include <cstdint>

// The editor's kind: 1 Hidemaru or Maruo, 2 TeraPad, 3 K2Editor,
// 99 the editor plug-in, 0 other.
extern int32_t g_editorKind;
// 1 when the tracked editor shows the selected NC program.
extern int32_t g_editorShowsNc;
