// The shade palette of the work surface: 21 colour groups of 50 solid
// brushes, colour index = group * 50 + shade (shade 0 darkest, 49 white).
// Groups: 0 work, 1..15 pens (or the cut directions as 1..3, or the user
// colour as 1, by colour mode), 16..18 the Z colour bands, 19 penki, 20 the
// highlight (pure red). A group the colour mode does not use stays null.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

constexpr int32_t SHADE_BRUSH_COUNT = 1050;
constexpr int32_t SHADES_PER_GROUP = 50;

extern platform::Brush* g_shadeBrushes[SHADE_BRUSH_COUNT];

// One channel c (0..255) of shade 0..49: shades 0..24 run from 0.4 c to
// 0.976 c, shades 25..49 from c to 255.
int32_t ShadeChannel(int32_t c, int32_t shade);

// Makes the 50 brushes of one group from the colour and stores them from
// index first on (a multiple of 50 below 1050; other values do nothing);
// brushes held there before are deleted.
void CreateShadeBrushes(int32_t first, platform::Color color);

// Deletes every brush of the palette and leaves the entries null.
void DeleteShadeBrushes();
