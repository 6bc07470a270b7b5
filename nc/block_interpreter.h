// The block interpreter: reads one NC block as the configured controller
// (FANUC, OSP, HEIDENHAIN) would and leaves behind, in g_nc, the new end
// point (program coordinates, scaled), the motion, feed, plane, arc fields,
// the block flags and the modal state for the move generation. It scans the
// words from left to right and applies each at once; after the scan it
// finishes the block (rotation, arc geometry, G92/G52/G53, the zero-feed
// check). With a reader plug-in active the block is the plug-in's record.
// Errors (g_nc.ncError 1 arc radii, 2 zero feed) never stop the scan.
#pragma once

#include <cstdint>

// Clears the codes of the block before it is read: G code, T word, spindle
// speed, program and sequence number 0, M code -1.
void ClearNcBlockCodes();

// Interprets line (NUL-terminated, normally g_lineBuffer ending in a line
// feed), or the reader plug-in's record when one is active.
void InterpretNcBlock(const char* line);

// The words the NURBS block reader shares with the interpreter; index starts
// at the value text and ends after it.
// An F word by the FEEDRATE rules into g_nc.feed (g_nc.modalFeed untouched);
// false when an F-code number outside the F memories leaves the feed as it was.
bool ReadFeedWord(int32_t& index, const char* line);
// An end-point word of machine axis: a pending G49 cancel taken, the value
// by DECIMAL POINT, the minus-sign mapping, G91 added to the programmed
// position, which it becomes, and into g_nc.moveEnd scaled unless G92.
void ReadEndPointWord(int32_t axis, int32_t& index, const char* line);
// CHECK F0: NC error 2 when a feed move (motion 1 and above) at feed 0 ends
// elsewhere than start.
void CheckZeroFeed(const double start[3]);
