// What the NC-comment and the reader plug-ins share when they bring tool 0
// (the temporary tool the NC program defines): the buffers a module writes
// into, the checks of what it hands back, and making tool 0 current.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/plugins.h"
#include "config/tool_records.h"

// The bytes agreed for a tool name or a record's line text.
inline constexpr int32_t PLUGIN_TEXT_BYTES = 256;

// Completes the dimensions a tool of its kind derives from the others
// (f32, angles in degrees): BALL both corner fields, BULL the corner and the
// flat part, TAPERBALL the diameter from the ball radius and the side taper,
// RADIUS the flat part from the corner and its height. Other kinds stay.
void CompleteToolDimensions(ToolDefinition& tool);

// A zeroed buffer for a text the module writes (agreed bytes and slack).
struct ModuleTextBuffer {
  char bytes[PLUGIN_TEXT_BYTES + MODULE_BUFFER_SLACK] = {};
};

// The name a module wrote: none when empty, else its own string (UTF-8,
// converted from code page 932 when it is not, at most 255 bytes cut on a
// character boundary).
std::optional<std::string> TakeModuleToolName(const ModuleTextBuffer& name);

// A copy of text a module may write into without changing the original: at
// least the agreed bytes plus slack, zero-filled after the text.
std::vector<char> ModuleTextCopy(const char* text);

// A length kind outside NONE..LENGTH3 counts as NONE; an arbor whose section
// count lies outside 0..10 is not loaded.
void CheckModuleToolLength(ToolLength& length);
void CheckModuleArbor(ArborDefinition& arbor);

// Makes tool 0 current (unwidened with the display refreshed, then for the
// work pitch) and repaints the tool display window at once when it is shown.
void MakeNcToolCurrent();
