// TEMPORARY seams to the modules around the work grid that do not exist yet.
// Each is replaced by the owner's own declaration when that module arrives:
//   - the cutting simulation's paint-mark state and watched cell,
//   - the NC interpreter's work-coordinate origin.
// The functions are plain pointers that stay null until their owner sets
// them; the work grid calls them only when set.
#pragma once

#include <cstdint>

// The tool in use (g_activeToolNo) and the seam that makes it current
// (g_setCurrentTool) come with the tool tables.
#include "config/table_reader_seams.h"
#include "config/tool_records.h"

// Cutting simulation: the paint-mark state and the watched cell's NC line.
extern int32_t g_paintMarkState;
extern int32_t g_watchedCellLine;

// NC interpreter: the work-coordinate origin (mm).
extern double g_workCoordinateOrigin[3];
