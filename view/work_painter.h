// The work painter: the main window's paint, which copies the back buffer to
// the window or renders it again, the shaded back-to-front render of a
// shaped work into the back buffer, and the shared view DC into which every
// drawing outside the paint goes. UI thread only; in no-display mode nothing
// is drawn.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The main window's paint structure; its dc is the shared view DC, filled by
// BeginPaint during a paint and by AcquireViewDC outside it.
extern platform::PaintInfo g_paintStruct;

// Paint flags, set by whoever changes what is shown, cleared by the paint.
extern int32_t g_fullRepaint;      // 1: the next paint renders the back buffer again
extern int32_t g_redrawOverlays;   // view changed: redraw the view, the panel only on request
extern int32_t g_infoPanelRedraw;  // the panel is to be redrawn as well
extern int32_t g_panPending;       // cleared by every render
extern int32_t g_zoomOutPending;   // cleared by every render
extern int32_t g_firstPaintDone;   // set by the program's first paint

// 1 while the back buffer holds the flat picture of the uniform block
// (RenderFlatBlock), whose outline differs from the shaded render's by the
// truncated node points; the first region redraw after it renders the whole
// view shaded.
extern int32_t g_backBufferFlatBlock;

// The display step and mesh mode of the last full render.
extern int32_t g_renderedDisplayStep;
extern int32_t g_renderedMeshMode;

// Takes the window's DC as the shared view DC: background colour
// "BACKGROUND", opaque background, alternate fill, the panel font and the
// null pen. Returns it.
platform::DeviceContext* AcquireViewDC(platform::WindowHandle window);
// Gives the shared view DC back.
void ReleaseViewDC(platform::WindowHandle window);

// The whole paint of the main window: panel, copy or render, tool, tripod,
// and the start sound at the first paint.
void PaintMainWindow(platform::WindowHandle mainWindow);

// Starts a full render into the back buffer dc: clears it to the background,
// selects the view's clip region and, in mesh mode, draws the mesh instead.
// False when the render is complete (no display, no back buffer, or the mesh).
bool BeginBackBufferRender(platform::DeviceContext* dc);

// Renders a shaped work into the back buffer g_backBufferDc from the node
// screen layer (ProjectWorkGrid must have run since the last view change).
void RenderWorkShaded(int32_t nx, int32_t ny, int64_t count, int32_t lastIx, int32_t lastIy);
