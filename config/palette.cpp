// The shade palette.
#include "config/palette.h"

// Keeps the table of shaded brushes: CreateShadeBrushes sends the red, green and blue of a colour
// through ShadeChannel for each shade and replaces one group's slots, and DeleteShadeBrushes
// empties the table.
platform::Brush* g_shadeBrushes[SHADE_BRUSH_COUNT];

int32_t ShadeChannel(int32_t c, int32_t shade) {
  double value;
  if (shade < 25) {
    // With c = 100, shade 0 gives 40 and shade 24 gives 57.6 + 40 = 97.6, cut to 97.
    value = c * (shade / 50.0 * 1.2) + c * 0.4;
  } else {
    double t = (shade - 25) / 24.0;
    value = t * (255 - c) + c;
  }
  return static_cast<int32_t>(value) & 0xFF;
}

void CreateShadeBrushes(int32_t first, platform::Color color) {
  if (first < 0 || first % SHADES_PER_GROUP != 0 || first + SHADES_PER_GROUP > SHADE_BRUSH_COUNT) return;
  for (int32_t shade = 0; shade < SHADES_PER_GROUP; ++shade) {
    platform::Color shaded = platform::Rgb(ShadeChannel(platform::ColorRed(color), shade),
                                           ShadeChannel(platform::ColorGreen(color), shade),
                                           ShadeChannel(platform::ColorBlue(color), shade));
    // A reference, so the new brush lands in the table itself.
    platform::Brush*& slot = g_shadeBrushes[first + shade];
    platform::DeleteBrush(slot);
    slot = platform::CreateSolidBrush(shaded);
  }
}

void DeleteShadeBrushes() {
  for (platform::Brush*& brush : g_shadeBrushes) {
    platform::DeleteBrush(brush);
    brush = nullptr;
  }
}
