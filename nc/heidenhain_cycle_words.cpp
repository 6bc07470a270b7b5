/*
 * Stores one P word in the g_nc field chosen by its digit and by lastCycleCode, so the cycle has
 * to be defined before its parameters are read.
 */
#include "nc/heidenhain_cycle_words.h"

#include "nc/nc_state.h"
#include "nc/word_values.h"

namespace {

constexpr int32_t DECIMAL_AS_WRITTEN = 3;
constexpr int32_t CLEARANCE_DIVISOR = 1000;

bool PecksDeep() { return g_nc.lastCycleCode == 73 || g_nc.lastCycleCode == 83; }

// P1: without a point in thousandths, unless values are taken as written.
void ReadClearance(int32_t index, const char* line) {
  double& value = g_nc.heidenhainCycleClearance;
  if (g_nc.decimalPointState == DECIMAL_AS_WRITTEN) {
    value = DecimalValueAt(index, line);
  } else {
    ReadWordValueScaled(index, line, CLEARANCE_DIVISOR, value);
  }
}

void ReadDepth(int32_t index, const char* line) {
  ReadCoordinateWord(index, line, g_nc.heidenhainCycleDepth);
  // Makes the depth count as an axis word of the block.
  g_nc.axisWordInBlock = 1;
}

}  // namespace

void ReadHeidenhainCycleWord(int32_t& index, const char* line) {
  // P02 and P2 therefore select the same value.
  if (line[index] == '0') ++index;
  const char digit = line[index];
  if (digit < '1' || digit > '5') return;
  ++index;
  // Keeps index right after the digit, whatever the reader does to its own position.
  int32_t at = index;  // the readers that advance work on a copy
  const bool deep = PecksDeep();
  switch (digit) {
    case '1': ReadClearance(at, line); break;
    case '2': ReadDepth(at, line); break;
    case '3':
      // G73 and G83 have a plunging depth at P3, which moves dwell to P4 and feed to P5. In other
      // cycles P3 is dwell, P4 is feed and P5 is ignored.
      if (deep) ReadCoordinateWord(at, line, g_nc.heidenhainCyclePlunge);
      else ReadWordValueThousandths(at, line, g_nc.heidenhainCycleDwell);
      break;
    case '4':
      if (deep) ReadWordValueThousandths(at, line, g_nc.heidenhainCycleDwell);
      else ReadWordValueAsIs(at, line, g_nc.heidenhainCycleFeed);
      break;
    default:
      if (deep) ReadWordValueAsIs(at, line, g_nc.heidenhainCycleFeed);
      break;
  }
}
