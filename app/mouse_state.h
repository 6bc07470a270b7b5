// The state of the main window's mouse handling: what the left button is
// doing in the view, the held flags of the hand tools, the right button, the
// mode palette and the zoom rectangle. UI thread only. The mouse mode itself
// is g_mouseMode (config/main_window_objects.h).
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/menu.h"

// The mouse modes: what the left button does in the view.
inline constexpr int32_t MOUSE_MODE_MEASURE = 1;
inline constexpr int32_t MOUSE_MODE_WELDING = 2;
inline constexpr int32_t MOUSE_MODE_GRINDER = 3;
inline constexpr int32_t MOUSE_MODE_PAPER = 4;
inline constexpr int32_t MOUSE_MODE_NC_SEARCH = 5;
inline constexpr int32_t MOUSE_MODE_BRUSH = 6;
// 7, the spatula: MOUSE_MODE_SPATULA (work/strokes.h).
inline constexpr int32_t MOUSE_MODE_WATCH_CELL_EXACT = 8;
inline constexpr int32_t MOUSE_MODE_WATCH_CELL_ANY = 9;
inline constexpr int32_t MOUSE_MODE_ROTATE = 11;
inline constexpr int32_t MOUSE_MODE_ZOOM = 12;
inline constexpr int32_t MOUSE_MODE_PAN = 13;
inline constexpr int32_t MOUSE_MODE_LIGHT = 14;

// A left drag of modes 11 to 13 (the view) or 14 (the light) is under way.
extern int32_t g_viewDragging;
extern int32_t g_lightDragging;
// The left button holds a tool operation (measure uses g_measureButtonDown,
// the brush and spatula the flags of work/strokes.h).
extern int32_t g_weldingHeld;
extern int32_t g_grinderHeld;
extern int32_t g_paperHeld;
// The left button holds a watch-cell pick: 1 exact height, 2 any height.
extern int32_t g_watchCellHeld;
// The right button is held.
extern int32_t g_rightHeld;
// The palette was opened and its dismissal has not been seen yet.
extern int32_t g_paletteOpen;
// The control-basis note is shown (its modeless window, or none).
// The zoom rectangle: chosen (key Z), anchored (the press), the anchor and the
// last end point (client pixels).
extern int32_t g_zoomRectMode;
extern int32_t g_zoomRectAnchored;
extern platform::Point g_zoomRectAnchor;
extern platform::Point g_zoomRectEnd;
// The mode palette, made with the main window.
extern platform::MenuHandle g_mousePalette;

// Every flag above back to its start (the palette stays).
void ResetMouseHandlingState();
