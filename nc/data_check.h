// The NC data check: the whole NC program is run through the interpreter
// without cutting. In the statistics mode (Check Data) it gathers the used
// D, H, T, G and M codes, the feeds and the spindle speed, the path lengths
// and the machining time (nc/machining_time.h) and the extents of all moves
// and of the cutting moves; in the extents mode (Check Min-Max, the automatic
// work size) only the extents of the cutting moves. Extents are in machine
// coordinates: the work coordinate origin added and, on the tool axis, the
// tool shift of the tool in use subtracted.
#pragma once

#include <cstdint>

#include "platform/window.h"

inline constexpr int32_t DATA_CHECK_STATISTICS = 1;
inline constexpr int32_t DATA_CHECK_EXTENTS = 2;
inline constexpr int32_t USED_OFFSET_NUMBERS = 1000;  // D and H numbers 0..999
inline constexpr double EXTENT_START = 9999999.0;     // maxima start at -, minima at +

// Set by the caller: DATA_CHECK_STATISTICS or DATA_CHECK_EXTENTS.
extern int32_t g_dataCheckMode;

// Extents of all moves (statistics mode) and of the cutting moves (G01, G02,
// G03 and NURBS below RAPID FEEDRATE, both modes).
extern double g_pathMax[3], g_pathMin[3];
extern double g_cutMax[3], g_cutMin[3];

// Statistics of the statistics mode (the used G and M codes are g_nc's,
// the used tools g_toolUsed).
extern uint8_t g_usedDNumbers[USED_OFFSET_NUMBERS];
extern uint8_t g_usedHNumbers[USED_OFFSET_NUMBERS];
extern double g_maxSpindleSpeed;  // starts at -9999999.0
extern double g_maxFeed;          // every move but G00 with a feed above 0
extern double g_maxCuttingFeed;   // those below RAPID FEEDRATE
extern double g_minFeed;          // starts at 9999999.0

// Each arc also sets g_moveArcCentre (cutting/fast_sweep.h).
//
// Runs the check of g_ncPath in g_dataCheckMode; window owns the progress
// display. Leaves g_nc.ncError (0 when the program was read to its end; 3
// when its start code never came), the extents, the statistics and
// g_nc.ncLineNumber; the tools in use before are restored unless the program
// defined tool 0. False when the NC file could not be opened: nothing was
// read and no result of the check is valid.
bool CheckNcData(platform::WindowHandle window);

// Every extent and statistic above, the used G and M codes, the used tools
// and the machining totals back to their start values (a fixture calls it
// before each case).
void ResetDataCheckResults();
