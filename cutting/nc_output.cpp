/*
 * Collects the interpolation steps of an optimising run into one pending block and passes it to
 * the block writer once a step no longer fits. g_ncOutput carries the state between the two: the
 * pending fields describe the block being collected, currentPosition is its moving end, and the
 * written fields hold what the output last stated. OpenNcOutputs comes first, then
 * EmitNcOutputStep for each step, with FlushOptimizedNc and WriteG92Header breaking the merging,
 * and CloseNcOutputs last.
 */
#include "cutting/nc_output.h"

#include <algorithm>

#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/numeric.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/work_box.h"
#include "cutting/cut_data.h"
#include "cutting/cut_results.h"
#include "cutting/nc_output_blocks.h"
#include "cutting/output_names.h"
#include "cutting/run_output_file.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"

NcOutputState g_ncOutput;
FILE* g_optNcFile = nullptr;
char g_optNcPath[256] = "";

namespace {

constexpr int32_t OPT_CUT_NO = 0;
constexpr int32_t OPT_CUT_OPTIMIZE = 1;
constexpr int32_t OPT_CUT_ESCAPE = 2;
constexpr int32_t OPT_AIRCUT_ESCAPE = 1;
constexpr int32_t OPT_AIRCUT_MAXOPTF = 2;
constexpr int32_t OPT_AIRCUT_OTHER = 3;

// g_optNcFile is only the stream obtained from this record, so the program is ended or dropped
// through the record and the pointer is just cleared.
RunOutputFile g_optNcOutput;

void WriteEorLine() {
  if (g_optNcFile != nullptr && g_eorChar != ' ') std::fprintf(g_optNcFile, "%c\n", g_eorChar);
}

int32_t LargestMachineFeed() {
  const float* f = g_machineMaximumFeedrate;
  return TruncateToInt32(std::max({f[0], f[1], f[2]}));
}

// "OPT-CUT" NO: the tool's first optimised feed; otherwise the table feed
// unless the step would join an escape.
int32_t OptimizedFeed() {
  // pendingMode still describes the previous step here, because EmitNcOutputStep chooses the feed
  // before it opens a new block.
  if (g_optCut == OPT_CUT_NO || g_ncOutput.pendingMode == 0) return TruncateToInt32(g_toolFirstOptFeed);
  return LookUpOptimizedFeed();
}

int32_t StepFeed(bool escape) {
  const int32_t ncFeed = TruncateToInt32(g_nc.feed);
  // A rapid that is no escape is written as G01, so it needs a cutting feed.
  if (g_nc.motionMode == MOTION_RAPID) return escape ? ncFeed : OptimizedFeed();
  if (!escape) return g_optCut == OPT_CUT_OPTIMIZE ? OptimizedFeed() : ncFeed;
  // An escape with g_optAircut at 2 or 3 can only be a cutting step under g_optCut 2, since air
  // steps escape only at 1.
  if (g_optAircut == OPT_AIRCUT_MAXOPTF)
    return g_currentFeedOptimize.present[0] != 0 ? TruncateToInt32(g_toolAirCutFeed) : LargestMachineFeed();
  if (g_optAircut == OPT_AIRCUT_OTHER) return LargestMachineFeed();
  return ncFeed;
}

// Escape steps always merge; a feed step joins only the steps of its own
// arc in the same plane at the same feed.
bool JoinsPendingBlock(int32_t mode, int32_t stepIndex, int32_t feed) {
  const NcOutputState& s = g_ncOutput;
  if (s.pendingMode < 0 || mode != s.pendingMode) return false;
  if (mode == 0) return true;
  const bool arc = g_nc.motionMode == 2 || g_nc.motionMode == 3;
  // Step index 1 starts a new block. Arc steps with feeds 500, 500 and 300 give two blocks, the
  // first holding two steps.
  return stepIndex != 1 && (!arc || g_nc.planeCode == s.pendingPlane) && feed == s.pendingFeed;
}

// Takes copies, because the block is written only after a later step may have changed g_nc and the
// arc centre.
void OpenPendingBlock(int32_t mode, int32_t kind, int32_t feed) {
  NcOutputState& s = g_ncOutput;
  s.pendingLine = g_nc.ncLineNumber;
  s.pendingMotion = g_nc.motionMode == MOTION_NURBS ? 1 : g_nc.motionMode;
  s.pendingFeed = feed;
  s.pendingPlane = g_nc.planeCode;
  std::copy_n(g_moveArcCentre, 3, s.pendingCentre);
  s.pendingMode = mode;
  s.pendingKind = kind;
}

void ForgetPendingBlock() {
  NcOutputState& s = g_ncOutput;
  s.pendingKind = s.pendingMotion = s.pendingMode = -1;
}

void ResetWriterState() {
  NcOutputState& s = g_ncOutput;
  s = NcOutputState{};
  std::copy_n(g_nc.programStartPoint, 3, s.currentPosition);
  std::copy_n(g_nc.programStartPoint, 3, s.blockStart);
  // With a width of 0 and a pitch of 0.5 the escape width becomes 1.5.
  s.escapeWidth = g_escapeWidth != 0.0f ? g_escapeWidth : 3.0 * g_workPitch;
  g_cutAmount = 0.0;
}

}  // namespace

int32_t LookUpOptimizedFeed() {
  const FeedOptimizeTable& t = g_currentFeedOptimize;
  const int32_t d = g_cutDirection;
  const int32_t kind = d >= 0 && d <= 3 && t.present[d] != 0 ? d : 0;
  if (t.present[kind] == 0) return TruncateToInt32(g_nc.feed);
  // The limit of 19 keeps the last feed read, feeds[kind][n], at index 19 or below.
  const int32_t n = std::clamp(t.count[kind], 0, 19);
  // The first threshold exceeded wins, so they must descend: with 10 and 5 and feeds 100, 200 and
  // 300, an amount of 7 gives 200 and 3 gives 300.
  for (int32_t i = 0; i < n; ++i)
    if (g_cutAmount > t.thresholds[kind][i]) return TruncateToInt32(t.feeds[kind][i]);
  return TruncateToInt32(t.feeds[kind][n]);
}

void OpenNcOutputs() {
  ResetNcOutputs();
  if (g_optNc != 0) {
    char name[128];
    MakeOptNcFileName(name, sizeof name, g_optNcAutoName);
    const char* folder = g_optNcDir[0] != '\0' ? g_optNcDir : g_ncFolder;
    g_optNcFile = BeginRunOutput(g_optNcOutput, folder, name, g_optNcPath, sizeof g_optNcPath);
    WriteEorLine();
  }
  if (g_cutData != 0) OpenCutData();
  ResetWriterState();
}

void WriteG92Header() {
  NcOutputState& s = g_ncOutput;
  if (g_optNc != 0) FlushOptimizedNc();
  s.writtenKind = s.pendingKind = s.writtenMode = s.pendingMode = -1;
  const double* start = g_nc.moveStart;
  if (g_optNc != 0) {
    // G92 states these coordinates, so later blocks write only the axes that differ from them.
    s.writtenX = ToNcUnits(start[0]);
    s.writtenY = ToNcUnits(start[1]);
    s.writtenZ = ToNcUnits(start[2]);
    if (g_optNcFile != nullptr) std::fputs("G92", g_optNcFile);
    WriteNcWord("X", s.writtenX);
    WriteNcWord("Y", s.writtenY);
    WriteNcWord("Z", s.writtenZ);
    if (g_optNcFile != nullptr) std::fputs("\n", g_optNcFile);
  }
  StartCutData();
  std::copy_n(start, 3, s.currentPosition);
  std::copy_n(start, 3, s.blockStart);
}

void EmitNcOutputStep(int32_t kind, int32_t stepIndex, int32_t stepNumber) {
  NcOutputState& s = g_ncOutput;
  const bool escape = (kind == 0 && g_optAircut == OPT_AIRCUT_ESCAPE) || (kind == 1 && g_optCut == OPT_CUT_ESCAPE);
  const int32_t mode = escape ? 0 : 1;
  const int32_t feed = StepFeed(escape);
  s.stepFeed = feed;
  if (g_cutData != 0) WriteCutDataRecord(kind, stepIndex, stepNumber);
  if (g_optNc == 0) return;
  if (!JoinsPendingBlock(mode, stepIndex, feed)) {
    // A short air gap may write nothing and leave blockStart in place, so the block opened next
    // spans the gap too.
    if (s.pendingMode >= 0) WriteOptimizedBlock(0);
    OpenPendingBlock(mode, kind, feed);
  }
  // Must follow the write above, which takes currentPosition as the old block's end; set earlier,
  // it would stretch that block into the new step.
  std::copy_n(g_toolPosition, 3, s.currentPosition);
}

void FlushOptimizedNc() {
  NcOutputState& s = g_ncOutput;
  WriteOptimizedBlock(1);
  // Cleared only after the block is written. The written X, Y, Z and plane stay known, so
  // unchanged coordinates are still left out.
  s.writtenFeed = s.writtenKind = s.writtenMotion = s.writtenMode = -1;
  ForgetPendingBlock();
}

void CloseNcOutputs() {
  if (g_optNcFile == nullptr && g_cutDataFile == nullptr) return;
  if (g_optNcFile != nullptr) {
    // The last block and the EOR line need the stream, so the pointer is cleared after them.
    WriteOptimizedBlock(1);
    WriteEorLine();
    g_optNcFile = nullptr;
    EndRunOutput(g_optNcOutput);
  }
  ForgetPendingBlock();
  CloseCutData();
}

int32_t OptNcWritten() { return g_optNcOutput.written ? 1 : 0; }

void ResetNcOutputs() {
  DropRunOutput(g_optNcOutput);
  g_optNcFile = nullptr;
  ResetCutData();
  g_ncOutput = NcOutputState{};
}
