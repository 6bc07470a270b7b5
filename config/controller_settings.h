// Settings read from the controller table (CTL): the controller's dialect,
// units, G-code modes, canned cycles, checks, stop rules, text replacements,
// wait M codes and memories. ReadControllerTable (config/controller_table.h)
// resets them all and fills them from the file; the axis letters and plane
// codes are in config/axis_mapping.h.
#pragma once

#include <cstdint>

// ---- Read state -------------------------------------------------------------

extern int32_t g_ctlStatus;     // 1 read, -1 the file cannot be opened, 0 not read
extern int64_t g_ctlWriteTime;  // the file's last write (ns) when read or rewritten

// ---- Name and its colours ---------------------------------------------------

// "NAME(MAX20)": the controller's display name, a heap text of
// g_controllerNameLength bytes (also terminated); null before any name was
// read. Kept by a read of a file that does not name it.
extern char* g_controllerName;
extern int32_t g_controllerNameLength;

// "NAME COLOR": the name's text and background colours, 0..255 each.
extern int32_t g_nameTextRed, g_nameTextGreen, g_nameTextBlue;
extern int32_t g_nameBackRed, g_nameBackGreen, g_nameBackBlue;

// ---- Units and dialect ------------------------------------------------------

// "UNIT": least input increments per millimetre (100, 1000 or 10000); NC
// lengths are converted to integer units with it.
extern int32_t g_ncUnit;
extern double g_halfIncrement;    // half the increment in mm (0.00005 or 0.0005)
extern int32_t g_unitScale;       // "UNIT(SCALE)": 100000 or 1000
extern int32_t g_unitDeg;         // "UNIT(DEG)": 100000 or 1000
extern int32_t g_decimalPoint;    // "DECIMAL POINT": 3 NORMAL, 0 NO, 1 YES, 2 other

// "PRODUCT": the dialect.
enum ControllerProduct : int32_t { PRODUCT_FANUC = 0, PRODUCT_OSP = 1, PRODUCT_HEIDENHAIN = 11 };
extern int32_t g_controllerProduct;

// ---- G-code modes -----------------------------------------------------------

extern int32_t g_onlyG40;         // "ONLY G40": 1 OFFSET, 2 RESET
extern int32_t g_initialPlane;    // "INITIAL PLANE": 17, 18 or 19
extern int32_t g_returnLevel;     // "RETURN LEVEL": 0 R-point (G99), 1 initial (G98)
extern int32_t g_feedrateMode;    // "FEEDRATE": 0 DIRECT, 1 INDIRECT, 2 AUTO1, 3 AUTO2
extern int32_t g_g10Mode;         // "G10MODE": 0 none, 1 FANUC-A, 2 FANUC-B, 3 FANUC-C
extern int32_t g_g92Mode;         // "G92MODE": 0 NORMAL, 1 MOVE
extern int32_t g_g49Mode;         // "G49MODE": 0 NORMAL, 1 KEEP
extern int32_t g_g00Mode;         // "G00MODE": 0 LINE, 1 ASYNC1/ASYNC, 2 ASYNC2, 9 UNKNOWN
extern int32_t g_g00Path;         // "G00PATH": 1 LINE
extern int32_t g_concaveArcFeed;  // "CONCAVE-ARC FEED": 0 KEEP

// ---- Checks -----------------------------------------------------------------

extern int32_t g_checkF0;          // "CHECK F0" YES
extern float g_rTolerance;         // "R-TOLERANCE" (kept by a read; 1000000.0 at start)
extern int32_t g_codeCheck;        // "CODE CHECK" YES
extern char* g_checkChar;          // "CHECK CHAR": characters an NC line may hold (heap, or null)
extern int32_t g_checkCharLength;
extern int32_t g_checkRadiusOffsetStop;   // "CHECK RADIUS OFFSET" STOP
extern int32_t g_checkRadiusOffsetList;   // LIST 1, OPEN 2
extern int32_t g_checkRadiusOffsetPenki;  // PENKI
extern int32_t g_checkRadiusOffset;       // 1 when any of the three is set
extern int32_t g_checkReverseArc;  // "CHECK REVERSE ARC" YES
extern float g_smoothAngle;        // "SMOOTH ANGLE", degrees (kept by a read; 2.0 at start)

// ---- Block skip, stops and start code ---------------------------------------

extern int32_t g_optionalBlockSkip[10];  // "OPTIONAL BLOCK SKIP": switch n is set
extern int32_t g_optionalBlockSkipAny;   // 1 when any switch is set
extern int32_t g_stopOption;  // "STOP OPTION": 0 NONE, 1 NORMAL, 2 M01, 3 SINGLE, 4 DEFINE
extern char g_eorChar;        // "EOR": the start code; a blank means none

// "STOP CHARACTER": the words that stop a run under STOP OPTION DEFINE, each
// at most STOP_WORD_BYTES bytes and not terminated.
inline constexpr int32_t MAX_STOP_WORDS = 20;
inline constexpr int32_t STOP_WORD_BYTES = 10;
extern char g_stopCharacters[MAX_STOP_WORDS][STOP_WORD_BYTES];
extern int32_t g_stopCharacterLengths[MAX_STOP_WORDS];
extern int32_t g_stopCharacterCount;

// ---- Replacements and wait M codes ------------------------------------------

// "REPLACE": text replacements applied to every NC line, in file order. A
// text is a heap copy of its length (also terminated); length 0 is null.
inline constexpr int32_t MAX_REPLACE_RULES = 30;
extern char* g_replaceFrom[MAX_REPLACE_RULES];
extern int32_t g_replaceFromLength[MAX_REPLACE_RULES];
extern char* g_replaceTo[MAX_REPLACE_RULES];
extern int32_t g_replaceToLength[MAX_REPLACE_RULES];
extern int32_t g_replaceRuleCount;

// "WAIT M-CODE": M codes at which a run waits for a partner, each with the
// name of its synchronisation file in the current folder ("waitfile" unless
// the list names one; only plain file names are taken).
inline constexpr int32_t MAX_WAIT_MCODES = 10;
inline constexpr int32_t WAIT_FILE_NAME_BYTES = 14;
extern int32_t g_waitMCodes[MAX_WAIT_MCODES];
extern char g_waitFileNames[MAX_WAIT_MCODES][WAIT_FILE_NAME_BYTES + 1];
extern int32_t g_waitMCodeCount;

// ---- Canned cycles, scaling and rotation ------------------------------------

extern float g_cycleG73D;          // "G73_D" or "CYCLE(D)" (kept by a read; 1.0 at start)
extern float g_cycleG83D;          // "G83_D" or "CYCLE(D)" (kept by a read; 1.0 at start)
extern double g_cycleClearance[20];  // "G70 CLEARANCE" .. "G89 CLEARANCE", by code - 70
extern int32_t g_cycleL0Ignore;    // "CYCLE(L0)" IGNORE
extern int32_t g_cycleK0Ignore;    // "CYCLE(K0)" IGNORE
extern int32_t g_scaleEffect[3];   // "SCALE EFFECT(X)" .. "(Z)": 0 OFF
extern double g_scale[3];          // "SCALE(X)" .. "SCALE(Z)"
extern double g_rotationAngle;     // "ROTATION ANGLE", degrees
// A read also resets the NC state's plane (to INITIAL PLANE), rotation and
// scaling centres and radius-offset interference (nc/nc_state.h).

// ---- Memories ---------------------------------------------------------------

inline constexpr int32_t WORK_COORDINATE_ROWS = 201;  // 0 common, 1..6 G54..G59, 7..200 G54.1 P1..P194
inline constexpr int32_t TOOL_OFFSET_ENTRIES = 1000;  // offset numbers 0..999

// WorkCoordinateTable: the work offsets filled by the MEMORY lines, and the
// G52 local offsets beside them; both cleared by every read.
extern float g_workOffsets[WORK_COORDINATE_ROWS][3];
extern double g_localOffsets[WORK_COORDINATE_ROWS][3];

// ToolOffsetTables: tool length (H) and radius (D) offsets and wears by
// offset number; the value in effect is offset + wear. Cleared by every read.
extern float g_hOffsetMemory[TOOL_OFFSET_ENTRIES];
extern float g_hWearMemory[TOOL_OFFSET_ENTRIES];
extern float g_dOffsetMemory[TOOL_OFFSET_ENTRIES];
extern float g_dWearMemory[TOOL_OFFSET_ENTRIES];

// The F memories (FEEDRATE INDIRECT, AUTO1, AUTO2); not cleared by a read.
extern float g_feedrateTable[TOOL_OFFSET_ENTRIES];
