// The points picked on the work (work/picked_points.h) written out as a
// small NC program that traces them: each stroke approached at rapid from
// above, followed at cutting feed, left upwards at rapid.
#pragma once

#include "work/picked_points.h"

// The output path chosen in the save dialog.
extern char g_defaultOutputName[256];

// Writes the picked path to g_defaultOutputName: whole least increments of
// the controller ("%ld", truncated toward zero), the program starting where
// the tool stands, taken as X0 Y0, at the safe height of the tool's Z, with
// the EOR first and last unless it is a blank, and no feed word. Nothing is
// written without a picked point; a file that cannot be made is left as it
// was.
void WritePickedPathAsNc();
