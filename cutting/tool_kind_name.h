// The display name of a tool: its NAME from the tool table, else the name of
// its kind in the chosen language. Shown by the tool display and written by
// the tool-check report.
#pragma once

#include <cstddef>

#include "config/tool_records.h"

// Writes the name into text (size bytes, terminated, cut on a character
// boundary) and returns text. An empty slot is "No Tool"; kind 6 is an
// "Oval-R Mill" when d2 > d0 / 2; kind 0 and unknown kinds "Other Tool".
char* GetToolKindName(const ToolDefinition& tool, char* text, size_t size);
