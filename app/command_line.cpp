#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/file_dialogs.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/files.h"
#include "config/ini_values.h"
#include "config/numeric.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "platform/files.h"
#include "app/work_loading.h"
#include "app/work_saving.h"
#include "work/stl_reader.h"
#include "work/work_grid.h"

int32_t g_iniFromCommandLine = 0;
int32_t g_ncFromCommandLine = 0;
int32_t g_ncNameNotOpened = 0;
char g_ncNameNotOpenedText[256] = "";

double g_swingAngle = 90.0;
int32_t g_reversePressOnLoad = 0;
char g_mergeModelPath[256] = "";

int32_t g_batchSaveKind = 0;
int32_t g_batchStep = 0;
int32_t g_batchReportStep = 0;
int32_t g_batchNoPrompt = 0;
int32_t g_batchFastRun = 0;
int32_t g_batchSimPlugin = 0;
int32_t g_batchMergePriority = 0;
int32_t g_batchMoveMode = 0;
int32_t g_batchRotateMode = 0;
int32_t g_batchPaintMode = 0;
int32_t g_batchPenRemoval = 0;
int32_t g_batchDifferenceStep = 0;

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text and a position in it. Every read is bounded: past the end the
// text reads as NUL.
struct Cursor {
  std::string_view text;
  size_t pos = 0;
  bool stop = false;  // an option ended the parsing

  char At(size_t i) const { return i < text.size() ? text[i] : '\0'; }
  char Peek(size_t ahead = 0) const { return At(pos + ahead); }
  char PeekUpper(size_t ahead = 0) const { return Upper(Peek(ahead)); }
  bool AtEnd() const { return pos >= text.size(); }
  void Advance(size_t count = 1) { pos = std::min(text.size(), pos + count); }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(Cursor& c) {
  while (!c.AtEnd() && IsBlank(c.Peek())) c.Advance();
}

// The rest of an option's word is not read: the parser goes on at the next
// blank (at once when the option ended at a blank).
void SkipRestOfWord(Cursor& c) {
  if (c.pos == 0 || IsBlank(c.At(c.pos - 1))) return;
  while (!c.AtEnd() && !IsBlank(c.Peek())) c.Advance();
}

bool MatchesLoadPluginSuffix(const std::string& name) {
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (MatchesExtensionList(g_loadPlugins[slot].module, name, g_loadPluginExtensions[slot]) != 0) return true;
  return false;
}

// The save plug-in slot (0-2) whose suffix the name ends in, -1 none.
int32_t SavePluginSlotOf(const std::string& name) {
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (MatchesExtensionList(g_savePlugins[slot].module, name, g_savePluginExtensions[slot]) != 0) return slot;
  return -1;
}

bool IsWorkName(const std::string& name) {
  return MatchesExtensionList(".DMF", name) || MatchesExtensionList(".STL", name) || MatchesLoadPluginSuffix(name);
}

// Copies a name into its fixed buffer; a name that does not fit is not taken
// (cutting it would name another file).
bool StoreName(char* buffer, size_t size, const std::string& name) {
  if (name.size() >= size) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

template <size_t N>
bool StoreName(char (&buffer)[N], const std::string& name) {
  return StoreName(buffer, N, name);
}

// A file token: quoted up to the closing quote (or the end of the text);
// unquoted up to the next blank, or also up to "," when `endAtComma`.
std::string ReadFileToken(Cursor& c, bool endAtComma) {
  SkipBlanks(c);
  std::string name;
  if (c.Peek() == '"') {
    c.Advance();
    while (!c.AtEnd() && c.Peek() != '"') {
      name += c.Peek();
      c.Advance();
    }
    c.Advance();  // the closing quote
    return name;
  }
  while (!c.AtEnd() && !IsBlank(c.Peek()) && !(endAtComma && c.Peek() == ',')) {
    name += c.Peek();
    c.Advance();
  }
  return name;
}

// A decimal number: the first of "1234567890-.\n" from the cursor up to
// `limit`, then sign, digits and point. No number before the limit reads as 0.
double ReadNumber(Cursor& c, size_t limit) {
  limit = std::min(limit, c.text.size());
  while (c.pos < limit && std::strchr("1234567890-.\n", c.Peek()) == nullptr) c.Advance();
  const size_t start = c.pos;
  if (c.pos < limit && c.Peek() == '-') c.Advance();
  while (c.pos < limit && ((c.Peek() >= '0' && c.Peek() <= '9') || c.Peek() == '.')) c.Advance();
  return IniAtof(std::string(c.text.substr(start, c.pos - start)).c_str());
}

// A number after an option letter: after any blanks, within the next word;
// none (0) when that word is the next option.
double ReadFreeNumber(Cursor& c) {
  SkipBlanks(c);
  const char next = c.PeekUpper(1);
  if ((c.Peek() == '-' || c.Peek() == '/') && ((next >= 'A' && next <= 'Z') || next == '(')) return 0.0;
  size_t end = c.pos;
  while (end < c.text.size() && !IsBlank(c.text[end])) ++end;
  return ReadNumber(c, end);
}

// The numbers of a list in parentheses (after any blanks): the next number
// follows the next ","; a missing one reads as 0. The cursor ends behind the
// ")" (at the end of the text without one). False when no "(" follows.
bool ReadNumberList(Cursor& c, double* out, int count) {
  SkipBlanks(c);
  if (c.Peek() != '(') return false;
  c.Advance();
  size_t close = c.text.find(')', c.pos);
  if (close == std::string_view::npos) close = c.text.size();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      while (c.pos < close && c.Peek() != ',') c.Advance();
      if (c.pos >= close) {
        out[i] = 0.0;
        continue;
      }
      c.Advance();
    }
    out[i] = ReadNumber(c, close);
  }
  c.pos = close;
  c.Advance();
  return true;
}

// ---- Bare names

// The NC program when the file opens (a folder is none); otherwise no NC
// program is selected, not even an earlier one.
void TakeNcProgram(const std::string& name) {
  FILE* file = platform::FolderExists(name) ? nullptr : OpenFileStream(name.c_str(), "rb");
  const bool taken = file != nullptr && StoreName(g_ncPath, name);
  if (file != nullptr) std::fclose(file);
  if (!taken) g_ncPath[0] = '\0';
  g_ncFromCommandLine = taken ? 1 : 0;
  g_ncNameNotOpened = taken ? 0 : 1;
}

// The table or work the name's last four characters say; false for anything else.
bool TakeTableOrWork(const std::string& name) {
  struct Table {
    const char* suffix;
    int32_t* flag;
    char* path;
  };
  if (MatchesExtensionList(".INI", name)) {
    if (g_iniFromCommandLine == 0 && StoreName(g_iniFileName, name)) g_iniFromCommandLine = 1;
    return true;
  }
  for (const Table& t : {Table{".TTL", &g_ttlFromCommandLine, g_ttlPath}, Table{".CTL", &g_ctlFromCommandLine, g_ctlPath},
                         Table{".MTL", &g_mtlFromCommandLine, g_mtlPath}}) {
    if (!MatchesExtensionList(t.suffix, name)) continue;
    if (*t.flag == 0 && StoreName(t.path, 256, name)) *t.flag = 1;
    return true;
  }
  if (g_workFromCommandLine == 0 && IsWorkName(name)) {
    if (StoreName(g_workPath, name)) g_workFromCommandLine = 1;
    return true;
  }
  return IsWorkName(name);
}

// A bare name; an unquoted NC name that does not open is extended by the
// blank and the next word of the text and classified again.
void ReadBareName(Cursor& c) {
  const bool quoted = c.Peek() == '"';
  std::string name = ReadFileToken(c, false);
  const std::string typed = name;
  bool shortcutTried = false;
  for (;;) {
    if (TakeTableOrWork(name)) return;
    if (!shortcutTried && MatchesExtensionList(".LNK", name)) {
      shortcutTried = true;
      if (ResolveShortcut(name)) continue;
    }
    TakeNcProgram(name);
    if (g_ncNameNotOpened != 0) std::snprintf(g_ncNameNotOpenedText, sizeof g_ncNameNotOpenedText, "%s", typed.c_str());
    if (g_ncPath[0] != '\0' || quoted || c.AtEnd()) return;
    name += c.Peek();  // the blank
    c.Advance();
    while (!c.AtEnd() && !IsBlank(c.Peek())) {
      name += c.Peek();
      c.Advance();
    }
  }
}

// ---- Options

// A word that starts with "/" is an option, unless it is an absolute path:
// it holds a further "/" or names an existing file.
bool IsAbsolutePathWord(const Cursor& c) {
  size_t end = c.pos;
  while (end < c.text.size() && !IsBlank(c.text[end])) ++end;
  const std::string_view word = c.text.substr(c.pos, end - c.pos);
  return word.find('/', 1) != std::string_view::npos || platform::FileExists(word);
}

void ReadTableOption(Cursor& c, const char* suffix, int32_t& flag, char (&path)[PATH_BUFFER_SIZE], bool withTool) {
  std::string name = ReadFileToken(c, withTool);
  if (name.empty()) return;
  if (!MatchesExtensionList(suffix, name)) name += suffix;
  if (!StoreName(path, name)) return;
  flag = 1;
  if (withTool && c.Peek() == ',') {
    c.Advance();
    g_commandLineTool = TruncateToInt32(ReadFreeNumber(c));
  }
}

void ReadIniOption(Cursor& c) {
  std::string name = ReadFileToken(c, false);
  if (name.empty()) return;
  if (!MatchesExtensionList(".INI", name)) name += ".INI";
  if (StoreName(g_iniFileName, name)) g_iniFromCommandLine = 1;
}

void ReadSwingForm(Cursor& c, int32_t axis) {
  c.Advance();
  g_openForSwing = 1;
  g_swingAxis = axis;
  double values[3];
  if (ReadNumberList(c, values, 3)) {
    // c1 and c2 are the centre's two coordinates other than the axis.
    const int32_t first = axis == 0 ? 1 : 0;
    const int32_t second = axis == 2 ? 1 : 2;
    g_swingCentre[first] = values[0];
    g_swingCentre[second] = values[1];
    g_swingAngle = values[2];
    SetSwingAngle(g_swingAngle);
  }
}

void ReadReversePressForm(Cursor& c) {
  g_reversePressOnLoad = 1;
  g_reversePressOrientation = c.PeekUpper(1) == 'Y' ? 2 : 1;
  c.Advance(2);
  if (c.Peek() >= '0' && c.Peek() <= '9') {
    g_reverseKeepPenki = c.Peek(0) == '1';
    g_reverseKeepPenColor = c.Peek(1) == '1';
    g_reverseKeepCutDirection = c.Peek(2) == '1';
    c.Advance(3);
  }
}

void ReadWorkOption(Cursor& c) {
  const char form = c.PeekUpper();
  if (form == 'X' || form == 'Y' || form == 'Z') {
    ReadSwingForm(c, form - 'X');
  } else if (form == 'P' && (c.PeekUpper(1) == 'X' || c.PeekUpper(1) == 'Y')) {
    ReadReversePressForm(c);
  } else {
    SkipBlanks(c);
    if (c.Peek() == '(') {
      double corners[6];
      ReadNumberList(c, corners, 6);
      // The upper corner first (the settings file's "INITIAL SIZE" is the other way round).
      for (int i = 0; i < 3; ++i) {
        g_workBoxMax[i] = corners[i];
        g_workBoxMin[i] = corners[3 + i];
      }
      g_workPath[0] = '\0';
      g_workFromCommandLine = 1;
      return;
    }
  }
  const std::string name = ReadCommandLineFileToken(c.text, c.pos);
  if (!name.empty() && StoreName(g_workPath, name)) g_workFromCommandLine = 1;
}

void ReadOutputOption(Cursor& c) {
  std::string name = ReadFileToken(c, false);
  if (name.empty()) return;
  const int32_t pluginSlot = SavePluginSlotOf(name);
  int32_t kind = 1;
  if (MatchesExtensionList(".STL,b2", name)) {
    kind = 4;
    name.resize(name.size() - 3);
  } else if (MatchesExtensionList(".STL,b", name)) {
    kind = 3;
    name.resize(name.size() - 2);
  } else if (MatchesExtensionList(".WRL,z", name)) {
    kind = 6;
    name.resize(name.size() - 2);
  } else if (MatchesExtensionList(".STL", name)) {
    kind = 2;
  } else if (MatchesExtensionList(".WRL", name)) {
    kind = 5;
  } else if (pluginSlot >= 0) {
    kind = 7 + pluginSlot;
  } else if (!MatchesExtensionList(".DMF", name) && !MatchesExtensionList(",b2", name) &&
             !MatchesExtensionList(",b", name) && !MatchesExtensionList(",z", name)) {
    name += ".DMF";
  }
  if (StoreName(g_exportPath, name)) g_batchSaveKind = kind;
}

void ReadStartPointOption(Cursor& c) {
  if (!ReadNumberList(c, g_toolPosition, 3)) return;
  g_startPointFromCommandLine = 1;
  g_toolPositionOnMachine = 0;
}

void ReadPitchOption(Cursor& c) {
  double pitches[2];
  if (!ReadNumberList(c, pitches, 2)) return;
  g_workPitch = g_workPitchSetting = pitches[0];
  g_movePitch = pitches[1];
}

void ReadFontOption(Cursor& c) {
  g_commandLineFontHeight = TruncateToInt32(ReadFreeNumber(c));
  if (!IsBlank(c.Peek())) c.stop = true;
}

// "(" x, y, width, height ")": the "(" is the option letter itself.
void ReadWindowOption(Cursor& c) {
  const size_t close = c.text.find(')', c.pos);
  if (close == std::string_view::npos) {
    c.stop = true;
    return;
  }
  int32_t* targets[4] = {&g_savedWindowX, &g_savedWindowY, &g_savedWindowWidth, &g_savedWindowHeight};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      while (c.pos < close && c.Peek() != ',') c.Advance();
      if (c.pos < close) c.Advance();
    }
    *targets[i] = TruncateToInt32(ReadNumber(c, close));
  }
  c.pos = close;
  c.Advance();
  g_windowRectFromCommandLine = 1;
}

void ReadReportOption(Cursor& c) {
  const char level = c.Peek();
  g_batchReportStep = level == '5' ? 5 : level == '6' ? 6 : 1;
  if (level == '5' || level == '6') c.Advance();
}

void SetNoDisplay() {
  g_noDisplay = 1;
  g_minimized = 1;
}

// Compares the letters at the cursor with `letters` (case ignored; a blank
// in `letters` also matches the end of the text); advances over them when equal.
bool TakeLetters(Cursor& c, const char* letters) {
  const size_t n = std::strlen(letters);
  for (size_t i = 0; i < n; ++i) {
    const char want = Upper(letters[i]);
    const char have = c.PeekUpper(i);
    if (have != want && !(want == ' ' && have == '\0')) return false;
  }
  c.Advance(n);
  return true;
}

// The simulator plug-in letters: "s1".."s3", or "s " for plug-in 1.
bool TakeSimLetters(Cursor& c) {
  for (int32_t n = 1; n <= 3; ++n) {
    const char letters[3] = {'s', static_cast<char>('0' + n), '\0'};
    if (TakeLetters(c, letters)) {
      g_batchSimPlugin = n;
      return true;
    }
  }
  if (!TakeLetters(c, "s ")) return false;
  g_batchSimPlugin = 1;
  return true;
}

void ReadStep4Letters(Cursor& c) {
  for (int32_t n = 1; n <= 3; ++n) {
    const char front[4] = {'n', 's', static_cast<char>('0' + n), '\0'};
    const char back[4] = {'s', static_cast<char>('0' + n), 'n', '\0'};
    if (TakeLetters(c, front) || TakeLetters(c, back)) {
      g_batchSimPlugin = n;
      g_batchNoPrompt = 1;
      return;
    }
  }
  if (TakeLetters(c, "ns") || TakeLetters(c, "sn")) {
    g_batchSimPlugin = 1;
    g_batchNoPrompt = 1;
  } else if (TakeLetters(c, "fn") || TakeLetters(c, "nf")) {
    g_batchFastRun = 1;
    g_batchNoPrompt = 1;
  } else if (!TakeSimLetters(c)) {
    if (TakeLetters(c, "f")) g_batchFastRun = 1;
    else if (TakeLetters(c, "n")) g_batchNoPrompt = 1;
  }
}

void ReadRunStep(Cursor& c, int32_t step) {
  c.Advance();
  g_batchStep = step;
  switch (step) {
    case 3:
      if (TakeLetters(c, "fn") || TakeLetters(c, "nf")) g_batchFastRun = g_batchNoPrompt = 1;
      else if (TakeLetters(c, "f")) g_batchFastRun = 1;
      else if (TakeLetters(c, "n")) g_batchNoPrompt = 1;
      break;
    case 4: ReadStep4Letters(c); break;
    case 5:
    case 6:
      if (!TakeSimLetters(c) && TakeLetters(c, "f")) g_batchFastRun = 1;
      if (step == 6) SetNoDisplay();
      break;
    case 7: SetNoDisplay(); break;
    default: break;
  }
}

bool ReadOffsetStep(Cursor& c) {
  struct Form {
    const char* letters;
    int32_t mode;
  };
  // The two-letter forms are tested before the one-letter ones.
  for (const Form& f : {Form{"Z2", 12}, Form{"Z", 11}, Form{"N2", 2}, Form{"N3", 3}, Form{"N", 1}, Form{"H2", 22},
                        Form{"H3", 23}, Form{"H", 21}}) {
    if (!TakeLetters(c, f.letters)) continue;
    g_batchOffsetMode = f.mode;
    g_offsetValue = static_cast<float>(ReadFreeNumber(c));
    if (!IsBlank(c.Peek())) c.stop = true;
    return true;
  }
  return false;
}

bool ReadMergeStep(Cursor& c) {
  const char priority = c.PeekUpper();
  if (priority != 'H' && priority != 'L') return false;
  c.Advance();
  g_batchMergePriority = priority == 'H' ? 1 : -1;
  const std::string name = ReadCommandLineFileToken(c.text, c.pos);
  if (name.empty() || !StoreName(g_mergeModelPath, name)) g_batchMergePriority = 0;
  return g_batchMergePriority != 0;
}

bool ReadMoveStep(Cursor& c) {
  if (TakeLetters(c, "S") && ReadNumberList(c, g_moveShift, 3)) g_batchMoveMode = 1;
  else if (TakeLetters(c, "O") && ReadNumberList(c, g_moveTarget, 3)) g_batchMoveMode = 2;
  else return false;
  return true;
}

// Digits at the cursor as a number, held below 1000.
int32_t ReadDigits(Cursor& c) {
  int32_t value = 0;
  while (c.Peek() >= '0' && c.Peek() <= '9') {
    if (value < 1000) value = value * 10 + (c.Peek() - '0');
    c.Advance();
  }
  return value;
}

bool ReadPaintStep(Cursor& c) {
  if (TakeLetters(c, "P")) {
    g_batchPaintMode = 1;
  } else if (TakeLetters(c, "AC")) {
    g_batchPenRemoval = 16;
  } else if (TakeLetters(c, "C")) {
    g_batchPaintMode = 2;
  } else {
    const int32_t pen = ReadDigits(c);
    if (pen < 1 || pen > 15 || !TakeLetters(c, "C")) return false;
    g_batchPenRemoval = pen;
  }
  return true;
}

// XD [+|-] margin, then H or N found in the rest, then the end of the text,
// "P" or a pen 1-15, then an optional "K", then an optional "," and width.
bool ReadDifferenceStep(Cursor& c) {
  if (c.Peek() == '+' || c.Peek() == '-') {
    g_differenceSide = c.Peek() == '+' ? 1 : -1;
    c.Advance();
  }
  g_differenceMargin = ReadFreeNumber(c);
  while (!c.AtEnd() && c.PeekUpper() != 'H' && c.PeekUpper() != 'N') c.Advance();
  if (c.AtEnd()) {
    c.stop = true;  // no comparison named: no difference step
    return false;
  }
  g_batchDifferenceStep = 1;
  g_differenceNormalMode = c.PeekUpper() == 'N';
  c.Advance();
  if (c.AtEnd()) {
    g_differenceWithPen = 0;
    c.stop = true;
    return true;
  }
  const int32_t pen = TakeLetters(c, "P") ? 0 : ReadDigits(c);
  g_differenceWithPen = pen >= 1 && pen <= 15;
  if (g_differenceWithPen != 0) g_differencePenNo = pen;
  if (TakeLetters(c, "K")) g_differenceClearOld = 0;
  if (c.Peek() == ',') {
    c.Advance();
    g_differenceEmphasisWidth = ReadFreeNumber(c);
  }
  if (!IsBlank(c.Peek())) c.stop = true;
  return true;
}

void ReadStepOption(Cursor& c) {
  SkipBlanks(c);
  const char letter = c.PeekUpper();
  if (letter >= '1' && letter <= '7') {
    ReadRunStep(c, letter - '0');
    return;
  }
  c.Advance();
  bool operation = false;
  switch (letter) {
    case 'O': operation = ReadOffsetStep(c); break;
    case 'A': operation = ReadMergeStep(c); break;
    case 'M': operation = ReadMoveStep(c); break;
    case 'R':
      operation = c.Peek() >= '1' && c.Peek() <= '5';
      if (operation) g_batchRotateMode = c.Peek() - '0';
      break;
    case 'P': operation = ReadPaintStep(c); break;
    case 'D': operation = ReadDifferenceStep(c); break;
    default: break;
  }
  if (operation) SetNoDisplay();
}

void ReadOption(Cursor& c) {
  c.Advance();  // "/" or "-"
  const char letter = c.PeekUpper();
  c.Advance();
  switch (letter) {
    case 'I': ReadIniOption(c); break;
    case 'T': ReadTableOption(c, ".TTL", g_ttlFromCommandLine, g_ttlPath, true); break;
    case 'C': ReadTableOption(c, ".CTL", g_ctlFromCommandLine, g_ctlPath, false); break;
    case 'M': ReadTableOption(c, ".MTL", g_mtlFromCommandLine, g_mtlPath, false); break;
    case 'K': StoreName(g_basicModelPath, ReadCommandLineFileToken(c.text, c.pos)); break;
    case 'D': ReadWorkOption(c); break;
    case 'O': ReadOutputOption(c); break;
    case 'S': ReadStartPointOption(c); break;
    case 'P': ReadPitchOption(c); break;
    case 'G': g_idealProcessor = TruncateToInt32(ReadFreeNumber(c)); break;
    case 'F': ReadFontOption(c); break;
    case '(': ReadWindowOption(c); break;
    case 'V': ReadReportOption(c); break;
    case 'X': ReadStepOption(c); break;
    default: break;
  }
  SkipRestOfWord(c);
}

bool AnyWorkOperation() {
  return g_batchOffsetMode != 0 || g_batchMergePriority != 0 || g_batchMoveMode != 0 || g_batchRotateMode != 0 ||
         g_batchPaintMode != 0 || g_batchPenRemoval != 0 || g_batchDifferenceStep != 0;
}

// What the batch thread is to do, from everything the line named.
void ApplyClosingRules() {
  if (g_ncFromCommandLine == 0) g_batchStep = 0;
  for (int32_t* operation : {&g_batchOffsetMode, &g_batchMergePriority, &g_batchMoveMode, &g_batchRotateMode,
                             &g_batchPaintMode, &g_batchPenRemoval, &g_batchDifferenceStep}) {
    if (*operation == 0) continue;
    if (g_workFromCommandLine == 0 || g_batchSaveKind == 0) *operation = 0;
    g_batchStep = 0;
    g_ncFromCommandLine = 0;
    g_ncPath[0] = '\0';
  }
  if (g_batchDifferenceStep == 0 && g_batchStep < 2 && !AnyWorkOperation()) g_batchSaveKind = 0;
  if (g_batchStep > 0) {
    if (g_batchReportStep >= 5) g_batchReportStep = 1;
  } else if (g_batchReportStep == 6) {
    SetNoDisplay();
  }
  if (g_workFromCommandLine != 0 || g_ncFromCommandLine != 0 || AnyWorkOperation()) g_batchThreadWaiting = 1;
}

}  // namespace

std::string JoinCommandLineArguments(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    const std::string argument = argv[i];
    const bool quote = argument.find_first_of(" \t") != std::string::npos;
    if (quote) text += '"';
    text += argument;
    if (quote) text += '"';
  }
  return text;
}

std::string ReadCommandLineFileToken(std::string_view text, size_t& position) {
  Cursor c{text, position};
  std::string name = ReadFileToken(c, false);
  position = c.pos;
  if (!name.empty() && !IsWorkName(name)) name += ".DMF";
  return name;
}

bool ResolveShortcut(std::string&) { return false; }

void ParseCommandLine(std::string_view text) {
  Cursor c{text};
  for (;;) {
    SkipBlanks(c);
    if (c.AtEnd() || c.stop) break;
    if (c.Peek() == '-' || (c.Peek() == '/' && !IsAbsolutePathWord(c))) ReadOption(c);
    else ReadBareName(c);
  }
  ApplyClosingRules();
}
