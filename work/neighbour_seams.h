// TEMPORARY seams to the modules around the work grid that do not exist yet.
// Each is replaced by the owner's own declaration when that module arrives:
//   - the view state the work completes and moves (rotation centre, display
//     step, view centre, eye distance, discoloration bands, stop cell),
//   - the cutting simulation's paint-mark state and watched cell.
// The functions are plain pointers that stay null until their owner sets
// them; the work grid calls them only when set.
#pragma once

#include <cstdint>

// The tool in use (g_activeToolNo) and the seam that makes it current
// (g_setCurrentTool) come with the tool tables.
#include "config/table_reader_seams.h"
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
