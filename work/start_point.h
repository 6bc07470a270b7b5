// Where the run starts on a new work.
#pragma once

#include <cstdint>

// 1 while g_toolPosition is a machine position: the start point that BOX-TOP
// or CURRENT placed on a new work. The next interpreter reset expresses it
// in the work system the run starts in and clears this; 0 while it is in
// program coordinates (a run's positions, -S, a specified point).
extern int32_t g_toolPositionOnMachine;
