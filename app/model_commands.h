// The Basic Model command (choose and load the reference shape of the
// difference painting), the Merge Work command (merge a second model into
// the work), and the Basic Model step the save and modifier plug-ins share.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The merge priority the "Merge Work" dialog chooses: g_mergePriority
// (work/work_edits.h).

// Registers CMD_BASIC_MODEL and CMD_MERGE_WORK.
void RegisterModelCommandHandlers();

// The Basic Model's heights on the work grid for a plug-in, loaded from its
// path first when one is set (a successful load enables the difference
// painting); null when there are none.
float* BasicModelForPlugin(platform::WindowHandle window);
