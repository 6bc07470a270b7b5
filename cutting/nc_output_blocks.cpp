#include "cutting/nc_output_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/numeric.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/clearance.h"
#include "cutting/nc_output.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

namespace {

constexpr double APPROACH_LIFT_MM = 2.0;
constexpr const char* AXIS_ADDRESS[3] = {"X", "Y", "Z"};

void Put(const char* text) {
  if (g_optNcFile != nullptr) std::fputs(text, g_optNcFile);
}

int32_t& Written(int32_t axis) {
  NcOutputState& s = g_ncOutput;
  return axis == 0 ? s.writtenX : axis == 1 ? s.writtenY : s.writtenZ;
}

// One output line: ended with a line feed only when a word is on it. A
// motion code set as the lead is written before the first word of the
// block, on its line; a block that writes no word writes no lead either.
struct Line {
  const char* lead = nullptr;
  bool open = false;
  void Text(const char* text) {
    if (lead != nullptr) Put(lead);
    lead = nullptr;
    Put(text);
    open = true;
  }
  void Word(const char* address, int32_t value) {
    Text("");
    WriteNcWord(address, value);
  }
  void End() {
    if (open) Put("\n");
    open = false;
  }
};

// The Z word at z, which becomes the written Z.
void WriteZ(Line& line, double z) {
  Written(2) = ToNcUnits(z);
  line.Word("Z", Written(2));
}

bool WriteChangedAt(Line& line, const double position[3], const bool asked[3]) {
  bool any = false;
  for (int32_t a = 0; a < 3; ++a) {
    if (!asked[a]) continue;
    const int32_t n = ToNcUnits(position[a]);
    if (n == Written(a)) continue;
    line.Word(AXIS_ADDRESS[a], n);
    Written(a) = n;
    any = true;
  }
  return any;
}

void WriteXy(Line& line, const double position[3]) {
  const bool xy[3] = {true, true, false};
  WriteChangedAt(line, position, xy);
  line.End();
}

void WriteZOf(Line& line, const double position[3]) {
  const bool z[3] = {false, false, true};
  WriteChangedAt(line, position, z);
  line.End();
}

int32_t ToolAxis() { return g_toolAxisIndex >= 0 && g_toolAxisIndex < 3 ? g_toolAxisIndex : 2; }

// A program Z as a tip height in the grid's frame, and back.
double ProgramToTip(double z) { return z + g_nc.workCoordinateOrigin[ToolAxis()] - g_currentToolShift; }
double TipToProgram(double z) { return z - g_nc.workCoordinateOrigin[ToolAxis()] + g_currentToolShift; }

bool SameWrittenXy(const double a[3], const double b[3]) {
  return ToNcUnits(a[0]) == ToNcUnits(b[0]) && ToNcUnits(a[1]) == ToNcUnits(b[1]);
}

// The height an escape rises to before it crosses: "ESCAPE-HEIGHT" above the
// work in reach along the crossing, in the program's frame; where no work is
// in reach, above the higher of its two ends. A pure Z escape from where the
// program has put the tool stays at its start.
double RetractZ() {
  const NcOutputState& s = g_ncOutput;
  const bool placed = s.writtenX != NC_WORD_UNKNOWN && s.writtenY != NC_WORD_UNKNOWN;
  if (placed && SameWrittenXy(s.blockStart, s.currentPosition)) return s.blockStart[2];
  const float clear = ComputeMaxClearZAlongMove(s.blockStart, s.currentPosition);
  if (!(clear > NO_DATA_HEIGHT) || !std::isfinite(clear))
    return std::max(s.blockStart[2], s.currentPosition[2]) + g_escapeHeight;
  return TipToProgram(clear) + g_escapeHeight;
}

// The retract when the tool stands no higher than the work's top.
void WriteRetract(Line& line) {
  const double writtenZ = static_cast<double>(Written(2)) / g_ncUnit;
  if (ProgramToTip(writtenZ) > g_workGridMax[2]) return;
  const int32_t z = ToNcUnits(RetractZ());
  if (z == Written(2)) return;
  Written(2) = z;
  line.Word("Z", z);
  line.End();
}

// An air gap inside the NC line being processed, right after a block of that
// line, no wider than the escape width: crossed by the next feed block.
bool ShortGapInLine() {
  const NcOutputState& s = g_ncOutput;
  return s.pendingLine == g_nc.ncLineNumber && s.writtenLine == s.pendingLine &&
         std::fabs(s.currentPosition[0] - s.blockStart[0]) <= s.escapeWidth &&
         std::fabs(s.currentPosition[1] - s.blockStart[1]) <= s.escapeWidth;
}

// An escape: at rapid over the work and down to where the next block
// begins. A final escape that rises from a known height goes up first and
// then across.
void WriteEscape(int32_t final) {
  NcOutputState& s = g_ncOutput;
  Line line;
  if (s.writtenMotion != 0) line.lead = "G00";
  if (final != 0 && Written(2) != NC_WORD_UNKNOWN && ToNcUnits(s.currentPosition[2]) >= Written(2)) {
    WriteZOf(line, s.currentPosition);
    WriteXy(line, s.currentPosition);
  } else {
    WriteRetract(line);
    WriteXy(line, s.currentPosition);
    WriteZOf(line, s.currentPosition);
  }
  if (line.lead == nullptr) s.writtenMotion = 0;
  s.writtenMode = 0;
  s.writtenKind = final != 0 ? s.pendingKind : 0;
}

bool WriteCentreWords(Line& line) {
  const NcOutputState& s = g_ncOutput;
  const int32_t plane = std::abs(s.pendingPlane);
  const int32_t first = plane == 17 ? 0 : plane == 18 ? 2 : 1;
  const int32_t second = plane == 17 ? 1 : plane == 18 ? 0 : 2;
  static constexpr const char* CENTRE_ADDRESS[3] = {"I", "J", "K"};
  bool any = false;
  for (int32_t a : {first, second}) {
    const int32_t n = ToNcUnits(s.pendingCentre[a] - s.blockStart[a]);
    if (n == 0) continue;
    line.Word(CENTRE_ADDRESS[a], n);
    any = true;
  }
  return any;
}

// The block's feed when it differs from the written one.
void WriteChangedFeed(Line& line) {
  NcOutputState& s = g_ncOutput;
  if (s.pendingFeed == s.writtenFeed) return;
  char word[16];
  std::snprintf(word, sizeof word, "F%ld", static_cast<long>(s.pendingFeed));
  line.Text(word);
  s.writtenFeed = s.pendingFeed;
}

// After escapes of the other kind, a feed block that does not begin where
// the escapes ended first moves there and feeds down the last 2 mm.
void WriteApproach(Line& line) {
  NcOutputState& s = g_ncOutput;
  const bool otherKind = (s.pendingKind == 1 && g_optAircut == 1) || (s.pendingKind == 0 && g_optCut == 2);
  if (s.writtenMotion != 0 || s.writtenMode != 0 || !otherKind) return;
  const bool xy[3] = {true, true, false};
  const bool moved = WriteChangedAt(line, s.blockStart, xy);
  line.End();
  if (!moved || ToNcUnits(s.blockStart[2]) == Written(2)) return;
  WriteZ(line, s.blockStart[2] + APPROACH_LIFT_MM);
  line.End();
  line.Text("G01");
  WriteZ(line, s.blockStart[2]);
  WriteChangedFeed(line);
  line.End();
  s.writtenMotion = s.writtenMode = s.writtenKind = 1;
}

void WriteFeedBlock() {
  NcOutputState& s = g_ncOutput;
  Line line;
  WriteApproach(line);
  const int32_t motion = s.pendingMotion <= 1 ? 1 : s.pendingMotion;
  const bool arc = motion >= 2;
  const int32_t plane = std::abs(s.pendingPlane);
  const bool planeChanged = arc && plane != s.writtenPlane;
  char word[16];
  if (planeChanged) {
    std::snprintf(word, sizeof word, "G%d", plane);
    line.Text(word);
    s.writtenPlane = plane;
  }
  if (motion != s.writtenMotion) {
    std::snprintf(word, sizeof word, "G%02d", motion);
    line.Text(word);
  }
  s.writtenMotion = motion;
  s.writtenMode = s.pendingMode;
  s.writtenKind = s.pendingKind;
  const bool xyz[3] = {true, true, true};
  WriteChangedAt(line, s.currentPosition, xyz);
  if (arc) WriteCentreWords(line);
  WriteChangedFeed(line);
  line.End();
}

}  // namespace

void WriteNcWord(const char* address, int32_t value) {
  FILE* f = g_optNcFile;
  if (f == nullptr) return;
  const long n = value;
  if (g_decimalPoint != 1 && g_decimalPoint != 3) {
    std::fprintf(f, "%s%ld", address, n);
    return;
  }
  if (n == 0) {
    std::fprintf(f, "%s0.0", address);
    return;
  }
  const int32_t unit = g_ncUnit;
  int decimals = unit == 1000 ? 3 : unit == 100 ? 2 : 4;
  for (long long digits = std::llabs(n); decimals > 1 && digits % 10 == 0; digits /= 10) --decimals;
  std::fprintf(f, "%s%.*f", address, decimals, static_cast<double>(n) / unit);
}

bool WriteChangedXyz(bool x, bool y, bool z) {
  Line line;
  const bool asked[3] = {x, y, z};
  return WriteChangedAt(line, g_ncOutput.currentPosition, asked);
}

bool WriteArcCentreWords() {
  Line line;
  return WriteCentreWords(line);
}

void WriteOptimizedBlock(int32_t final) {
  NcOutputState& s = g_ncOutput;
  if (s.pendingMode < 0) {
    std::copy_n(s.currentPosition, 3, s.blockStart);
    return;
  }
  if (s.pendingMode == 0) {
    if (final == 0 && ShortGapInLine()) return;
    WriteEscape(final);
  } else {
    WriteFeedBlock();
  }
  s.writtenLine = s.pendingLine;
  std::copy_n(s.currentPosition, 3, s.blockStart);
}
