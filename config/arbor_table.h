// The arbor table (ATL): one tool holder shared by the tools of a tool table,
// and the arbor-row grammar that the tool table uses too.
#pragma once

#include <cstdint>

#include "config/tool_records.h"

extern char g_atlPath[256];     // the arbor table named by the tool table's ATL line
extern int32_t g_atlStatus;     // 0 not read, 1 read, -1 cannot be opened
extern int64_t g_atlWriteTime;  // its last-write time when read (ns since 1970)

// Clears g_arbor and reads the first ARBOR3, ARBOR2 or ARBOR row of
// g_atlPath into it. A name without a folder is taken from the tool table's
// folder (g_atlPath then holds the joined path). Called by the tool table
// reader.
void ReadArborTable();

// The arbor type whose key starts text (ARBOR3, ARBOR2, ARBOR, ignoring
// case, longer keys first), -1 when none does.
int32_t MatchArborKey(const char* text);

// Length of the key of an arbor type.
int32_t ArborKeyLength(int32_t type);

// Where an ARBOR3 row ends: a tool table row on a triple with zero height
// and zero diameter (at most ten triples, count 10 after the tenth), an
// arbor table row on the first zero height (count 9 after ten triples).
enum class Arbor3Rule : int32_t { ToolTable, ArborTable };

// Reads the values of an arbor row of type: the first number at or after
// index, further values after commas; sets arbor's type, count and value
// columns (not its loaded flag). index ends on the last value read.
void ReadArborRow(int32_t type, Arbor3Rule rule, const char* line, int32_t& index, ArborDefinition& arbor);

// Clears loaded, count, diameters[0..9] and heights[0..9].
void ClearArbor(ArborDefinition& arbor);
