// Row-band cell cutting: the per-node work of the general stamp over the
// rows of one band. A band finds each node's distance from the tool axis (or
// from the swept segment of an axis-parallel step), evaluates the assembly's
// envelope there, lowers the node when the envelope lies below it, marks pen,
// cut direction and NC line, paints where a check says so, sums the removed
// volume and projects the node again. Beyond the flutes it reports, cuts or
// measures holder, arbor and attachment as ARBOR CHECK says.
#pragma once

#include <cstdint>

struct WorkerBand;

// The cut results one band changes, private to the band until the merge
// after the join. Started from the values at the beginning of the call.
struct BandResults {
  uint32_t cutDone;
  int32_t contactState;
  uint32_t contactStateChanged;  // the band assigned its contact state
  double volume, moment;
  double minRadius, minRadiusDepth, maxRadius, maxRadiusDepth;
  uint32_t contactRecorded;
  uint32_t taper, arbor, attachment, overLength, chip;
  uint32_t watchedCellCut;
  int32_t watchedCellLine;
  uint32_t paintMarked;
  int32_t dirtyMinX, dirtyMaxX, dirtyMinY, dirtyMaxY;
  double neededLength, neededLu, neededLt, taperSlopeExtra, neededFluteLength, neededTipWidth, centreHeight;
  int32_t firstDirection;     // the code of the band's first cut node, -1 none
  uint32_t sawDirection[4];   // the band cut nodes of code 0..3
};

// The band's copy of the cut results at the beginning of a call.
void StartBandResults(BandResults* results);

// Cuts rows band->firstRow..band->lastRow of the current stamp (none when
// first > last), on the calling thread.
void CutBandRows(WorkerBand* band);
