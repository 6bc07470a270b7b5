#include "nc/block_interpreter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/nc_tool_data.h"
#include "config/settings.h"
#include "nc/arcs.h"
#include "nc/comment_tool.h"
#include "nc/g_codes.h"
#include "nc/heidenhain_cycle_words.h"
#include "nc/nc_state.h"
#include "nc/offsets.h"
#include "nc/word_values.h"
#include "nc/work_coordinates.h"

namespace {

constexpr int32_t F_CODE_COUNT = TOOL_OFFSET_ENTRIES;

bool IsFanuc() { return g_controllerProduct == PRODUCT_FANUC; }
bool IsOsp() { return g_controllerProduct == PRODUCT_OSP; }
bool IsHeidenhain() { return g_controllerProduct == PRODUCT_HEIDENHAIN; }
bool CycleActive() { return g_nc.activeCycle != NO_CYCLE; }

void SkipValueText(int32_t& index, const char* line) { index += ValueTextLength(index, line); }

// The machine axis whose letter (X, Y, Z by default) or arc-centre letter
// (I, J, K) is c; -1 for none.
int32_t AxisOfLetter(char c, char x, char y, char z) {
  if (c == x) return 0;
  if (c == y) return 1;
  if (c == z) return 2;
  return -1;
}

// True when machine axis is driven reversed by its letter.
bool IsAxisReversed(int32_t axis) {
  const int32_t reversed[3] = {g_axisSignX, g_axisSignY, g_axisSignZ};
  return reversed[axis] == 1;
}

// An end-point value scaled about the scaling centre while scaling is on.
double ScaledEndValue(int32_t axis, double value) {
  if (g_nc.scalingOn != 0) ApplyScaling(axis, value);
  return value;
}

// ---- Block start and end -----------------------------------------------------

void StartTextBlock() {
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.moveStart[axis] = g_nc.moveEnd[axis];
  if (!IsHeidenhain()) {
    for (double& offset : g_nc.arcOffsetIJK) offset = 0.0;
    g_nc.ijkGiven = 0;
  }
  g_nc.feed = g_nc.modalFeed;
  // Each block starts with no interference recorded: the run lists and
  // pauses for the block in which the tool touched.
  g_interferenceState = 0;
  g_nc.radiusOffsetInterference = 0;
  g_nc.dwellBlock = g_nc.axisWordInBlock = g_nc.g53Block = g_nc.g52Block = g_nc.g39Block = g_nc.g68Block = 0;
}

void FinishTextBlock() {
  if (g_nc.rotationState == 1) {
    g_nc.g68Block = 1;
    SetUpRotation();
  }
  bool ijkInBlock = g_nc.ijkGiven == 1;
  if (IsHeidenhain() && ijkInBlock) TakeHeidenhainArcCentre();
  if (g_nc.motionMode == 2 || g_nc.motionMode == 3) {
    ComputeBlockArc();
  } else if (IsHeidenhain() && ijkInBlock) {
    g_nc.arcLength = 0.0;
  }
  g_nc.g10L = g_nc.g10Block = 0;
  // G15's H meaning lasts into the next block, G16's ends with its block.
  g_nc.hSelectsWorkSystem = g_nc.hSelectsWorkSystem == 2 ? 1 : 0;
  FinishWorkCoordinateBlock();
  CheckZeroFeed(g_nc.moveStart);
}

// ---- Words -------------------------------------------------------------------

// Format 4 (ATC TYPE DIRECT T with offset digits): the last digits of the
// T word are the length-offset number; one outside 0..999 counts as 0.
void SplitToolAndOffset(int32_t value) {
  int64_t power = 1;
  for (int32_t d = 0; d < g_tCodeOffsetDigits && power <= INT32_MAX; ++d) power *= 10;
  int64_t tool = value / power;
  int64_t offset = value % power;
  if (offset < 0 || offset >= TOOL_OFFSET_ENTRIES) offset = 0;
  if (tool >= 0) g_nc.tNumber = static_cast<int32_t>(tool);
  g_nc.hNumber = static_cast<int32_t>(offset);
  if (offset == 0) {
    // As G49: the T word of format 4 with offset part 0.
    CancelLengthOffset();
    return;
  }
  g_nc.tWord = static_cast<int32_t>(tool);
  g_nc.lengthOffsetMode = 1;
  g_nc.lengthOffset = g_nc.keptLengthOffset =
      static_cast<double>(g_hOffsetMemory[offset]) + static_cast<double>(g_hWearMemory[offset]);
}

void ReadToolWord(int32_t& index, const char* line) {
  int32_t value = ReadIntegerWord(index, line);
  g_nc.tWord = value;
  if (g_tCodeFormat == 4) {
    SplitToolAndOffset(value);
  } else if (value >= 0) {
    g_nc.tNumber = value;
  }
}

void ReadMWord(int32_t& index, const char* line) {
  int32_t m = ReadIntegerWord(index, line);
  g_nc.mCode = m;
  if (g_nc.ncDataCheckRunning == 1 && m >= 0 && m < USED_CODE_COUNT) g_nc.usedMCodes[m] = 1;
  if (IsOsp() && m >= 52 && m <= 54) {
    const int32_t levels[3] = {1, 2, 0};
    g_nc.cycleReturnLevel = levels[m - 52];
  } else if (IsHeidenhain() && m == 99) {
    g_nc.cycleRepeat = 1;
    g_nc.axisWordInBlock = 1;
    g_nc.activeCycle = g_nc.lastCycleCode;
    g_nc.mCode = 0;
    g_nc.cycleInitialLevel = g_nc.moveStart[g_nc.planeNormalAxis];
    g_nc.feed = g_nc.heidenhainCycleFeed;
  }
}

// The end point on axis: reversed, incremental, programmed, scaled. An OSP Z
// after G71 is the cycle return level instead.
void SetEndPoint(int32_t axis, double value) {
  if (IsAxisReversed(axis)) value = -value;
  if (IsOsp() && axis == 2 && g_nc.ospReturnLevelPending == 1) {
    g_nc.ospReturnLevelZ = ScaledEndValue(axis, value);
    g_nc.ospReturnLevelPending = 0;
    return;
  }
  bool settingCoordinates = g_nc.gCode == 92;
  if (g_nc.incrementalMode == 1 && !settingCoordinates) value += g_nc.programmedPos[axis];
  g_nc.programmedPos[axis] = value;
  g_nc.moveEnd[axis] = settingCoordinates ? value : ScaledEndValue(axis, value);
}

// An axis word takes a pending G49 cancel with it (not in the G49 block).
void TakePendingLengthCancel() {
  if (g_nc.lengthCancelState == 1 && g_nc.gCode != 49) g_nc.lengthCancelState = 2;
}

void ReadAxisWord(int32_t axis, int32_t& index, const char* line) {
  TakePendingLengthCancel();
  g_nc.axisWordInBlock = 1;
  double value = 0.0;
  ReadCoordinateWord(index, line, value);
  int32_t g = g_nc.gCode;
  if (CycleActive() && axis == g_nc.planeNormalAxis) {
    g_nc.cycleBottom = value;
  } else if (g == 52 && IsFanuc()) {
    SetLocalOffset(axis, value);
  } else if (g == 51) {
    g_nc.scalingCentre[axis] = value;
  } else if (g == 501 || g == 511) {
    SetMirrorPosition(axis, value);
  } else if (g_nc.rotationState == 1) {
    g_nc.rotationCentre[axis] = value;
  } else if (g_nc.g10L == 2 || g_nc.g10L == 20) {
    WriteWorkOffsetRow(axis, value);
  } else {
    SetEndPoint(axis, value);
  }
}

// The repeat count of K0 or L0 in a cycle: 0 unless the table ignores it.
int32_t RepeatCount(int32_t value, int32_t zeroIgnored) {
  if (IsHeidenhain()) return 1;
  if (value == 0 && CycleActive()) return zeroIgnored != 0 ? 1 : 0;
  return value;
}

void ReadCycleKWord(int32_t& index, const char* line) {
  if (!IsOsp()) {
    g_nc.cycleRepeat = RepeatCount(ReadIntegerWord(index, line), g_cycleK0Ignore);
    return;
  }
  double value = 0.0;
  ReadCoordinateWord(index, line, value);
  if (g_nc.activeCycle == 83) g_nc.cycleG83D = value;
  if (g_nc.activeCycle == 73) g_nc.cycleG73D = value;
}

void ReadRWord(int32_t& index, const char* line) {
  if (IsFanuc() && g_nc.gCode == 68) {
    ReadWordValueScaled(index, line, g_unitDeg, g_rotationAngle);
    SkipValueText(index, line);
  } else if (g_nc.g10Block == 1) {
    ReadG10OffsetWord(index, line);
    SkipValueText(index, line);
  } else if (!CycleActive()) {
    ReadCoordinateWord(index, line, g_nc.arcStartRadius);
    g_nc.arcCentreMode = 2;
  } else {
    ReadCoordinateWord(index, line, g_nc.cycleRPoint);
  }
}

bool IsG10DataBlock() {
  return g_nc.g10Block == 1 || (g_nc.gCode == 10 && (g_nc.g10L == 2 || g_nc.g10L == 20));
}

void ReadPWord(int32_t& index, const char* line) {
  if (g_nc.gCode == 51) {
    if (IsFanuc()) {
      ReadWordValueScaled(index, line, g_unitScale, g_nc.scaleFactor);
    } else if (IsOsp()) {
      ReadWordValueAsIs(index, line, g_nc.scaleFactor);
    }
    g_nc.scaleCommon = 1;
  } else if (IsG10DataBlock()) {
    // The number whatever the order of P and L; L20 adds 6 when a row is written.
    g_nc.g10Number = ReadIntegerWord(index, line);
    return;
  } else if (CycleActive() || g_nc.lastCycleCode != NO_CYCLE) {
    if (IsHeidenhain()) {
      ReadHeidenhainCycleWord(index, line);
    } else {
      ReadWordValueThousandths(index, line, g_nc.dwellTime);
    }
  } else if (g_nc.dwellBlock == 1) {
    ReadWordValueThousandths(index, line, g_nc.dwellTime);
  } else {
    ReadWordValueAsIs(index, line, g_nc.dwellTime);
  }
  SkipValueText(index, line);
}

void ReadQWord(int32_t& index, const char* line) {
  ReadCoordinateWord(index, line, g_nc.cycleQ);
  if (IsHeidenhain() && CycleActive()) g_nc.cycleQ = std::fabs(g_nc.cycleQ);
}

void ReadLWord(int32_t& index, const char* line) {
  int32_t value = ReadIntegerWord(index, line);
  bool g10Kind = g_nc.g10Block == 1 || (IsFanuc() && g_nc.gCode == 10 && (value == 2 || value == 20));
  if (g10Kind) {
    g_nc.g10L = value;
  } else {
    g_nc.cycleRepeat = RepeatCount(value, g_cycleL0Ignore);
  }
}

// The length of a value text without its blanks: AUTO1 and AUTO2 judge by it.
int32_t SignificantLength(int32_t index, const char* line) {
  int32_t length = ValueTextLength(index, line);
  int32_t significant = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (line[index + i] != ' ' && line[index + i] != '\t') ++significant;
  }
  return significant;
}

void ReadFWord(int32_t& index, const char* line) {
  if (ReadFeedWord(index, line)) g_nc.modalFeed = g_nc.feed;
}

bool StartsWithCyl(const char* text) {

  for (int32_t i = 0; i < 3; ++i) {
    if (text[i] == '\0' || (text[i] & ~0x20) != "CYL"[i]) return false;
  }
  return true;
}

void ReadNWord(int32_t& index, const char* line) {
  if (IsOsp() && StartsWithCyl(line + index)) {
    g_nc.noCycleBlock = 1;
    index += 3;
    return;
  }
  g_nc.sequenceNumber = ReadIntegerWord(index, line);
}

void SkipComment(int32_t& index, const char* line) {
  if (g_nc.activeReadPlugin < 0) ReadToolFromNcComment();
  const char* close = std::strchr(line + index, ')');
  index = close != nullptr ? static_cast<int32_t>(close - line) + 1
                           : static_cast<int32_t>(std::strlen(line));
}

// Applies the word of letter, in the order of the letters below (so K is a
// repeat count while a cycle is active); index starts at its value text and
// ends where the scan goes on. Returns a GWordFlow.
int32_t ApplyWord(char letter, int32_t& index, const char* line) {
  if (letter == 'G') return ApplyGWord(index, line);
  int32_t axis = AxisOfLetter(letter, g_axisWordLetterX, g_axisWordLetterY, g_axisWordLetterZ);
  int32_t centreAxis = AxisOfLetter(letter, g_arcCentreLetterX, g_arcCentreLetterY, g_arcCentreLetterZ);
  if (letter == 'T') {
    ReadToolWord(index, line);
  } else if (letter == 'M') {
    ReadMWord(index, line);
  } else if (axis >= 0) {
    ReadAxisWord(axis, index, line);
  } else if (letter == 'K' && CycleActive()) {
    ReadCycleKWord(index, line);
  } else if (centreAxis >= 0) {
    ReadArcCentreWord(centreAxis, index, line);
  } else if (letter == 'R') {
    ReadRWord(index, line);
  } else if (letter == 'P') {
    ReadPWord(index, line);
  } else if (letter == 'Q') {
    ReadQWord(index, line);
  } else if (letter == 'L') {
    ReadLWord(index, line);
  } else if (letter == 'D' || letter == 'H') {
    ReadOffsetWord(letter, index, line);
    SkipValueText(index, line);
  } else if (letter == 'F') {
    ReadFWord(index, line);
  } else if (letter == 'O') {
    g_nc.programNumber = ReadIntegerWord(index, line);
  } else if (letter == 'S') {
    g_nc.spindleSpeed = ReadIntegerWord(index, line);
  } else if (letter == 'N') {
    ReadNWord(index, line);
  } else if (letter == '(') {
    SkipComment(index, line);
  }
  return G_WORD_GO_ON;
}

// Where the scan of line stops: before its line feed; in the HEIDENHAIN
// dialect at the first ";" outside a comment as well, also when that ";"
// follows a value (whose value text would otherwise run over it).
int32_t ScanEnd(const char* line) {
  int32_t end = static_cast<int32_t>(std::strlen(line)) - 1;
  if (!IsHeidenhain()) return end;
  bool inComment = false;
  for (int32_t i = 0; i < end; ++i) {
    if (line[i] == '(') inComment = true;
    if (line[i] == ')') inComment = false;
    if (line[i] == ';' && !inComment) return i;
  }
  return end;
}

void InterpretTextBlock(const char* line) {
  StartTextBlock();
  int32_t end = ScanEnd(line);
  int32_t index = 0;
  while (index < end) {
    char letter = line[index];
    ++index;
    int32_t flow = ApplyWord(letter, index, line);
    if (flow == G_WORD_END_BLOCK) return;
    if (flow == G_WORD_END_SCAN) break;
  }
  FinishTextBlock();
}

// A reader plug-in's record: a tool change (1000 + n) or one move.
void InterpretPluginRecord() {
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.moveStart[axis] = g_nc.moveEnd[axis];
  int32_t code = g_nc.pluginRecordMotion;
  if (code >= 1000) {
    // A tool beyond the magazine changes nothing.
    if (code - 1000 > g_maxMagazine) return;
    g_ncToolLengthDefined = 0;
    g_nc.tWord = code - 1000;
    if (g_nc.tWord >= 1) g_nc.tNumber = g_nc.tWord;
    return;
  }
  // A motion code outside G00..G03 moves nothing.
  if (code < 0 || code > 3) return;
  g_nc.motionMode = code;
  g_nc.planeCode = g_nc.pluginRecordPlane;
  for (int32_t axis = 0; axis < 3; ++axis) {
    g_nc.moveEnd[axis] = g_nc.pluginRecordEnd[axis];
    g_nc.arcCentre[axis] = g_nc.pluginRecordCentre[axis];
  }
  g_nc.feed = g_nc.pluginRecordFeed;
  if (code == 2 || code == 3) {
    SelectPlaneAxes();
    ComputeArcAboutCentre(code);
  }
}

}  // namespace

bool ReadFeedWord(int32_t& index, const char* line) {
  double value = DecimalValueAt(index, line);
  int32_t length = SignificantLength(index, line);
  SkipValueText(index, line);
  // INDIRECT always, AUTO1 one character, AUTO2 up to two: an F-code number.
  bool fCode = g_feedrateMode == 1 || (g_feedrateMode == 2 && length == 1) ||
               (g_feedrateMode == 3 && length <= 2);
  if (fCode) {
    // An F-code number outside the F memories leaves the feed as it was.
    if (!(value >= 0.0 && value < F_CODE_COUNT)) return false;
    g_nc.fCodeNumber = static_cast<int32_t>(value);
    value = g_feedrateTable[g_nc.fCodeNumber];
  }
  g_nc.feed = value;
  return true;
}

void ReadEndPointWord(int32_t axis, int32_t& index, const char* line) {
  TakePendingLengthCancel();
  double value = 0.0;
  ReadCoordinateWord(index, line, value);
  SetEndPoint(axis, value);
}

void CheckZeroFeed(const double start[3]) {
  if (g_checkF0 == 0 || g_nc.motionMode < 1 || g_nc.feed != 0.0) return;
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (g_nc.moveEnd[axis] != start[axis]) {
      g_nc.ncError = NC_ERROR_ZERO_FEED;
      return;
    }
  }
}

void ClearNcBlockCodes() {
  g_nc.gCode = g_nc.tWord = g_nc.spindleSpeed = g_nc.programNumber = g_nc.sequenceNumber = 0;
  g_nc.mCode = -1;
}

void InterpretNcBlock(const char* line) {
  if (g_nc.activeReadPlugin >= 0) {
    InterpretPluginRecord();
  } else {
    InterpretTextBlock(line);
  }
}
