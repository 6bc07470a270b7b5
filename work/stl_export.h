// Saving the work as a closed triangle mesh: the top surface with flat areas
// and ruled strips merged into rectangles, four side walls down to the base Z
// and the bottom, as STL (text, binary little-endian or big-endian) or as a
// VRML 2.0 IndexedFaceSet. Files are written through a temporary file that
// replaces the target only when every byte was written.
#pragma once

#include <cstdint>
#include <cstdio>

// The save kinds of the work save command's file types.
inline constexpr int32_t EXPORT_STL_TEXT = 2;       // "STL Format/Text(*.STL)"
inline constexpr int32_t EXPORT_STL_BINARY_LE = 3;  // "STL Format/Binary/Intel(*.STL)"
inline constexpr int32_t EXPORT_STL_BINARY_BE = 4;  // "STL Format/Binary/Motolora系(*.STL)"
inline constexpr int32_t EXPORT_VRML_FACETS = 5;    // "VRML2.0/Facet(*.WRL)"
inline constexpr int32_t EXPORT_VRML_POINTS = 6;    // "VRML2.0/Points(*.WRL)"

// Writes the work as a mesh of kind 2 to 5 to g_exportPath. CHECKED_WRITE_DONE
// written; CHECKED_WRITE_FAILED when a write failed, the file cannot be
// created, the kind is none of these or there is no work;
// CHECKED_WRITE_NO_RESOURCES when the working memory (one byte per node) or
// the system's buffers ran out. A failed save leaves an existing file as it was.
uint32_t WriteWorkAsMesh(int32_t kind);

// Writes the quad P0..P3 (f32 X, Y, Z each) as the triangles (P0, P1, P2) and
// (P3, P2, P1) in the STL form of kind (2 text, 4 big-endian, else
// little-endian binary), each with its normal (b - a) x (c - a) normalised; a
// triangle whose normal has length 0 is left out. *triangleCount grows by
// the triangles written. False when a write failed.
bool WriteStlQuad(int32_t kind, FILE* file, const float quad[4][3], uint32_t* triangleCount);
