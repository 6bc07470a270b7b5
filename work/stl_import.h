// STL import: a work, a Basic Model or a Merge Model read from an STL file
// (text, binary little-endian or big-endian) by two passes over the file: the
// first finds the extents and sets up the grid, the second rasterises every
// triangle into the heights, each node taking the highest surface above it.
// The triangles are not kept.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The kind of an STL file: 2 text, 3 binary little-endian, 4 binary
// big-endian. The shell passes 101 for a ".DME" file; every kind other than
// 2 and 4 is read as binary little-endian.
using StlKind = int32_t;
inline constexpr StlKind STL_TEXT = 2;
inline constexpr StlKind STL_BINARY_LE = 3;
inline constexpr StlKind STL_BINARY_BE = 4;
inline constexpr StlKind STL_DME = 101;

// The kind of the file at path. A file whose size is exactly 84 + 50 x its
// triangle count (as stored: 3; byte-reversed: 4) is binary; otherwise "facet"
// at any position 0-249 of its first 256 bytes (any case) makes it text;
// otherwise 4 when the byte-reversed count equals (size - 84) / 50, else 3.
// A file that cannot be opened gives 3.
StlKind DetectStlKind(const char* path);

enum class StlScanResult {
  Scanned,         // the box, the pitch and the grid geometry are set
  NotOpened,       // the file cannot be opened
  NoVertices,      // the file holds no vertex (empty, no triangles, not STL)
  BadCoordinates,  // a coordinate is not a finite number
  TooLarge,        // the grid does not fit the node counts or the memory available
  FileCut,         // a binary file ends before the triangles its head announces
  TextCut,         // a text file ends before its "endsolid" line
};

// First pass: the box of every vertex (after the swing); then the pitch
// (ChooseWorkPitch), its square, the current tool again for the new pitch,
// and the grid: origin = box minimum, base Z = minimum Z, top Z = maximum Z,
// nx = max(2, trunc(extent X / pitch + 1.001)), ny likewise, the far edges
// snapped down to the grid. Progress "Checking Min-Max" over the file size.
// On any result but Scanned nothing is changed.
StlScanResult ScanStlBounds(platform::WindowHandle window, StlKind kind, const char* path);

// Second pass: every one of the current grid's nodes in heights = initialZ,
// then raised to the file's triangles (their stored normals; a triangle
// whose normal has |z| < 1e-8 or that holds a non-finite value is skipped).
// 1 read; 0 the file cannot be opened (heights untouched).
int32_t RasterizeStlIntoGrid(platform::WindowHandle window, StlKind kind, const char* path,
                             float* heights, double initialZ);

// The work's current heights from the file, starting at the base Z; then the
// bottom Z is the base Z and the state 2. 1 read; 0 the file cannot be opened.
int32_t ComputeWorkZFromStl(platform::WindowHandle window, StlKind kind, const char* path);

// A model's heights on the current grid: for the Merge command
// (g_openForMerge) starting at the work's base Z, for a Basic Model at
// NO_DATA_HEIGHT. 1 read; 0 the file cannot be opened.
int32_t ComputeModelZFromStl(platform::WindowHandle window, float* heights, StlKind kind,
                             const char* path);

// Where point (X, Y) lies against the triangle's XY projection (A, B, C as
// nine values): 0 outside, 1 within 0.01 of a vertex, 2 on an edge, 3 inside.
int32_t ClassifyPointInTriangleXY(const double triangle[9], const double point[2]);

// The swing of a tilted load for one vertex: rotated about g_swingCentre
// around the axis g_swingAxis by the angle of g_swingSin, g_swingCos
// (right-handed), in place.
void RotateModelPoint(double point[3]);

// Fills one-node drop-outs of the work: a node at the base Z between two
// neighbours more than 0.1 above it takes their mean; rows first, then
// columns, in place.
void FilterStlHoles();
