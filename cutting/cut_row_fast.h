// The fast half-row of the general stamp: ball, flat and bull tools on a
// stamp that neither measures nor checks anything beyond the cut itself (no
// clearance mode, no ARBOR CHECK OUTPUT, no attachment, no volume or moment
// sum, no rapid, chip, flute-length or radius-offset report; with ARBOR CHECK
// on, a half-row whose nodes beyond the cutting zone the holder or arbor may
// reach is cut node by node). The cut part of a
// half-row is found from the disc, its envelope is evaluated over the whole
// span at once in double lanes (the widest the processor offers, chosen when
// the program starts), the cut is a masked store and the direction code
// comes from the sign of one cross product, constant over each of at most
// three runs of the span. Every result equals the node-by-node cut's.
#pragma once

#include <cstdint>

struct WorkerBand;

// A half-row as the band hands it over: nodes from column `from` to `to`
// (inclusive) in direction step, at offset dy from the tip; the squared
// distance of a node at offset dx is squareX * dx² + restSq (1, dy²: the
// full distance; 1, 0: across X only; 0, dy²: across Y only).
struct FastHalfRow {
  int32_t iy;
  int64_t rowIndex;  // iy * nx
  double dy;
  double squareX, restSq;
  int32_t from, to, step;
};

// Off: every stamp takes the node-by-node cut (for comparing the two).
extern bool g_stampFastRowsEnabled;

// Whether the current stamp's half-rows can take the fast cut.
bool StampTakesFastRows();

// Cuts the half-row the fast way; false (nothing changed) when it must be
// cut node by node: a span too wide for the buffers, or an envelope that does
// not rise outwards along it, where the node-by-node quick rejection could
// spare a node the envelope lies below.
bool CutFastHalfRow(WorkerBand& band, const FastHalfRow& row);
