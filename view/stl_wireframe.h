// The STL wireframe: the file's triangles drawn over the view for checking
// an import.
#pragma once

#include "work/stl_import.h"

// Draws the file's triangles (with the swing) over the view with the red pen
// as closed polylines through the projected vertices. Nothing without a view
// device context or projection, or in no-display mode.
void DrawStlWireframe(StlKind kind, const char* path);
