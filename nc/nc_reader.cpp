#include "nc/nc_reader.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "app/editor_link.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "config/numeric.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/text_lines.h"
#include "nc/neighbour_seams.h"
#include "nc/nc_state.h"
#include "nc/word_values.h"

namespace {

// The longest line the buffer takes: 255 characters, the line feed included.
constexpr int32_t LINE_WITH_FEED_BYTES = NC_LINE_BYTES + 1;

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- REPLACE ----------------------------------------------------------------

// A line being built with at most LINE_WITH_FEED_BYTES characters stored,
// remembering how long the whole text would have been and its last character.
struct CappedLine {
  char text[LINE_WITH_FEED_BYTES + 1];
  int32_t length = 0;
  int64_t total = 0;
  char last = 0;
};

void Append(CappedLine& out, const char* text, int32_t count) {
  if (count <= 0) return;
  int32_t take = count < LINE_WITH_FEED_BYTES - out.length ? count : LINE_WITH_FEED_BYTES - out.length;
  std::memcpy(out.text + out.length, text, static_cast<size_t>(take));
  out.length += take;
  out.total += count;
  out.last = text[count - 1];
}

// Cuts a line that would not fit to NC_LINE_BYTES characters on a UTF-8
// character boundary, keeping its line feed, and terminates it.
void FinishCappedLine(CappedLine& out) {
  bool endsInFeed = out.last == '\n';
  bool fits = out.total <= NC_LINE_BYTES || (endsInFeed && out.total == LINE_WITH_FEED_BYTES);
  if (!fits) {
    int32_t keep = NC_LINE_BYTES;
    while (keep > 0 && (static_cast<unsigned char>(out.text[keep]) & 0xC0) == 0x80) --keep;
    out.length = keep;
    if (endsInFeed) out.text[out.length++] = '\n';
  }
  out.text[out.length] = '\0';
}

// The first rule (table order) whose "from" text stands at pos, ignoring
// case, within the first n characters; -1 when none.
int32_t MatchingReplaceRule(const char* line, int32_t pos, int32_t n) {
  for (int32_t rule = 0; rule < g_replaceRuleCount && rule < MAX_REPLACE_RULES; ++rule) {
    int32_t length = g_replaceFromLength[rule];
    const char* from = g_replaceFrom[rule];
    if (from == nullptr || length <= 0 || length > n - pos) continue;
    int32_t k = 0;
    while (k < length && FoldCase(line[pos + k]) == FoldCase(from[k])) ++k;
    if (k == length) return rule;
  }
  return -1;
}

// ---- Line end, counting, end of data ---------------------------------------

void EndOfNcData() {
  g_nc.incrementalMode = 0;
  g_nc.ncEndState = g_nc.subMoveCount > 0 ? 1 : 2;
}

// CR LF (the CR second-last) becomes LF; a line without a line feed gets one.
void NormaliseLineEnd() {
  int32_t n = static_cast<int32_t>(std::strlen(g_lineBuffer));
  if (n >= 2 && g_lineBuffer[n - 2] == '\r') {
    g_lineBuffer[n - 2] = '\n';
    g_lineBuffer[n - 1] = '\0';
  } else if (n == 0 || g_lineBuffer[n - 1] != '\n') {
    if (n > NC_LINE_BYTES) n = NC_LINE_BYTES;  // the feed always fits the buffer
    g_lineBuffer[n] = '\n';
    g_lineBuffer[n + 1] = '\0';
  }
}

// What every text line goes through before the check: count, editor follow,
// length, progress (the bytes taken from the file), REPLACE.
void TakeLine(int32_t bytesTaken) {
  ++g_nc.ncLineNumber;
  if (g_nc.radiusCompState == 0) ++g_nc.ncExecLineNumber;
  if (g_runMode >= 1 && g_editorShowsNc != 0) StepEditorLine(g_editorKind, g_nc.ncLineNumber);
  g_nc.ncLineLength = static_cast<int32_t>(std::strlen(g_lineBuffer));
  if (g_progressBar != 0) AddProgress(bytesTaken);
  if (g_replaceRuleCount > 0) ApplyReplaceTable(g_nc.ncLineLength, g_lineBuffer);
}

int32_t ReadPluginBlock() {
  int32_t delivered = 0;
  ReadPluginPathRecord(delivered);
  int32_t line = g_nc.pluginRecordLine;
  g_nc.ncLineNumber = line == 0 ? g_nc.ncLineNumber + 1 : line;
  if (g_nc.radiusCompState == 0) g_nc.ncExecLineNumber = line == 0 ? g_nc.ncExecLineNumber + 1 : line;
  if (delivered != 0) return 1;
  EndOfNcData();
  return 0;
}

// ---- Stop test --------------------------------------------------------------

int32_t LeadingDigitsValue(const char* text) {
  int64_t value = 0;
  for (; IsDigit(*text); ++text) {
    if (value <= INT32_MAX) value = value * 10 + (*text - '0');
  }
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

// STOP OPTION NORMAL (1) and M01 (2): the last M word of the line decides.
int32_t StopsAtMWord(int32_t option) {
  const char* line = g_lineBuffer;
  if (std::strstr(line, option == 1 ? "M0" : "M") == nullptr) return 0;
  int32_t n = static_cast<int32_t>(std::strlen(line));
  int32_t lastM = -1;
  int32_t i = 0;
  while (i < n - 1) {
    if (line[i] == 'M') {
      lastM = LeadingDigitsValue(line + i + 1);
      int32_t next = i + 1;
      while (next < n && !IsWordEndCharacter(line[next])) ++next;
      if (next == i + 1) break;
      i = next;
    } else if (line[i] == '(') {
      ReadToolFromNcComment();
      const char* close = std::strchr(line + i + 1, ')');
      if (close == nullptr) break;
      i = static_cast<int32_t>(close - line) + 1;
    } else {
      ++i;
    }
  }
  return (lastM == 0 || (option == 2 && lastM == 1)) ? 1 : 0;
}

// STOP OPTION DEFINE: a STOP CHARACTER word anywhere in the line.
int32_t HasStopWord() {
  std::string_view line(g_lineBuffer);
  for (int32_t word = 0; word < g_stopCharacterCount && word < MAX_STOP_WORDS; ++word) {
    int32_t length = g_stopCharacterLengths[word];
    if (length <= 0) continue;
    if (length > STOP_WORD_BYTES) length = STOP_WORD_BYTES;
    if (line.find(std::string_view(g_stopCharacters[word], static_cast<size_t>(length))) !=
        std::string_view::npos)
      return 1;
  }
  return 0;
}

}  // namespace

bool OpenNcFile(const char* path) {
  CloseNcFile();
  g_nc.ncFile = OpenFileStream(path, "rb");
  if (g_nc.ncFile == nullptr) return false;
  StartTextLines(g_nc.ncFileLines, g_nc.ncFile);
  return true;
}

void CloseNcFile() {
  if (g_nc.ncFile != nullptr) std::fclose(g_nc.ncFile);
  g_nc.ncFile = nullptr;
  g_nc.ncFileLines = TextLineSource{};
}

int32_t ReadNextNcBlock() {
  if (g_running != 0) {
    g_running = 0;
    return 1;
  }
  if (g_nc.activeReadPlugin >= 0) return ReadPluginBlock();
  for (;;) {
    int32_t taken = ReadTextLine(g_nc.ncFileLines, g_lineBuffer, NC_LINE_BYTES);
    if (taken == 0) {
      EndOfNcData();
      return 0;
    }
    TakeLine(taken);
    if (g_codeCheck != 0 && CheckNcLineCharacters(g_lineBuffer, g_nc.ncErrorColumn) != 0) {
      NormaliseLineEnd();
      return 0;
    }
    // A dropped line has been counted, followed, progressed, rewritten and checked.
    if (g_optionalBlockSkipAny != 0 && IsOptionalBlockSkipped() != 0) continue;
    NormaliseLineEnd();
    return 1;
  }
}

void ApplyReplaceTable(int32_t& lineLength, char* line) {
  int32_t n = static_cast<int32_t>(std::strlen(line));
  // Positions whose character starts no rule are passed over at once.
  bool startsRule[256] = {};
  for (int32_t rule = 0; rule < g_replaceRuleCount && rule < MAX_REPLACE_RULES; ++rule) {
    if (g_replaceFrom[rule] != nullptr && g_replaceFromLength[rule] > 0)
      startsRule[static_cast<unsigned char>(FoldCase(g_replaceFrom[rule][0]))] = true;
  }
  CappedLine out;
  int32_t unchangedFrom = 0;
  bool replaced = false;
  for (int32_t pos = 0; pos < n;) {
    int32_t rule = startsRule[static_cast<unsigned char>(FoldCase(line[pos]))] ? MatchingReplaceRule(line, pos, n) : -1;
    if (rule < 0) {
      ++pos;
      continue;
    }
    Append(out, line + unchangedFrom, pos - unchangedFrom);
    Append(out, g_replaceTo[rule], g_replaceTo[rule] != nullptr ? g_replaceToLength[rule] : 0);
    pos += g_replaceFromLength[rule];
    unchangedFrom = pos;
    replaced = true;
  }
  if (!replaced) return;
  Append(out, line + unchangedFrom, n - unchangedFrom);
  FinishCappedLine(out);
  std::memcpy(line, out.text, static_cast<size_t>(out.length) + 1);
  lineLength += out.length - n;
}

int32_t CheckNcLineCharacters(const char* line, int32_t& column) {
  int32_t n = static_cast<int32_t>(std::strlen(line));
  for (int32_t end = 0; end < 2 && n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'); ++end) --n;
  bool listed[256] = {};
  bool checkList = g_checkChar != nullptr && g_checkCharLength > 0;
  for (int32_t k = 0; checkList && k < g_checkCharLength; ++k) listed[static_cast<unsigned char>(g_checkChar[k])] = true;

  bool inComment = false;
  int32_t points = 0;
  for (int32_t i = 0; i < n; ++i) {
    char c = line[i];
    if (inComment) {
      if (c != ')') continue;
      inComment = false;
    }
    if (checkList && !IsDigit(c) && !listed[static_cast<unsigned char>(c)]) {
      g_nc.ncError = NC_ERROR_INVALID_CHARACTER;
      g_nc.invalidCharacter = c;
      column = i + 1;
      return 1;
    }
    if (c == '(') {
      inComment = true;
    } else if (c == '.') {
      if (++points >= 2) {
        g_nc.ncError = NC_ERROR_DOUBLE_POINT;
        column = i + 1;
        return 1;
      }
    } else if ((c >= 'A' && c <= 'Z') || c == '#') {
      points = 0;
    }
  }
  return 0;
}

int32_t IsOptionalBlockSkipped() {
  if (g_lineBuffer[0] != '/') return 0;
  char sw = g_lineBuffer[1];
  int32_t number = (sw >= '1' && sw <= '9') ? sw - '0' : 0;
  return g_optionalBlockSkip[number] != 0 ? 1 : 0;
}

int32_t CheckStopCondition() {
  if (g_stopAtNextBlock != 0) {
    g_stopAtNextBlock = 0;
    return 1;
  }
  bool textLine = g_nc.activeReadPlugin < 0;
  switch (g_stopOption) {
    case 3:
      return 1;
    case 1:
    case 2:
      return textLine ? StopsAtMWord(g_stopOption) : 0;
    case 4:
      return textLine ? HasStopWord() : 0;
    default:
      return 0;
  }
}

int32_t IsStartCodeLine(const char* line) {
  char eor = g_eorChar;
  if (g_nc.activeReadPlugin >= 0 || eor == ' ' || eor == '\0') return 0;
  if (line[0] == eor) return 1;
  return (line[0] == ' ' && line[1] == eor) ? 1 : 0;
}

int32_t RoundToNcUnits(double value) { return ToNcUnits(value); }

void ReadPluginPathRecord(int32_t& delivered) {
  delivered = 0;
  int32_t slot = g_nc.activeReadPlugin;
  if (slot < 0 || slot >= PLUGIN_SLOTS || g_readPlugins[slot].path == nullptr) return;
  g_readPlugins[slot].path(&g_nc.pluginRecordLine, &g_nc.pluginRecordMotion, &g_nc.pluginRecordIgnored,
                           g_nc.pluginRecordEnd, g_nc.pluginRecordCentre, &g_nc.pluginRecordPlane,
                           &g_nc.pluginRecordFeed, g_nc.readPluginLineText, g_nc.pluginRecordExtra, &delivered);
  g_nc.readPluginLineText[PLUGIN_LINE_TEXT_BYTES - 1] = '\0';
}
