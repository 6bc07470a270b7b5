// The link to the external text editor.
#pragma once

#include <cstdint>

#include "config/settings.h"

// 1 when the tracked editor shows the selected NC program.
extern int32_t g_editorShowsNc;
