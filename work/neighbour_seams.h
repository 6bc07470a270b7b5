// TEMPORARY seams to the modules around the work grid that do not exist yet.
// Each is replaced by the owner's own declaration when that module arrives:
//   - the view state the work completes and moves (rotation centre, display
//     step, view centre, eye distance, discoloration bands, stop cell),
//   - the cutting simulation's paint-mark state and watched cell,
//   - the shell's switch for the keep-alive of long loops,
//   - the shell's progress display,
//   - the view's projection and the device context the STL wireframe is
//     drawn over,
//   - the shell's open flags of the Merge command and of a tilted load, with
//     the tilted load's swing settings, and the output path of its work save.
// The functions are plain pointers that stay null until their owner sets
// them; the work grid calls them only when set.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The tool in use (g_activeToolNo) comes with the tool tables.
#include "config/tool_records.h"

// View: sets g_viewCentreX/Y to the centre of the work box.
extern void (*g_setRotationCentreAtWorkCentre)();
// View: recomputes the displayed lattice (recompute flag 1).
extern void (*g_setDisplayStep)(int32_t recompute);
extern double g_viewCentreX;  // view (rotation) centre relative to the grid origin (mm)
extern double g_viewCentreY;
extern double g_eyeDistance;  // perspective eye distance (mm)
extern float g_discolorLower[3];     // lower Z of the three discoloration bands
extern float g_discolorUpper[3];     // upper Z
extern int32_t g_discolorUserSet[3]; // 1 when the user set the band
extern int64_t g_stopCell;           // picked stop node; cell count + 1 when none

// Cutting simulation: the paint-mark state and the watched cell's NC line.
extern int32_t g_paintMarkState;
extern int32_t g_watchedCellLine;

// Shell: long loops call KeepAlive only while this is 1 (set at start-up).
extern int32_t g_keepAliveEnabled;

// Progress display: starts it over a total (totalGiven 0: the size of the
// file at path) with the caption of the language; adds to the counter;
// shows the counter (force 0: only when the shown value changed); ends it.
extern void (*g_startProgress)(platform::WindowHandle window, int32_t totalGiven, uint64_t total,
                               const char* path, const char* japanese, const char* english);
extern void (*g_addProgress)(int32_t n);
extern void (*g_updateProgress)(int32_t force);
extern void (*g_endProgress)();

// View: projects a point (X, Y relative to the grid origin, Z absolute) to
// the screen, truncating toward zero.
extern void (*g_projectPointToScreen16)(double x, double y, double z, int16_t* screenX,
                                        int16_t* screenY);
// The device context drawn over the view (null: nothing is drawn).
extern platform::DeviceContext* g_viewDc;

// Shell: the open flags of the Merge command and of a tilted load, and the
// tilted load's swing: axis 0 X, 1 Y, 2 Z, the centre, the angle's sine and
// cosine.
extern int32_t g_openForMerge;
extern int32_t g_openForSwing;
extern int32_t g_swingAxis;
extern double g_swingCentre[3];
extern double g_swingSin;
extern double g_swingCos;

// Shell: the output path of the work save command and of the unattended output.
extern char g_exportPath[256];
