// The program's own cursor pictures, by resource number: 32 x 32 monochrome
// pictures written as text, one string per row from the top.
//   '#' black, 'o' white, '.' (or a missing row or column) transparent.
#pragma once

#include "platform/window.h"

struct CursorResource {
  int id;
  int hotX;  // the hot spot, in pixels from the top left
  int hotY;
  const char* rows[32];
};

// The resource numbers 238 to 255, 257, 258, 265 and 266, ascending.
extern const CursorResource CURSOR_RESOURCES[22];

// Decodes the picture of resource id into image; false when there is none.
bool LoadCursorResource(int id, platform::CursorImage* image);
