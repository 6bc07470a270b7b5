// The Basic Model command (choose and load the reference shape of the
// difference painting), the Merge Work command (merge a second model into
// the work), and the Basic Model step the save and modifier plug-ins share.
#pragma once

#include <cstdint>

#include "platform/window.h"

// +1 the higher surface wins the merge, -1 the lower one (the "Merge Work"
// dialog's choice).
extern int32_t g_mergePriority;

// Registers CMD_BASIC_MODEL and CMD_MERGE_WORK.
void RegisterModelCommandHandlers();

// The Basic Model's heights on the work grid for a plug-in, loaded from its
// path first when one is set (a successful load enables the difference
// painting); null when there are none.
float* BasicModelForPlugin(platform::WindowHandle window);
