#include "config/machine_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/files.h"
#include "config/numeric.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/table_write_time.h"
#include "config/text_lines.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"

char g_machineName[256];
int32_t g_atcType = ATC_TYPE_DIRECT;
int32_t g_tCodeFormat = 0;
int32_t g_tCodeOffsetDigits = 0;
float g_toolChangeTime = 1.0f;
float g_machineRapid[3] = {10000.0f, 10000.0f, 10000.0f};
float g_machineRapidAcceleration[3] = {0.1f, 0.1f, 0.1f};
float g_machineMaximumFeedrate[3] = {10000.0f, 10000.0f, 10000.0f};
float g_machineAcceleration[3] = {0.3f, 0.3f, 0.3f};
int32_t g_mtlStatus = 0;
int64_t g_mtlWriteTime = 0;
int32_t g_syncMachineSupported = 0;

namespace {

enum class MachineKey : int32_t { Name, AtcType, Number, Ini, Attachment };

struct MachineKeyEntry {
  const char* text;
  MachineKey key;
  float* targets;  // numeric keys: the first target
  int32_t count;   // and how many the value goes to
};

// In the order of the test; the first match decides the line.
const MachineKeyEntry MACHINE_KEYS[] = {
    {"NAME", MachineKey::Name, nullptr, 0},
    {"ATC TYPE", MachineKey::AtcType, nullptr, 0},
    {"TOOL CHANGE TIME", MachineKey::Number, &g_toolChangeTime, 1},
    {"RAPID(X)", MachineKey::Number, &g_machineRapid[0], 1},
    {"RAPID(Y)", MachineKey::Number, &g_machineRapid[1], 1},
    {"RAPID(Z)", MachineKey::Number, &g_machineRapid[2], 1},
    {"RAPID ACCELERATION(X)", MachineKey::Number, &g_machineRapidAcceleration[0], 1},
    {"RAPID ACCELERATION(Y)", MachineKey::Number, &g_machineRapidAcceleration[1], 1},
    {"RAPID ACCELERATION(Z)", MachineKey::Number, &g_machineRapidAcceleration[2], 1},
    {"MAXIMUM FEEDRATE(X)", MachineKey::Number, &g_machineMaximumFeedrate[0], 1},
    {"MAXIMUM FEEDRATE(Y)", MachineKey::Number, &g_machineMaximumFeedrate[1], 1},
    {"MAXIMUM FEEDRATE(Z)", MachineKey::Number, &g_machineMaximumFeedrate[2], 1},
    {"MAXIMUM FEEDRATE", MachineKey::Number, &g_machineMaximumFeedrate[0], 3},
    {"ACCELERATION(X)", MachineKey::Number, &g_machineAcceleration[0], 1},
    {"ACCELERATION(Y)", MachineKey::Number, &g_machineAcceleration[1], 1},
    {"ACCELERATION(Z)", MachineKey::Number, &g_machineAcceleration[2], 1},
    {"MAXIMUM ACCELERATION(X)", MachineKey::Number, &g_machineAcceleration[0], 1},
    {"MAXIMUM ACCELERATION(Y)", MachineKey::Number, &g_machineAcceleration[1], 1},
    {"MAXIMUM ACCELERATION(Z)", MachineKey::Number, &g_machineAcceleration[2], 1},
    {"INI", MachineKey::Ini, nullptr, 0},
    {"ATTACHMENT", MachineKey::Attachment, nullptr, 0},
};

constexpr int32_t ATTACHMENT_LAYERS = 5;

// The index of a word or text value: past the key, one character unseen,
// then blanks and "=".
int32_t ValueStart(const char* line, const char* key) {
  int32_t index = 0;
  AdvanceWithinLine(index, line, static_cast<int32_t>(std::strlen(key)) + 1);
  SkipBlanksAndEquals(index, line);
  return index;
}

void ReadMachineName(const char* line) {
  int32_t index = ValueStart(line, "NAME");
  size_t length = std::min(std::strcspn(line + index, "\n"), sizeof g_machineName - 1);
  std::memcpy(g_machineName, line + index, length);
  g_machineName[length] = '\0';
  if (g_syncPlugin.module.handle != nullptr && g_syncPlugin.getName != nullptr) {
    g_syncPlugin.getName(g_machineName, &g_syncMachineSupported);
  }
}

// DIRECT, WAIT2, WAIT; "DIRECT T" with a comma and a digit count is the
// T word with a length-offset number in its last digits.
void ReadAtcType(const char* line) {
  int32_t index = ValueStart(line, "ATC TYPE");
  const char* word = line + index;
  if (MatchesTableKey(word, "DIRECT")) {
    g_atcType = ATC_TYPE_DIRECT;
    AdvanceWithinLine(index, line, 7);
    if (line[index] != 'T' && line[index] != 't') return;
    g_tCodeFormat = T_CODE_WITH_OFFSET;
    if (std::strchr(line + index, ',') == nullptr) return;  // the digit count stays
    float digits = 0.0f;
    ParseNextCommaFloat(index, line, digits);
    g_tCodeOffsetDigits = TruncateToInt32(digits);
  } else if (MatchesTableKey(word, "WAIT2")) {
    g_atcType = ATC_TYPE_WAIT2;
  } else if (MatchesTableKey(word, "WAIT")) {
    g_atcType = ATC_TYPE_WAIT;
  } else {
    g_atcType = ATC_TYPE_DIRECT;
  }
}

void ReadNumber(const char* line, const MachineKeyEntry& entry) {
  int32_t index = static_cast<int32_t>(std::strlen(entry.text));
  float value = 0.0f;
  ParseFloatField(index, line, value);
  for (int32_t i = 0; i < entry.count; ++i) entry.targets[i] = value;
}

// "INI ATTACHMENT n": the position of the attachment row mounted at the start.
void ReadInitialAttachment(const char* line) {
  int32_t index = ValueStart(line, "INI");
  AdvanceWithinLine(index, line, 10);
  float value = 0.0f;
  ParseFloatField(index, line, value);
  g_initialAttachment = TruncateToInt32(value);
}

// "SQUARE w, h, w, h ...": layers up to the first zero width.
void ReadSquareLayers(const char* line, int32_t index, AttachmentDefinition& attachment) {
  attachment.shape = 1;
  attachment.steps = 0;
  for (int32_t j = 0; j < ATTACHMENT_LAYERS; ++j) {
    if (j == 0) {
      ParseFloatField(index, line, attachment.widths[j]);
    } else {
      ParseNextCommaFloat(index, line, attachment.widths[j]);
    }
    if (attachment.widths[j] == 0.0f) return;
    ParseNextCommaFloat(index, line, attachment.heights[j]);
    attachment.steps = j + 1;
  }
}

// "ATTACHMENT n SQUARE ...". False when the list is full: the reading ends.
bool ReadAttachment(const char* line) {
  if (g_attachmentCount >= MAX_ATTACHMENTS) return false;
  int32_t index = 0;
  AdvanceWithinLine(index, line, 11);
  float value = 0.0f;
  ParseFloatField(index, line, value);
  int32_t n = TruncateToInt32(value);
  g_attachmentCount += 1;
  g_attachmentNumbers[g_attachmentCount] = n;
  AdvanceWithinLine(index, line, 2);
  SkipBlanksAndEquals(index, line);
  if (n < 0 || n > MAX_ATTACHMENTS || !MatchesTableKey(line + index, "SQUARE")) return true;
  AdvanceWithinLine(index, line, 6);
  ReadSquareLayers(line, index, g_attachments[n]);
  return true;
}

// False when the line ends the reading.
bool ReadMachineLine(const char* line) {
  for (const MachineKeyEntry& entry : MACHINE_KEYS) {
    if (!MatchesTableKey(line, entry.text)) continue;
    switch (entry.key) {
      case MachineKey::Name: ReadMachineName(line); break;
      case MachineKey::AtcType: ReadAtcType(line); break;
      case MachineKey::Number: ReadNumber(line, entry); break;
      case MachineKey::Ini: ReadInitialAttachment(line); break;
      case MachineKey::Attachment: return ReadAttachment(line);
    }
    return true;
  }
  return true;
}

}  // namespace

void ReadMachineTable() {
  g_atcType = ATC_TYPE_DIRECT;
  g_tCodeFormat = 0;
  g_mtlWriteTime = GetTableWriteTime(g_mtlPath);
  FILE* file = OpenFileStream(g_mtlPath, "r");
  if (file == nullptr) {
    g_mtlStatus = -1;
    return;
  }
  g_mtlStatus = 1;
  g_attachmentCount = 0;
  g_initialAttachment = 0;
  g_currentAttachment.shape = 0;
  TextLineSource source;
  StartTextLines(source, file);
  while (ReadTextLine(source, g_lineBuffer, TABLE_LINE_BYTES) > 0) {
    if (!ReadMachineLine(g_lineBuffer)) break;
  }
  std::fclose(file);
  // The mounting indexes the list with it: a position beyond the rows read
  // would reach past the list or a stale entry.
  if (g_initialAttachment < 0 || g_initialAttachment > g_attachmentCount) g_initialAttachment = 0;
}
