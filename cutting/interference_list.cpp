/*
 * Sorts the contact flags left by a cutting step into named kinds, decides whether the run ends or
 * goes on to a pause, and logs the kinds to a text list. g_interferenceState carries the progress:
 * 0 is idle, 1 means a kind awaits writing, 2 means its record was handled. Classification
 * therefore comes before writing, and clearing comes last, since kind flags accumulate until then.
 */
#include "cutting/interference_list.h"

#include "config/command_line_flags.h"
#include "config/files.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "cutting/cut_results.h"
#include "cutting/cutting_hooks.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "platform/process.h"
#include "platform/sound.h"

int32_t g_interferenceKindRapid = 0;
int32_t g_interferenceKindArbor = 0;
int32_t g_interferenceKindOverLength = 0;
int32_t g_interferenceKindOverChip = 0;
int32_t g_interferenceKindTaper = 0;
int32_t g_interferenceKindTooFast = 0;
int32_t g_interferenceKindAttachment = 0;
FILE* g_interferenceFile = nullptr;

namespace {

constexpr const char* INTERFERENCE_LIST_NAME = "interference.txt";

// The levels of the checks.
constexpr int32_t TOOL_CHECK_ALARM = 1, TOOL_CHECK_STOP = 2;    // "INTERFERENCE"
constexpr int32_t ARBOR_CHECK_ALARM = 3, ARBOR_CHECK_STOP = 4;  // "ARBOR CHECK"
// Level 2 is the alarm here but STOP for the tool check, so the constants are not interchangeable.
constexpr int32_t HEIGHT_CHECK_ALARM = 2, HEIGHT_CHECK_STOP = 3;  // "HEIGHT CHECK", "CHIP-W CHECK"

// The kinds in the order a record lists them.
struct KindName {
  int32_t* flag;
  const char* name;
};
// Clearing and writing both walk this table, so a kind without an entry would be neither reset nor
// listed.
const KindName KIND_NAMES[7] = {
    {&g_interferenceKindRapid, "RAPID(G00)"},     {&g_interferenceKindArbor, "ARBOR"},
    {&g_interferenceKindOverLength, "OVER LENGTH"}, {&g_interferenceKindOverChip, "OVER CHIP"},
    {&g_interferenceKindTaper, "TAPER"},          {&g_interferenceKindTooFast, "TOO FAST"},
    {&g_interferenceKindAttachment, "ATTATCHMENT"},
};

bool RapidMove() { return g_nc.motionMode == 0; }
bool FeedTooFast() { return g_nc.feed >= g_rapidFeedrate; }

void RecordKind(int32_t* flag, bool* found) {
  *flag = 1;
  // Only 0 is raised to 1; a state of 2 stays as it is.
  if (g_interferenceState == 0) g_interferenceState = 1;
  *found = true;
}

// The kinds whose check is at its "STOP" level.
bool CollectStopKinds() {
  bool found = false;
  // At most one of these three is recorded per call: with taper and arbor both flagged, only TAPER
  // is set.
  if (g_arborCheck == ARBOR_CHECK_STOP) {
    if (g_taperInterfered != 0) {
      RecordKind(&g_interferenceKindTaper, &found);
    } else if (g_attachmentInterfered != 0) {
      RecordKind(&g_interferenceKindAttachment, &found);
    } else if (g_arborInterfered != 0) {
      RecordKind(&g_interferenceKindArbor, &found);
    }
  }
  if (g_heightCheck == HEIGHT_CHECK_STOP && g_overLengthInterfered != 0) {
    RecordKind(&g_interferenceKindOverLength, &found);
  }
  if (g_chipCheckMode == HEIGHT_CHECK_STOP && g_chipInterfered != 0) {
    RecordKind(&g_interferenceKindOverChip, &found);
  }
  // No contact flag is tested here, only the move itself, so this relies on being called after an
  // alarm; rapid wins over too fast.
  if (g_interferenceCheck == TOOL_CHECK_STOP) {
    if (RapidMove()) {
      RecordKind(&g_interferenceKindRapid, &found);
    } else if (FeedTooFast()) {
      RecordKind(&g_interferenceKindTooFast, &found);
    }
  }
  return found;
}

// Whether a check at its alarm level fired.
bool AlarmLevelFired() {
  if (g_interferenceCheck == TOOL_CHECK_ALARM && (RapidMove() || FeedTooFast())) return true;
  if (g_arborCheck == ARBOR_CHECK_ALARM &&
      (g_taperInterfered != 0 || g_attachmentInterfered != 0 || g_arborInterfered != 0)) {
    return true;
  }
  if (g_heightCheck == HEIGHT_CHECK_ALARM && g_overLengthInterfered != 0) return true;
  return g_chipCheckMode == HEIGHT_CHECK_ALARM && g_chipInterfered != 0;
}

void ClearKindFlags() {
  for (const KindName& k : KIND_NAMES) *k.flag = 0;
}

void WriteRecord(FILE* file) {
  fputc('\n', file);
  const char* separator = "";
  for (const KindName& k : KIND_NAMES) {
    if (*k.flag == 0) continue;
    fputs(separator, file);
    fputs(k.name, file);
    separator = " + ";
  }
  fprintf(file, "\n%d:", g_nc.ncLineNumber);
  fputs(g_lineBuffer, file);
  fflush(file);
}

}  // namespace

int32_t ClassifyInterference() {
  if (g_pauseOnInterference == 0) return 1;
  // Runs before the alarm test, so kind flags and state 1 may be set even when the result is 1.
  const bool found = CollectStopKinds();
  if (AlarmLevelFired()) return 1;
  // An alarm that no check accounts for also ends the run.
  return found ? 0 : 1;
}

void WriteInterferenceRecord() {
  if (g_interferenceState == 0) return;
  if (g_interferenceFile == nullptr) {
    // After a failed open the pointer stays null, so the next record tries again.
    g_interferenceFile = OpenFileStream(INTERFERENCE_LIST_NAME, "w");
    if (g_interferenceFile != nullptr) fputs("<<< INTERFERENCE INFORMATION >>>\n--------------", g_interferenceFile);
  }
  if (g_interferenceFile != nullptr) WriteRecord(g_interferenceFile);
  g_runAlarmState = 0;
  CallHook(g_cuttingHooks.repaintToolDisplay, g_noDisplay == 0);
  if (g_soundOn != 0) platform::PlayErrorSound();
  g_interferenceState = 2;
}

void CloseInterferenceList() {
  // Done before the early return, so the flags are reset even when no list was opened.
  ClearKindFlags();
  if (g_interferenceFile == nullptr) return;
  fclose(g_interferenceFile);
  g_interferenceFile = nullptr;
  if (g_noDisplay == 0) platform::OpenWithDefaultProgram(INTERFERENCE_LIST_NAME);
}

void ClearInterferenceRecord() {
  // The list stays open, so later records are added to it.
  g_interferenceState = 0;
  ClearKindFlags();
}
