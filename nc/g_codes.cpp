#include "nc/g_codes.h"

#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/block_interpreter.h"
#include "nc/nurbs_blocks.h"
#include "nc/nurbs_curve.h"
#include "nc/word_values.h"
#include "nc/work_coordinates.h"

namespace {

constexpr int32_t G50_1 = 501;
constexpr int32_t G51_1 = 511;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when the two characters before the next word, blanks and tabs before
// it stepped back over, are ".<digit>" (the decimal part of G50.1, G06.2).
bool HasDecimalPart(int32_t valueStart, int32_t next, const char* line, char digit) {
  int32_t end = next;
  while (end > valueStart && IsBlank(line[end - 1])) --end;
  return end - valueStart >= 2 && line[end - 2] == '.' && line[end - 1] == digit;
}

void ApplyMotion(int32_t g) {
  int32_t motion = g;
  if (g_nc.planeCode < 0 && (g == 2 || g == 3)) motion = 5 - g;
  g_nc.motionMode = motion;
  g_nc.programmedMotion = motion;
  g_nc.cycleRPoint = 0.0;
  g_nc.activeCycle = NO_CYCLE;
  if (g == 2 || g == 3) g_nc.mirrorSwapPending = 1;
}

// FANUC and OSP: the dwell follows the first P, or X (FANUC) or F (OSP), in
// the rest of the block; the scan goes on after that letter so that the X or
// F is neither a move nor a feed.
void ApplyDwell(int32_t& index, const char* line) {
  g_nc.dwellBlock = 1;
  char other = g_controllerProduct == PRODUCT_OSP ? 'F' : 'X';
  for (int32_t at = index; line[at] != '\0'; ++at) {
    if (line[at] == 'P' || line[at] == other) {
      ReadWordValueThousandths(at + 1, line, g_nc.dwellTime);
      index = at + 1;
      return;
    }
  }
}

// A NURBS block group read from index on with its knot letter: one move of
// motion 132, checked for zero feed against where the group started.
void ReadNurbsGroup(char knotLetter, int32_t index) {
  const double start[3] = {g_nc.moveStart[0], g_nc.moveStart[1], g_nc.moveStart[2]};
  g_nurbsKnotLetter = knotLetter;
  ReadNurbsBlocks(index);
  g_nc.motionMode = 132;
  CheckZeroFeed(start);
}

bool StartsAtInitialLevel(int32_t g) {
  return g == 73 || g == 74 || g == 76 || (g >= 81 && g <= 89);
}

// FANUC and OSP canned-cycle selection (G70..G89, OSP G71 aside).
void SelectCycle(int32_t g) {
  g_nc.activeCycle = g;
  g_nc.cycleIncremental = g_nc.incrementalMode;
  if (StartsAtInitialLevel(g)) {
    g_nc.cycleRepeat = 1;
    g_nc.cycleInitialLevel = g_nc.moveStart[g_nc.planeNormalAxis];
  } else if (g == 80) {
    // G99: the tool stays where the last cycle left it.
    if (g_nc.cycleReturnLevel == 0) {
      int32_t normal = g_nc.planeNormalAxis;
      g_nc.programmedPos[normal] = g_nc.moveStart[normal];
    }
    g_nc.cycleRPoint = 0.0;
  } else {
    // G70, G71, G72, G75, G77, G78, G79 are not cycles.
    g_nc.cycleRPoint = 0.0;
    g_nc.activeCycle = NO_CYCLE;
  }
}

void ApplyCycleCode(int32_t g) {
  if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
    g_nc.lastCycleCode = g;
  } else if (g_controllerProduct == PRODUCT_OSP && g == 71) {
    g_nc.ospReturnLevelPending = 1;
  } else {
    SelectCycle(g);
  }
}

bool IsCoordinateCode(int32_t g) {
  return g == 10 || g == 15 || g == 16 || (g >= 40 && g <= 44) || g == 49 ||
         (g >= 50 && g <= 59) || g == 68 || g == 69 || g == G50_1 || g == G51_1;
}

// The G number as the block's G code: OSP codes above 200 and the decimal
// parts of G50.1 and G51.1. Returns whether the word is G06.2.
bool SetBlockGCode(int32_t g, int32_t valueStart, int32_t next, const char* line) {
  if (g_controllerProduct == PRODUCT_OSP && (g == 274 || g == 283 || g == 284)) g -= 200;
  bool nurbs = false;
  if (g == 50 && HasDecimalPart(valueStart, next, line, '1')) g = G50_1;
  if (g == 51 && HasDecimalPart(valueStart, next, line, '1')) g = G51_1;
  if (g == 6) nurbs = HasDecimalPart(valueStart, next, line, '2');
  g_nc.gCode = g;
  return nurbs;
}

int32_t ApplyGCode(int32_t g, int32_t& index, const char* line) {
  if (g >= 0 && g <= 3) {
    ApplyMotion(g);
  } else if (g == 4) {
    if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
      g_nc.dwellBlock = 1;
    } else {
      ApplyDwell(index, line);
    }
  } else if (g >= 17 && g <= 19) {
    g_nc.planeCode = g;
    SelectPlaneAxes();
  } else if (g == 39) {
    g_nc.g39Block = 1;
  } else if (g >= 65 && g <= 67) {
    return G_WORD_END_SCAN;
  } else if (g >= 70 && g <= 89) {
    ApplyCycleCode(g);
  } else if (g == 90 || g == 91) {
    g_nc.incrementalMode = g - 90;
  } else if (g == 98 || g == 99) {
    g_nc.cycleReturnLevel = 99 - g;
  } else if (g == 132) {
    ReadNurbsGroup('Q', index);
    return G_WORD_END_SCAN;
  } else if (IsCoordinateCode(g)) {
    if (g == 52 && g_controllerProduct == PRODUCT_FANUC) g_nc.g52Block = 1;
    // No P word of this G10 block yet: nothing is written until one comes.
    if (g == 10) g_nc.g10Number = -1;
    if (ApplyCoordinateGCode(index, line) == COORDINATE_CODE_END_BLOCK) return G_WORD_END_BLOCK;
  }
  return G_WORD_GO_ON;
}

}  // namespace

int32_t ApplyGWord(int32_t& index, const char* line) {
  int32_t valueStart = index;
  int32_t g = ReadIntegerWord(index, line);
  if (g_nc.ncDataCheckRunning == 1 && g >= 0 && g < USED_CODE_COUNT) g_nc.usedGCodes[g] = 1;
  if (SetBlockGCode(g, valueStart, index, line)) {
    ReadNurbsGroup('K', index);
    return G_WORD_END_SCAN;
  }
  return ApplyGCode(g_nc.gCode, index, line);
}
