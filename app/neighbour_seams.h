// TEMPORARY seams of the keyboard and the shell's commands to shell and view
// modules that do not exist yet. Each is replaced by the owner's own
// declaration when that module arrives: the mouse handling's zoom-rectangle
// and light-drag flags.
#pragma once

#include <cstdint>

// The mouse handling: the zoom-rectangle flag (every key is ignored while it
// is set) and the light drag under way (keys past Ctrl ignored, as during
// the view drag of run_seams.h).
extern int32_t g_zoomRectMode;
extern int32_t g_lightDragging;
