// Turning, zooming and moving the view and turning the light with mouse
// drags and the wheel, and the quick previews a drag shows instead of a new
// render: the work's boundary box and the light direction line. The mouse
// handlers of the main window decide when a drag runs and call one step
// per mouse move; the inertia spin repeats the last step from the state
// below. UI thread only; every step does nothing without a work.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The reference cursor position (client pixels), replaced whenever a step
// was taken; the mouse handlers set it when a drag begins.
extern platform::Point g_mousePos;
// The millisecond tick at the start of the last rotation or light step; 0
// after a zoom or pan step.
extern uint32_t g_dragTick;
// 1 when the last rotation or light step changed the azimuth, 2 the elevation.
extern int32_t g_dragAxis;
// The signed number of 2.5-degree steps of the last rotation or light step.
extern int32_t g_dragStep;

// An angle in degrees brought into [0, 360), however many turns it is off.
float WrapDegrees(double degrees);

// The drag state back to its start values (ResetViewState calls it).
void ResetMouseViewState();

// One step of a view drag: mouse mode 11 rotates, 12 zooms, any other pans.
void DragViewByMouse(platform::WindowHandle window);
// One step of a light drag.
void DragLightDirectionByMouse(platform::WindowHandle window);
// Zooms by wheel notches: positive enlarge by 1.1 per notch, zero or
// negative reduce.
void ZoomViewByWheel(platform::WindowHandle window, int16_t notches);

// The work's bounding box as 12 edges with the red wide pen.
void DrawWorkBoundaryBox(platform::DeviceContext* dc);
// The light direction from the rotation centre: the red wide pen when
// highlighted (during a light drag), else the dotted red pen.
void DrawLightDirection(platform::DeviceContext* dc, int32_t highlight);
