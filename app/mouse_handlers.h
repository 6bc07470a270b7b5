// The main window's mouse: the left button's press, move and release in the
// view by mouse mode, the right button (mode switching during a drag, the
// control-basis note, the mode palette), the wheel, the palette's commands
// and the zoom rectangle that key Z starts. Each handler answers 0.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

intptr_t OnLeftButtonDown(platform::WindowHandle window);
intptr_t OnMouseMove(platform::WindowHandle window);
intptr_t OnLeftButtonUp(platform::WindowHandle window);
intptr_t OnRightButtonDown(platform::WindowHandle window);
intptr_t OnRightButtonUp(platform::WindowHandle window);
// The wheel's signed delta (120 per notch).
intptr_t OnMouseWheel(platform::WindowHandle window, int32_t delta);

// The notches of a wheel delta: 1 up to one notch either way (0 none), else
// whole notches toward zero; reversed with "WHEEL ZOOM" REVERSE.
int32_t WheelNotches(int32_t delta);

// Builds the mode palette (g_mousePalette) and registers its bitmaps and the
// palette commands and command 213.
void CreateMousePalette();
// Key Z with a work: the zoom rectangle is chosen, the tool windows hidden
// (their shown flags kept) and the cursor confined to the view.
void StartZoomRectangle(platform::WindowHandle window);

// The zoom rectangle's band drawn to the cursor (client pixels), and its end
// at the release; each only while it is anchored.
void DrawZoomBand(platform::WindowHandle window, platform::Point cursor);
void CompleteZoomRectangle(platform::WindowHandle window, platform::Point cursor);

// The view from the back buffer with the tool and the tripod over it, and the
// boundary box when `box`: the quick preview of a drag or wheel step.
void ShowViewPreview(platform::WindowHandle window, bool box);
// The tool (when shown, with a work) and the orientation tripod on dc.
void DrawToolAndTripod(platform::DeviceContext* dc);
// The work projected and rendered now.
void RenderWorkNow(platform::WindowHandle window);
