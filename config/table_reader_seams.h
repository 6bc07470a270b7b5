// TEMPORARY seams of the table readers to modules that do not exist yet.
// Each is replaced by its owner's own declaration when that module arrives:
//   - the tool outline drawing: AllocateToolProfileBuffers.
// A null pointer means the module is not there: the call is skipped.
#pragma once

#include <cstdint>

// Allocates the tool-profile display buffers.
extern void (*g_allocateToolProfileBuffers)();
