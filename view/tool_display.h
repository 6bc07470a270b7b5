// The tool display window's drawing state.
#pragma once

#include <cstdint>

// How much of the tool the side views show: 0, 1 or 2.
extern int32_t g_toolPanelVariant;
