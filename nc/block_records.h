// The five block records and the four operations that move moves between
// them and the live move (nc/nc_move.h). The records are fields of g_nc:
//   currentBlockRecord          programmed geometry of the block interpreted last
//   previousBlockRecord         programmed geometry of the block before it
//   nextOffsetBlockRecord       offset geometry just computed for the live move
//   offsetBlockRecord           offset geometry of the current block
//   previousOffsetBlockRecord   offset geometry of the previous block
// Of an offset record only start, end, both radii, arc length and feed are
// read. None of the restores touches ncLineNumber, the plane or the machine
// positions.
#pragma once

// Shifts the history by one block after the live move has been offset:
// previous := current, previous offset := offset, current := the live move
// (line := ncLineNumber), offset := next offset, and the current record's feed
// := the new offset record's feed.
void PushBlockRecord();

// The previous block on its offset path becomes the live move: executed line,
// motion, sweep, feed, centre and directions from the previous record; start,
// end, radii and arc length from the previous offset record.
void RestorePreviousBlockRecord();

// The current block's programmed geometry becomes the live move (everything,
// the executed line included).
void RestoreCurrentBlockRecord();

// The current block on its offset path becomes the live move: executed line,
// motion, sweep, feed, centre and directions from the current record; start,
// end, radii and arc length from the offset record.
void RestoreOffsetBlockRecord();
