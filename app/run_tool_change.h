// The tool change of a run: decided at every move while a T number is
// pending, by the machine's "ATC TYPE" and the block's M06.
#pragma once

#include <cstdint>

// Decides and carries out the change for the pending T (g_nc.tNumber).
void ChangeToolForMove();
// Mounts tool (mount steps 1-7); wait2 reverses the tool window's paint modes
// and keeps the pending T.
void MountTool(int32_t tool, bool wait2);
