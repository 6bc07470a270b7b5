// Writes the controller's memories back into the controller table: the
// MEMORY lines of one kind are replaced by the current values, entries that
// became zero lose their line, new non-zero entries are appended in ascending
// order, and every other line keeps its bytes and line end. The table is
// written as "<table>.new", the former table kept as "<table>.bak". When the
// table cannot be read or any write fails, the table and its ".bak" stay as
// they were and no ".new" is left; g_ctlWriteTime takes the new table's time,
// so the change watcher does not report the program's own rewrite.
#pragma once

#include <cstdint>

// kind 1: the H (tool length) entries from g_hOffsetMemory and g_hWearMemory;
// kind 0: the D (tool radius) entries from g_dOffsetMemory and g_dWearMemory.
// Entries 1..999; the wear is written from G10MODE FANUC-B on. The bare lines
// "H05= ..." / "D05= ..." of the kind are rewritten like MEMORY lines.
// Returns 1 when the table was rewritten, -1 when it was left untouched.
int32_t SaveCtlToolOffsets(int32_t kind);

// The work coordinates from g_workOffsets rows 1..200: a "MEMORY WKn=" or
// "MEMORY G5k=" line keeps its form; new rows 1..6 are appended as G54..G59
// under FANUC and as WK1..WK6 otherwise, rows 7..200 as WKn; row 0 is never
// written. Returns 1 when the table was rewritten, -1 when left untouched.
int32_t SaveCtlWorkCoordinates();
