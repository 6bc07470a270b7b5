/*
 * Writes one record per cutting step to the cut data file, as text lines or, from g_cutData 3 up,
 * as compact binary records that hold only the fields changed since the last one. OpenCutData
 * opens the file and sets the baseline, StartCutData supplies the start of the move,
 * WriteCutDataRecord adds the steps and CloseCutData ends the run. StartCutData has to come before
 * the first record, because that record writes the start point out. While g_cutDataFile is null,
 * the start, record and close calls do nothing.
 */
#include "cutting/cut_data.h"

#include <bit>
#include <cstring>

#include "config/controller_settings.h"
#include "config/numeric.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "cutting/nc_output.h"
#include "cutting/output_names.h"
#include "cutting/run_output_file.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"

// The baseline for the binary form: a reader rebuilds each record from the one before, so this
// must match what has been written so far.
CutDataRecord g_lastCutDataRecord;
FILE* g_cutDataFile = nullptr;
char g_cutDataPath[256] = "";

namespace {

constexpr uint8_t MOTION_NONE = 92;     // no motion has it: the first record carries its motion
// Stands for a direction outside 0 to 3; a byte cannot hold a negative code.
constexpr uint8_t DIRECTION_NONE = 255;
// The mask and all ten fields: 2 + 2 + 4 + 1 + 3 * 4 + 4 + 1 + 4 + 4 = 34. Put does not check the
// size, so a new field needs this raised.
constexpr size_t RECORD_MAX_BYTES = 34;

RunOutputFile g_cutDataOutput;

bool Binary() { return g_cutData >= 3; }

// Little-endian byte writer of one record or block.
struct Bytes {
  uint8_t data[RECORD_MAX_BYTES] = {};
  size_t size = 0;
  void Put(uint32_t value, size_t bytes) {
    // Low byte first whatever the processor's own order: 0x1234 in 2 bytes is stored as 34 12.
    for (size_t i = 0; i < bytes; ++i) data[size++] = static_cast<uint8_t>(value >> (8 * i));
  }
  void PutFloat(float value) { Put(std::bit_cast<uint32_t>(value), 4); }
  void Write() const {
    if (g_cutDataFile != nullptr) std::fwrite(data, 1, size, g_cutDataFile);
  }
};

CutDataRecord CurrentRecord() {
  CutDataRecord r;
  r.tool = static_cast<uint16_t>(g_activeToolNo);
  r.line = static_cast<uint32_t>(g_nc.ncExecLineNumber);
  r.motion = static_cast<uint8_t>(g_nc.motionMode);
  r.x = static_cast<float>(g_toolPosition[0]);
  r.y = static_cast<float>(g_toolPosition[1]);
  r.z = static_cast<float>(g_toolPosition[2]);
  r.feed = static_cast<uint32_t>(TruncateToInt32(g_nc.feed));
  r.direction = g_cutDirection >= 0 && g_cutDirection <= 3 ? static_cast<uint8_t>(g_cutDirection) : DIRECTION_NONE;
  r.amount = static_cast<float>(g_vValue == 1 ? g_cutTorque : g_cutAmount);
  r.chosenFeed = static_cast<uint32_t>(g_ncOutput.stepFeed);
  return r;
}

void WriteBinaryRecord() {
  CutDataRecord& last = g_lastCutDataRecord;
  // The start point is held back until the first record so that StartCutData can still replace it.
  // It is 12 bytes without a mask, and a file without records has none.
  if (last.startPending != 0) {
    Bytes start;
    start.PutFloat(last.x);
    start.PutFloat(last.y);
    start.PutFloat(last.z);
    start.Write();
    last.startPending = 0;
  }
  const CutDataRecord r = CurrentRecord();
  // The order here fixes the mask bits and must match the Put calls below. Values are compared
  // after narrowing to their stored types, so a move too small to show in a float counts as no
  // change.
  const bool changed[10] = {r.tool != last.tool,   r.line != last.line,           r.motion != last.motion,
                            r.x != last.x,         r.y != last.y,                 r.z != last.z,
                            r.feed != last.feed,   r.direction != last.direction, r.amount != last.amount,
                            r.chosenFeed != last.chosenFeed};
  Bytes record;
  // Leaves room for the mask, which is filled in place while the fields are appended after it. If
  // only line and x changed, bits 1 and 3 give the bytes 10 and 0, then two 4-byte values follow,
  // 10 bytes in all. A step without changes still writes two zero bytes.
  record.size = 2;
  for (int32_t bit = 0; bit < 10; ++bit)
    if (changed[bit]) record.data[bit / 8] = static_cast<uint8_t>(record.data[bit / 8] | (1u << (bit % 8)));
  if (changed[0]) record.Put(r.tool, 2);
  if (changed[1]) record.Put(r.line, 4);
  if (changed[2]) record.Put(r.motion, 1);
  if (changed[3]) record.PutFloat(r.x);
  if (changed[4]) record.PutFloat(r.y);
  if (changed[5]) record.PutFloat(r.z);
  if (changed[6]) record.Put(r.feed, 4);
  if (changed[7]) record.Put(r.direction, 1);
  if (changed[8]) record.PutFloat(r.amount);
  if (changed[9]) record.Put(r.chosenFeed, 4);
  record.Write();
  last = r;
}

void WriteTextRecord(int32_t stepNumber) {
  FILE* f = g_cutDataFile;
  const int32_t line = g_nc.ncExecLineNumber;
  const double* p = g_toolPosition;
  if (g_nc.motionMode == MOTION_NURBS) {
    std::fprintf(f, "N%d(%04d)NURBSX%fY%fZ%f", line, stepNumber, p[0], p[1], p[2]);
  } else {
    std::fprintf(f, "N%d(%04d)G%02dX%fY%fZ%f", line, stepNumber, g_nc.motionMode, p[0], p[1], p[2]);
  }
  static constexpr char DIRECTION_LETTERS[4] = {'A', 'V', 'U', 'D'};
  const int32_t d = g_cutDirection;
  // Without a valid direction the line ends here, with no feed or amount. This also guards the
  // index into DIRECTION_LETTERS.
  if (d < 0 || d > 3) {
    std::fputs("(N)\n", f);
    return;
  }
  std::fprintf(f, "F%d(%c%fF%d)\n", TruncateToInt32(g_nc.feed), DIRECTION_LETTERS[d], g_cutAmount,
               g_ncOutput.stepFeed);
}

void WriteEorLine() {
  // A space as g_eorChar means no such line is written, at the start or the end of the text file.
  if (g_eorChar != ' ') std::fprintf(g_cutDataFile, "%c\n", g_eorChar);
}

}  // namespace

void OpenCutData() {
  char name[128];
  MakeCutDataFileName(name, sizeof name, g_cutDataAutoName, g_cutData);
  const char* folder = g_cutDataDir[0] != '\0' ? g_cutDataDir : g_ncFolder;
  g_cutDataFile = BeginRunOutput(g_cutDataOutput, folder, name, g_cutDataPath, sizeof g_cutDataPath);
  if (g_cutDataFile == nullptr) return;
  if (!Binary()) {
    WriteEorLine();
    return;
  }
  g_lastCutDataRecord = CutDataRecord{};
  // The first record omits the tool number if this tool is still active by then, so its absence
  // means no change since opening.
  g_lastCutDataRecord.tool = static_cast<uint16_t>(g_activeToolNo);
  g_lastCutDataRecord.motion = MOTION_NONE;
  g_lastCutDataRecord.x = static_cast<float>(g_toolPosition[0]);
  g_lastCutDataRecord.y = static_cast<float>(g_toolPosition[1]);
  g_lastCutDataRecord.z = static_cast<float>(g_toolPosition[2]);
  g_lastCutDataRecord.direction = DIRECTION_NONE;
  g_lastCutDataRecord.startPending = 1;
}

void StartCutData() {
  if (g_cutDataFile == nullptr) return;
  const double* s = g_nc.moveStart;
  if (!Binary()) {
    std::fprintf(g_cutDataFile, "G92X%fY%fZ%f\n", s[0], s[1], s[2]);
    return;
  }
  g_lastCutDataRecord.x = static_cast<float>(s[0]);
  g_lastCutDataRecord.y = static_cast<float>(s[1]);
  g_lastCutDataRecord.z = static_cast<float>(s[2]);
}

void WriteCutDataRecord(int32_t, int32_t, int32_t stepNumber) {
  if (g_cutDataFile == nullptr) return;
  if (Binary()) WriteBinaryRecord();
  else WriteTextRecord(stepNumber);
}

void CloseCutData() {
  if (g_cutDataFile == nullptr) return;
  if (!Binary()) WriteEorLine();
  // Clearing the pointer first makes later records and a second close do nothing. The closing line
  // above must be written while it is still set.
  g_cutDataFile = nullptr;
  EndRunOutput(g_cutDataOutput);
}

int32_t CutDataWritten() { return g_cutDataOutput.written ? 1 : 0; }

void ResetCutData() {
  DropRunOutput(g_cutDataOutput);
  g_cutDataFile = nullptr;
  g_lastCutDataRecord = CutDataRecord{};
}
