#include "nc/nc_reader.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "config/controller_settings.h"
#include "config/files.h"
#include "config/numeric.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/text_lines.h"
#include "nc/comment_tool.h"
#include "nc/nc_hooks.h"
#include "nc/nc_state.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "nc/word_values.h"
#include "work/work_hooks.h"

int32_t g_editorShowsNc = 0;

namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- REPLACE ----------------------------------------------------------------

// The characters that start a rule: positions with any other character are
// passed over at once.
struct RuleStarts {
  bool starts[256] = {};
  RuleStarts() {
    for (int32_t rule = 0; rule < g_replaceRuleCount && rule < MAX_REPLACE_RULES; ++rule) {
      if (g_replaceFrom[rule] != nullptr && g_replaceFromLength[rule] > 0)
        starts[static_cast<unsigned char>(FoldCase(g_replaceFrom[rule][0]))] = true;
    }
  }
};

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

// Calls visit(position, rule) for each match on the n characters of line,
// left to right, never overlapping.
template <typename Visit>
void ForEachReplaceMatch(const RuleStarts& rules, const char* line, int32_t n, Visit visit) {
  for (int32_t pos = 0; pos < n;) {
    int32_t rule = rules.starts[static_cast<unsigned char>(FoldCase(line[pos]))] ? MatchingReplaceRule(line, pos, n) : -1;
    if (rule < 0) {
      ++pos;
      continue;
    }
    visit(pos, rule);
    pos += g_replaceFromLength[rule];
  }
}

int32_t ReplacementLength(int32_t rule) { return g_replaceTo[rule] != nullptr ? g_replaceToLength[rule] : 0; }

// ---- Line end, counting, end of data ---------------------------------------

void EndOfNcData() {
  g_nc.incrementalMode = 0;
  g_nc.ncEndState = g_nc.subMoveCount > 0 ? 1 : 2;
}

// Reads the next line of the NC file whole into g_lineBuffer, with room for
// the line feed the line end may get. Returns the bytes taken from the file,
// 0 at its end. Only a line beyond the i32 range would come in pieces.
int32_t ReadWholeNcLine() {
  size_t pending = PendingTextLineBytes(g_nc.ncFileLines);
  if (pending == 0) return 0;
  constexpr size_t MOST = INT32_MAX - 2;
  if (pending > MOST) pending = MOST;
  ReserveLineBuffer(pending + 2);
  return ReadTextLine(g_nc.ncFileLines, g_lineBuffer, static_cast<int32_t>(pending));
}

// CR LF (the CR second-last) becomes LF; a line without a line feed gets one.
void NormaliseLineEnd() {
  int32_t n = static_cast<int32_t>(std::strlen(g_lineBuffer));
  if (n >= 2 && g_lineBuffer[n - 2] == '\r') {
    g_lineBuffer[n - 2] = '\n';
    g_lineBuffer[n - 1] = '\0';
  } else if (n == 0 || g_lineBuffer[n - 1] != '\n') {
    g_lineBuffer[n] = '\n';
    g_lineBuffer[n + 1] = '\0';
  }
}

// What every text line goes through before the check: count, editor follow,
// length, progress (the bytes taken from the file), REPLACE.
void TakeLine(int32_t bytesTaken) {
  ++g_nc.ncLineNumber;
  if (g_nc.radiusCompState == 0) ++g_nc.ncExecLineNumber;
  if (g_runMode >= 1 && g_editorShowsNc != 0) CallHook(g_ncHooks.stepEditorLine, g_editorKind, g_nc.ncLineNumber);
  g_nc.ncLineLength = static_cast<int32_t>(std::strlen(g_lineBuffer));
  if (g_progressBar != 0) CallHook(g_workHooks.addProgress, bytesTaken);
  if (g_replaceRuleCount > 0) ApplyReplaceTable(g_nc.ncLineLength);
}

int32_t ReadPluginBlock() {
  int32_t delivered = 0;
  ReadPluginPathRecord(delivered);
  int32_t line = g_nc.pluginRecordLine;
  g_nc.ncLineNumber = line == 0 ? g_nc.ncLineNumber + 1 : line;
  if (g_nc.radiusCompState == 0) g_nc.ncExecLineNumber = line == 0 ? g_nc.ncExecLineNumber + 1 : line;
  if (delivered != 0) return g_nc.ncError == NC_ERROR_NONE ? 1 : 0;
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
    int32_t taken = ReadWholeNcLine();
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

void ApplyReplaceTable(int32_t& lineLength) {
  const RuleStarts rules;
  const int32_t n = static_cast<int32_t>(std::strlen(g_lineBuffer));
  int64_t result = n;
  bool replaced = false;
  ForEachReplaceMatch(rules, g_lineBuffer, n, [&](int32_t, int32_t rule) {
    result += ReplacementLength(rule) - g_replaceFromLength[rule];
    replaced = true;
  });
  if (!replaced) return;
  // The unchanged line moves behind the room of the result (with its line
  // feed and terminator), and the result is built in front of it.
  const size_t room = static_cast<size_t>(result) + 2;
  ReserveLineBuffer(room + static_cast<size_t>(n) + 1);
  char* unchanged = g_lineBuffer + room;
  std::memmove(unchanged, g_lineBuffer, static_cast<size_t>(n) + 1);
  size_t out = 0;
  auto copy = [&](const char* text, int32_t count) {
    if (count <= 0) return;  // an empty "to" text is held as a null pointer
    std::memcpy(g_lineBuffer + out, text, static_cast<size_t>(count));
    out += static_cast<size_t>(count);
  };
  int32_t unchangedFrom = 0;
  ForEachReplaceMatch(rules, unchanged, n, [&](int32_t pos, int32_t rule) {
    copy(unchanged + unchangedFrom, pos - unchangedFrom);
    copy(g_replaceTo[rule], ReplacementLength(rule));
    unchangedFrom = pos + g_replaceFromLength[rule];
  });
  copy(unchanged + unchangedFrom, n - unchangedFrom);
  g_lineBuffer[out] = '\0';
  lineLength += static_cast<int32_t>(result - n);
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
