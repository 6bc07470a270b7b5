// The work's top surface as a mesh, shared by the STL and VRML writers: node
// coordinates as f32, the cells merged into rectangles (flat areas and
// ruled strips), and checked formatted writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A rectangle of the top surface: node columns ix..ix1, node rows iy..iy1.
struct MeshRectangle {
  int32_t ix, iy, ix1, iy1;
};

// Coordinates of node (ix, iy) as the exports write them (f32).
float MeshNodeX(int32_t ix);
float MeshNodeY(int32_t iy);
float MeshNodeZ(int32_t ix, int32_t iy);

// The working memory of the merging: one coverage byte per node, zeroed.
// Null when it cannot be allocated (the work allocation hook may refuse it
// as "g_exportCoverage").
uint8_t* AllocateMeshCoverage();
void FreeMeshCoverage(uint8_t*& coverage);

// Visits the rectangles of the top surface in row order, marking their cells
// in coverage: each uncovered cell grows by the first rule that applies
// (flat: right, then down; equal in X: right; equal in Y: down; else the
// single cell). Stops and returns false as soon as visit does.
bool ForEachMeshRectangle(uint8_t* coverage, bool (*visit)(const MeshRectangle& r, void* context),
                          void* context);

// Writes text (formatted by the caller in the C numeric locale) through the
// checked write; false when the write failed.
bool WriteMeshText(FILE* stream, const std::string& text);

// The body of a VRML IndexedFaceSet of the work: head, points, merged top
// faces, walls and bottom (kind 5 of WriteWorkAsMesh).
bool WriteVrmlFacetBody(FILE* stream, uint8_t* coverage);
