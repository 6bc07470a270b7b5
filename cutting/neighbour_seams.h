// TEMPORARY seam of the current tool to a module that does not exist yet,
// replaced by its owner's own declaration when it arrives:
//   - the tool display: the tool outline.
// A null function pointer means the module is not there: the call is skipped.
#pragma once

// Rebuilds the tool outline of the tool display from the current tool.
extern void (*g_buildToolProfile)();
