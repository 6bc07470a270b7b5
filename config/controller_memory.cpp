#include "config/controller_memory.h"

#include <cstring>

#include "config/controller_settings.h"
#include "config/table_scan.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when a number was found at index (a scan left it on its first character).
bool IsNumberAt(const char* line, int32_t index) {
  return line[index] != '\0' && line[index] != '\n' && std::strchr(NUMBER_START_CHARS, line[index]) != nullptr;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The row of an entry number inside [first, last] (shifted by offset), else -1.
int32_t RowInRange(float number, int32_t first, int32_t last, int32_t offset) {
  if (!(number >= static_cast<float>(first) && number < static_cast<float>(last + 1))) return -1;
  return static_cast<int32_t>(number) - offset;
}

// Reads the entry's number from index on and places its value start.
void ReadEntryNumber(const char* line, int32_t index, MemoryEntry& entry) {
  float number = 0.0f;
  ParseFloatField(index, line, number);
  if (!IsNumberAt(line, index)) {
    entry.row = -1;
    return;
  }
  switch (entry.kind) {
    case MEMORY_D:
    case MEMORY_H:
    case MEMORY_F: entry.row = RowInRange(number, 0, TOOL_OFFSET_ENTRIES - 1, 0); break;
    case MEMORY_WK: entry.row = RowInRange(number, 0, WORK_COORDINATE_ROWS - 1, 0); break;
    case MEMORY_G5: entry.row = RowInRange(number, 3, 9, 3); break;
  }
  int32_t length = static_cast<int32_t>(std::strlen(line));
  int32_t valueStart = index + (number > 99.0f ? 3 : 2);
  entry.valueStart = valueStart < length ? valueStart : length;
}

// The kind named at index, and the index after its letters; false for none.
bool ReadEntryKind(const char* line, int32_t& index, MemoryKind& kind) {
  char first = Upper(line[index]);
  char second = first == '\0' ? '\0' : Upper(line[index + 1]);
  if (first == 'W' && second == 'K') {
    kind = MEMORY_WK;
    index += 2;
  } else if (first == 'G' && second == '5') {
    kind = MEMORY_G5;
    index += 2;
  } else if (first == 'D' || first == 'H' || first == 'F') {
    kind = first == 'D' ? MEMORY_D : first == 'H' ? MEMORY_H : MEMORY_F;
    index += 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool FindMemoryEntry(const char* line, MemoryEntry& entry) {
  int32_t index = 0;
  if (MatchesTableKey(line, "MEMORY")) {
    index = 6;
    SkipBlanksAndEquals(index, line);
  } else {
    char first = Upper(line[0]);
    if (!((first == 'D' || first == 'H' || first == 'F') && IsDigit(line[1]))) return false;
  }
  if (!ReadEntryKind(line, index, entry.kind)) return false;
  ReadEntryNumber(line, index, entry);
  return true;
}

void ApplyMemoryEntry(const char* line, const MemoryEntry& entry) {
  if (entry.row < 0) return;
  int32_t index = entry.valueStart;
  float value = 0.0f;
  ParseFloatField(index, line, value);
  if (entry.kind == MEMORY_F) {
    g_feedrateTable[entry.row] = value;
    return;
  }
  if (entry.kind == MEMORY_WK || entry.kind == MEMORY_G5) {
    float* row = g_workOffsets[entry.row];
    row[0] = value;
    ParseNextCommaFloat(index, line, row[1]);
    ParseNextCommaFloat(index, line, row[2]);
    return;
  }
  // The wear follows the first blank, tab or comma after the offset's first
  // character; an entry without an offset has no wear either.
  float wear = 0.0f;
  if (IsNumberAt(line, index)) {
    size_t separator = std::strcspn(line + index + 1, " \t,");
    int32_t wearIndex = index + 1 + static_cast<int32_t>(separator);
    if (line[wearIndex] != '\0') ParseFloatField(wearIndex, line, wear);
  }
  float* offsets = entry.kind == MEMORY_H ? g_hOffsetMemory : g_dOffsetMemory;
  float* wears = entry.kind == MEMORY_H ? g_hWearMemory : g_dWearMemory;
  offsets[entry.row] = value;
  wears[entry.row] = wear;
}
