// The tool records the tool table, the arbor table and the machine table
// fill: per-tool arrays indexed by magazine number 0..g_maxMagazine (slot 0
// is the temporary tool the NC program defines), the arbor of the arbor
// table, and the machine's attachments. Lengths in mm, angles in degrees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Tool kind codes.
inline constexpr int32_t TOOL_KIND_CUTTER = 0;  // a generic profile
inline constexpr int32_t TOOL_KIND_BALL = 1;
inline constexpr int32_t TOOL_KIND_FLAT = 2;
inline constexpr int32_t TOOL_KIND_BULL = 3;
inline constexpr int32_t TOOL_KIND_TAPERBALL = 4;
inline constexpr int32_t TOOL_KIND_VERTICAL = 5;
inline constexpr int32_t TOOL_KIND_OVAL = 6;  // OVAL and OVALR
inline constexpr int32_t TOOL_KIND_RADIUS = 9;
inline constexpr int32_t TOOL_KIND_KEGAKI = 99;

// One tool of the tool table.
struct ToolDefinition {
  int32_t present;  // 1 when a MAGAZINE record for this number was read
  int32_t kind;     // tool kind code
  // dims[0] diameter, [1] corner or ball radius, [2] and [3] profile values,
  // [4] tip cone angle, [5] side taper angle, [6] the VERTICAL tool's second
  // value, [7] flute length (KEGAKI: the scribing depth).
  float dims[8];
  // The tool's quoted name, owned by the record; empty optional: no name
  // (distinct from an empty quoted name).
  std::optional<std::string> name;
};

// Length kinds.
inline constexpr int32_t TOOL_LENGTH_NONE = 0;
inline constexpr int32_t TOOL_LENGTH_LENGTH = 1;
inline constexpr int32_t TOOL_LENGTH_LENGTH2 = 2;
inline constexpr int32_t TOOL_LENGTH_LENGTH3 = 3;

// The tool's length record. values[0] is the protrusion (height above the
// tip where the arbor begins); LENGTH2 sets values 0, 1, 2 and 5, LENGTH3 all
// six.
struct ToolLength {
  int32_t kind;
  float values[6];
};

// Arbor types.
inline constexpr int32_t ARBOR_TYPE_ARBOR = 0;
inline constexpr int32_t ARBOR_TYPE_ARBOR2 = 1;
inline constexpr int32_t ARBOR_TYPE_ARBOR3 = 2;

// A tool holder. ARBOR: section i is diameters[i] over heights[i]. ARBOR2:
// diameters[0..count] with heights[0..count-1] between consecutive ones.
// ARBOR3: diameters[0], then per section the height heights[i], the code
// codes[i] and the next diameter diameters[i+1].
struct ArborDefinition {
  int32_t loaded;  // 1 when defined
  int32_t type;
  int32_t count;   // sections
  float diameters[11];
  float heights[10];
  int32_t codes[10];
};

// Feed-optimisation tables of one tool, indexed by kind: 0 plain, 1 V, 2 U, 3 D.
struct FeedOptimizeTable {
  int32_t present[4];        // 1 when an OPT-F row of that kind was read
  int32_t count[4];          // (threshold, feed) pairs after the base feed, 0..19
  float feeds[4][20];        // [k][0] the base feed, [k][j+1] the feed of thresholds[k][j]
  float thresholds[4][19];
};

// Limit types.
inline constexpr int32_t TOOL_LIMIT_NONE = 0;
inline constexpr int32_t TOOL_LIMIT_LIMIT = 1;
inline constexpr int32_t TOOL_LIMIT_LIMIT_P = 11;
inline constexpr int32_t TOOL_LIMIT_LIMITS = 2;
inline constexpr int32_t TOOL_LIMIT_LIMITS_P = 12;

// The tool's limit record; a percentage is stored converted to mm².
struct ToolLimit {
  int32_t type;
  float values[4];
};

// A machine attachment: square layers stacked upwards.
struct AttachmentDefinition {
  int32_t shape;  // 1 SQUARE, 0 undefined
  int32_t steps;  // layers, 0..5
  float widths[6];
  float heights[10];
};

// Attachment records are indexed by attachment number 0..10.
inline constexpr int32_t MAX_ATTACHMENTS = 10;
// The display strip of the tool window reads slots up to at least this number.
inline constexpr int32_t MIN_HIGHEST_MAGAZINE = 11;
// The most magazine slots kept (about 1 KB of records each): a larger
// "MAX MAGAZINE" gives this many, so that a slip of the settings file does
// not claim gigabytes at start-up.
inline constexpr int32_t MAX_MAGAZINE_LIMIT = 99999;

// ---- Per-magazine arrays (index 0..g_maxMagazine) -------------------------

extern uint8_t* g_toolUsed;                      // the NC program uses the tool
extern ToolDefinition* g_toolDefinitions;
extern ToolLength* g_toolLengths;
extern ArborDefinition* g_toolArbors;
extern FeedOptimizeTable* g_toolFeedOptimize;
extern ToolLimit* g_toolLimits;
extern float* g_toolShift;                       // TTL "SHIFT" (raised by TOOL BASE POINT)
extern int32_t* g_toolPen;                       // TTL "PEN", 0..15

// ---- Other holders --------------------------------------------------------

// The arbor of the arbor table, or of an ARBOR row of the tool table before
// its first MAGAZINE record; copied into every tool read after it.
extern ArborDefinition g_arbor;
extern AttachmentDefinition g_attachments[MAX_ATTACHMENTS + 1];
// Attachment numbers of the MTL ATTACHMENT rows in file order, entries
// 1..g_attachmentCount; entry 0 is always 0.
extern int32_t g_attachmentNumbers[MAX_ATTACHMENTS + 1];
extern int32_t g_attachmentCount;    // ATTACHMENT rows read, 0..10
extern int32_t g_initialAttachment;  // MTL "INI": position in that list, 0 none
extern int32_t g_highestMagazine;    // highest MAGAZINE number read, at least 11
extern int32_t g_activeToolNo;       // the tool in use (0 the NC program's tool)

// Allocates the eight per-magazine arrays, every entry value-initialised
// (no tool, no name, zeros), releasing former ones. They hold
// max(g_maxMagazine, 11) + 1 entries, so that readers of the slots up to
// g_highestMagazine stay inside them; g_maxMagazine remains the bound of
// every magazine-number test. When the memory cannot be had, g_maxMagazine
// is lowered to 0 (no tool table tools) and the smallest arrays are taken;
// when even those cannot be had, the pointers stay null.
void AllocateToolArrays();

// Releases the arrays with every name in them; the pointers become null.
void FreeToolArrays();
