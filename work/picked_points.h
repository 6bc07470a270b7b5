// The picked-point list: the points the brush, the hand tools and the picks
// leave along the mouse, in control coordinates (world minus the work
// coordinate origin), each with its stroke link (1 the stroke goes on after
// the point, 0 pen up). Allocated at program start for PICKED_POINT_LIMIT
// points and freed at exit; the picked-path output writes it as an NC
// program, the information panel shows the last point.
#pragma once

#include <cstdint>

inline constexpr int32_t PICKED_POINT_LIMIT = 10000;
extern float (*g_pickedPoints)[3];       // PICKED_POINT_LIMIT points
extern uint8_t* g_pickedPointLinks;      // PICKED_POINT_LIMIT links
extern int32_t g_pickedPointCount;       // points taken
// The last picked point (control coordinates: world minus the work origin).
extern double g_lastPickPoint[3];

// The stroke under way: the cell its last step ended on (-1, -1 none) and
// the grinder's level (999999.0 while not set; the mouse-up sets it back).
inline constexpr float GRINDER_LEVEL_UNSET = 999999.0f;
extern int32_t g_strokeLastIx;
extern int32_t g_strokeLastIy;
extern float g_grinderLevel;

// The list empty, no stroke under way (the points themselves stay allocated).
void ResetStrokeState();
