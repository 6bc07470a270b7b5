// TEMPORARY seams of the table readers to modules that do not exist yet.
// Each is replaced by its owner's own declaration when that module arrives:
//   - the current tool assembly: SetCurrentTool, the corner-centre height,
//     the protrusion and the current attachment copy;
//   - the tool outline drawing: AllocateToolProfileBuffers.
// A null pointer means the module is not there: the call is skipped.
#pragma once

#include <cstdint>

#include "config/tool_records.h"

// SetCurrentTool(tool, refreshDisplay, pitch): makes that magazine number
// the tool in use and rebuilds the assembly (pitch 0 builds it unwidened).
extern void (*g_setCurrentTool)(int32_t tool, int32_t refreshDisplay, double pitch);
// Left by SetCurrentTool: the corner centre's height above the tip, and the
// height above the tip where the assembly's arbor ends.
extern double g_toolCornerCentreZ;
extern double g_toolProtrusion;
// The attachment mounted on the tool in use (shape 0: none).
extern AttachmentDefinition g_currentAttachment;

// Allocates the tool-profile display buffers.
extern void (*g_allocateToolProfileBuffers)();
