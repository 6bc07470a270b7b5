// The block interpreter: reads one NC block as the configured controller
// (FANUC, OSP, HEIDENHAIN) would and leaves behind, in g_nc, the new end
// point (program coordinates, scaled), the motion, feed, plane, arc fields,
// the block flags and the modal state for the move generation. It scans the
// words from left to right and applies each at once; after the scan it
// finishes the block (rotation, arc geometry, G92/G52/G53, the zero-feed
// check). With a reader plug-in active the block is the plug-in's record.
// Errors (g_nc.ncError 1 arc radii, 2 zero feed) never stop the scan.
#pragma once

// Clears the codes of the block before it is read: G code, T word, spindle
// speed, program and sequence number 0, M code -1.
void ClearNcBlockCodes();

// Interprets line (NUL-terminated, normally g_lineBuffer ending in a line
// feed), or the reader plug-in's record when one is active.
void InterpretNcBlock(const char* line);
