// The NC data menu's commands for the program itself: selecting it (with a
// block work fitted to its cutting moves when asked), writing the
// cutting-information report and opening it in the external editor.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The box of the fitting work: the cutting moves' extents widened by the X
// and Y margins, from 10 mm below the deepest cut to the highest cut plus
// the Z margin. A program without a cutting move in X or Y takes X and Y of
// all moves and lies 5 to 15 mm below their lowest Z (base 10 mm lower still).
struct FittingBox {
  double min[3];
  double max[3];
};
FittingBox FittingWorkBox(const double cutMin[3], const double cutMax[3], const double pathMin[3],
                          const double pathMax[3], const float margin[3]);

// CMD_SELECT_NC and CMD_SELECT_NC_FIT_WORK. 1 when a command-line NC file
// was not found, else 0.
intptr_t SelectNcCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
// CMD_REPORT: the data check and the report; lparam 1 for an unattended run
// (the report is then not opened).
intptr_t ReportCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
// CMD_EDIT_NC: the selected text program in the external editor.
intptr_t EditNcCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
