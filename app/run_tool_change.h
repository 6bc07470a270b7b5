// The tool change of a run: decided at every move while a T number is
// pending, by the machine's "ATC TYPE" and the block's M06.
#pragma once

#include <cstdint>

// Decides and carries out the change for the pending T (g_nc.tNumber).
// Returns 0, or the number of the tool to mount when the tool table has no
// such tool (nothing is mounted then).
int32_t ChangeToolForMove();
// The same decision with another way of mounting: mount(tool, wait2) makes
// the tool current (false when the tool table has no such tool); a
// pre-selection only records the selected tool and repaints the tool window.
int32_t DecideToolChange(bool (*mount)(int32_t tool, bool wait2));
// Mounts tool (mount steps 1-7); wait2 reverses the tool window's paint modes
// and keeps the pending T. False, with nothing mounted, when the tool table
// has no such tool.
bool MountTool(int32_t tool, bool wait2);
// Whether the tool table defines tool.
bool ToolInTable(int32_t tool);
