// The tool table (TTL): the initial tool, the arbor (an arbor table or an
// arbor row of its own) and one record per magazine number with the tool's
// shape, lengths, arbor, shift, pen, limits, feed-optimisation tables and
// name.
#pragma once

#include <cstdint>

extern int32_t g_ttlStatus;     // 1 read, -1 cannot be opened, 0 not read yet
extern int64_t g_ttlWriteTime;  // its last-write time when read (ns since 1970)

// Clears every tool slot and reads g_ttlPath into the per-magazine arrays;
// reads the arbor table its ATL line names, raises the tool shifts by the
// TOOL BASE POINT rule and makes the initial tool current. A file that
// cannot be opened leaves the slots cleared and the tool in use unchanged
// (g_ttlStatus -1).
void ReadToolTable();

// The tool of the last recorded contact or overload; -1 or below: none.
extern int32_t g_contactToolNo;

// How much of the tool the side views show: 0, 1 or 2.
extern int32_t g_toolPanelVariant;
