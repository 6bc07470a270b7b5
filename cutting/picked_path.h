// The points picked on the work (the strokes of the brush and hand tools and
// the picks of the picking modes) and their output as a small NC program
// that traces them: each stroke approached at rapid from above, followed at
// cutting feed, left upwards at rapid.
#pragma once

#include <cstdint>

// The picked-point list, allocated at program start: points in control
// coordinates (mm), and per point 1 when the stroke goes on to the next point,
// 0 when the pen lifts after it. g_pickedPointCount of them are valid.
constexpr int32_t PICKED_POINT_LIMIT = 10000;
extern float (*g_pickedPoints)[3];
extern uint8_t* g_pickedPointLinks;
extern int32_t g_pickedPointCount;

// The output path chosen in the save dialog.
extern char g_defaultOutputName[256];

// Writes the picked path to g_defaultOutputName: whole least increments of
// the controller ("%ld", truncated toward zero), the program starting where
// the tool stands, taken as X0 Y0, at the safe height of the tool's Z, with
// the EOR first and last unless it is a blank, and no feed word. Nothing is
// written without a picked point; a file that cannot be made is left as it
// was.
void WritePickedPathAsNc();
