// The memory entries of the controller table: the lines "MEMORY D05= 1.5",
// "MEMORY H05= 10.5,0.1", "MEMORY F3= 800", "MEMORY WK7= (4,5,6)",
// "MEMORY G54= (1,2,3)" and the bare forms "D05= 1.5", "H05= ...", "F3= ...".
// Shared by the reader, which fills the memories from them, and the rewrite,
// which replaces them by the current values.
#pragma once

#include <cstdint>

enum MemoryKind : int32_t { MEMORY_D, MEMORY_H, MEMORY_F, MEMORY_WK, MEMORY_G5 };

struct MemoryEntry {
  MemoryKind kind = MEMORY_D;
  int32_t row = -1;         // the table row it fills; -1 when outside its table
  int32_t valueStart = 0;   // where its value is looked for
};

// Finds the entry of a table line: a line starting with "MEMORY" (any case)
// followed by blanks and "=" and then D, H, F, WK or G5 (any case); or a line
// starting with D, H or F directly followed by a digit. The entry's number is
// the first number after the letters; its value is looked for from two
// characters after the number's first character (three when the number is
// above 99). Rows: D, H, F 0..999, WK 0..200, G5k k - 3 for k 3..9.
// False when the line holds no entry.
bool FindMemoryEntry(const char* line, MemoryEntry& entry);

// Fills the memory the entry names from its value (nothing for an entry
// outside its table): D and H the offset and the wear that follows the first
// blank, tab or comma after the offset's first character (0 when none); F the
// feed; WK and G5 X, Y and Z as the number and two comma values.
void ApplyMemoryEntry(const char* line, const MemoryEntry& entry);
