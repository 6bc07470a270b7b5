// The mode palette's pictures, by resource number: 32 x 32 monochrome
// pictures written as text, one string per row from the top ('#' black, any
// other character white).
#pragma once

#include "platform/menu.h"

struct PaletteBitmapResource {
  int id;
  const char* rows[32];
};

// The resource numbers 149 to 155, 228, 260, 264 and 270.
extern const PaletteBitmapResource PALETTE_BITMAPS[11];

// Decodes the picture of resource id into bitmap; false when there is none.
bool LoadPaletteBitmap(int id, platform::MenuBitmap* bitmap);
