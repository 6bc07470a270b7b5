// TEMPORARY seams to the modules around the work grid that do not exist yet.
// Each is replaced by the owner's own declaration when that module arrives:
//   - the shell's open flags of the Merge command and of a tilted load, with
//     the tilted load's swing settings, and the output path of its work save.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"

// The tool in use (g_activeToolNo) comes with the tool tables.
#include "config/tool_records.h"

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
