/*
 * Loads the controller table into the global settings: everything is first put back to defaults,
 * then each line is offered to a table of key readers, and the labels and plane data that depend
 * on the result are built last. A reader gets the whole line and the index after its key, stores
 * what it finds and returns true, or returns false to let later keys try the line. Most readers
 * only overwrite a setting when they recognise the value, so the reset must come first. A later
 * line for the same setting overrides an earlier one.
 */
#include "config/controller_table.h"

#include <cstdlib>
#include <cstring>

#include "config/axis_mapping.h"
#include "config/controller_lists.h"
#include "config/controller_memory.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "config/numeric.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/table_write_time.h"
#include "config/text_lines.h"
#include "nc/nc_state.h"

namespace {

// ---- Values -----------------------------------------------------------------

struct WordCode {
  const char* word;
  int32_t code;
};

// The code of the first word the value starts with (case-insensitive), else
// current.
template <size_t N>
int32_t MatchWord(const char* value, const WordCode (&words)[N], int32_t current) {
  // Words are compared as prefixes in array order, so a word that begins with another must stand
  // before it: with NO ahead of NORMAL, the value "NORMAL" would give the code of NO.
  for (const WordCode& w : words) {
    if (MatchesTableKey(value, w.word)) return w.code;
  }
  return current;
}

// The value of a word key: the text after the key, blanks and "=" skipped.
const char* WordValue(const char* line, int32_t index) {
  // The index is a by-value copy, so the skip moves only this function's position and the caller's
  // index stays at the end of the key.
  SkipBlanksAndEquals(index, line);
  return line + index;
}

float FloatValue(const char* line, int32_t index) {
  // Zero is the result when the parser stores nothing.
  float value = 0.0f;
  ParseFloatField(index, line, value);
  return value;
}

double DoubleValue(const char* line, int32_t index) {
  double value = 0.0;
  ParseDoubleField(index, line, value);
  return value;
}

// An increment text from its first number character on: the increments per
// millimetre of the first group whose prefix it has; 0 for none.
struct IncrementGroup {
  // Alternative spellings of one increment; an unused slot may be null, as the search skips it.
  const char* forms[3];
  int32_t increments;
};

template <size_t N>
int32_t IncrementFromText(const char* line, int32_t index, const IncrementGroup (&groups)[N]) {
  // Skips whatever stands before the number, such as "=" or blanks. The text is compared, not
  // computed, so only the listed spellings count.
  const char* start = std::strpbrk(line + index, NUMBER_START_CHARS);
  if (start == nullptr) return 0;
  // The first matching prefix wins, so groups must run from the longest fraction to the shortest:
  // "1/1000" also begins with "1/100" and would otherwise be read as 100.
  for (const IncrementGroup& group : groups) {
    for (const char* form : group.forms) {
      if (form != nullptr && std::strncmp(start, form, std::strlen(form)) == 0) return group.increments;
    }
  }
  return 0;
}

int32_t AngleOrScaleIncrements(const char* line, int32_t index, int32_t current) {
  static const IncrementGroup GROUPS[] = {{{"1/100000", "0.00001", ".00001"}, 100000},
                                          {{"1/1000", "0.001", ".001"}, 1000}};
  int32_t increments = IncrementFromText(line, index, GROUPS);
  // An unrecognised increment keeps the current value instead of storing 0.
  return increments != 0 ? increments : current;
}

// ---- Key readers (each gets the line and the index after its key) ------------

bool ReadName(const char* line, int32_t index) {
  SkipBlanksAndEquals(index, line);
  // The name runs to the line feed, so blanks inside or after it belong to it. An empty value
  // gives a name of length 0, not null.
  size_t length = std::strcspn(line + index, "\n");
  char* name = static_cast<char*>(std::malloc(length + 1));
  // Without memory the old name stays in place, and the line still counts as handled.
  if (name == nullptr) return true;
  std::memcpy(name, line + index, length);
  name[length] = '\0';
  // The old text is released only once the new copy is complete, so the global never points to
  // freed memory.
  std::free(g_controllerName);
  g_controllerName = name;
  g_controllerNameLength = static_cast<int32_t>(length);
  return true;
}

bool ReadReplace(const char* line, int32_t index) {
  // A full list refuses the rule before anything is stored, and the line goes on to the remaining
  // keys.
  if (g_replaceRuleCount >= MAX_REPLACE_RULES) return false;
  ReadReplaceRule(line, index);
  return true;
}

bool ReadNameColor(const char* line, int32_t index) {
  // The order of the numbers on the line: text red, green, blue, then background red, green, blue.
  int32_t* const targets[6] = {&g_nameTextRed, &g_nameTextGreen, &g_nameTextBlue,
                               &g_nameBackRed, &g_nameBackGreen, &g_nameBackBlue};
  float value = 0.0f;
  ParseFloatField(index, line, value);
  for (int32_t n = 0; n < 6; ++n) {
    // The first number was parsed above; the other five each follow a comma. One variable serves
    // all six, so a number the parser does not store repeats the one before it.
    if (n > 0) ParseNextCommaFloat(index, line, value);
    *targets[n] = TruncateToInt32(value);
  }
  return true;
}

bool ReadUnitScale(const char* line, int32_t index) {
  g_unitScale = AngleOrScaleIncrements(line, index, g_unitScale);
  return true;
}

bool ReadUnitDeg(const char* line, int32_t index) {
  g_unitDeg = AngleOrScaleIncrements(line, index, g_unitDeg);
  return true;
}

bool ReadUnit(const char* line, int32_t index) {
  // The length test comes first so that the sixth character is read only when the line has one.
  if (std::strlen(line) > 5 && line[5] == '(') return false;  // "UNIT (DEG)" is no UNIT line
  static const IncrementGroup GROUPS[] = {{{"1/10000", "0.0001", ".0001"}, 10000},
                                          {{"1/1000", "0.001", ".001"}, 1000},
                                          {{"1/100", "0.01", ".01"}, 100}};
  int32_t increments = IncrementFromText(line, index, GROUPS);
  // The unit and its half increment change together or not at all; "1/10000" sets 10000 and
  // 0.00005.
  if (increments != 0) {
    g_ncUnit = increments;
    g_halfIncrement = increments == 10000 ? 0.00005 : 0.0005;
  }
  return true;
}

bool ReadDecimalPoint(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"NORMAL", 3}, {"NO", 0}, {"YES", 1}};
  // Any other word gives 2, unlike most word keys, which keep the current value. A table without
  // this line keeps the 0 of the reset.
  g_decimalPoint = MatchWord(WordValue(line, index), WORDS, 2);
  return true;
}

bool ReadProduct(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"OSP", PRODUCT_OSP}, {"HEIDENHAIN", PRODUCT_HEIDENHAIN}};
  // FANUC needs no entry because the reset has already chosen it; an unknown product leaves the
  // dialect as it is.
  g_controllerProduct = MatchWord(WordValue(line, index), WORDS, g_controllerProduct);
  return true;
}

bool ReadOnlyG40(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"OFFSET", 1}, {"RESET", 2}};
  g_onlyG40 = MatchWord(WordValue(line, index), WORDS, g_onlyG40);
  return true;
}

bool ReadInitialPlane(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"XY", 17}, {"G17", 17}, {"ZX", 18}, {"G18", 18}, {"YZ", 19}, {"G19", 19}};
  g_initialPlane = MatchWord(WordValue(line, index), WORDS, g_initialPlane);
  // The NC state must start in the same plane as the setting. The matching plane axes are selected
  // once the whole table has been read.
  g_nc.planeCode = g_initialPlane;
  return true;
}

bool ReadReturnLevel(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"R", 0}, {"G99", 0}, {"INITIAL", 1}, {"G98", 1}};
  g_returnLevel = MatchWord(WordValue(line, index), WORDS, g_returnLevel);
  return true;
}

// A key whose word YES sets its flag.
template <int32_t* Flag>
bool ReadYes(const char* line, int32_t index) {
  // Only YES has an effect: NO leaves the flag as it is, so it does not undo a YES from an earlier
  // line.
  static const WordCode WORDS[] = {{"YES", 1}};
  *Flag = MatchWord(WordValue(line, index), WORDS, *Flag);
  return true;
}

// A key whose word IGNORE sets its flag.
template <int32_t* Flag>
bool ReadIgnore(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"IGNORE", 1}};
  *Flag = MatchWord(WordValue(line, index), WORDS, *Flag);
  return true;
}

bool ReadRTolerance(const char* line, int32_t index) {
  g_rTolerance = FloatValue(line, index);
  return true;
}

bool ReadCheckChar(const char* line, int32_t index) {
  ParseQuotedString(index, line, g_checkChar);
  // The length is taken again after every parse so that it stays in step with the text; strlen
  // must not be given null.
  g_checkCharLength = g_checkChar == nullptr ? 0 : static_cast<int32_t>(std::strlen(g_checkChar));
  return true;
}

bool ReadRadiusOffsetCheck(const char* line, int32_t index) {
  ReadCheckRadiusOffset(line, index);
  return true;
}

bool ReadSmoothAngle(const char* line, int32_t index) {
  g_smoothAngle = FloatValue(line, index);
  return true;
}

bool ReadFeedrate(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"DIRECT", 0}, {"INDIRECT", 1}, {"AUTO1", 2}, {"AUTO2", 3}};
  g_feedrateMode = MatchWord(WordValue(line, index), WORDS, g_feedrateMode);
  return true;
}

bool ReadG10Mode(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"FANUC-A", 1}, {"FANUC-B", 2}, {"FANUC-C", 3}};
  g_g10Mode = MatchWord(WordValue(line, index), WORDS, g_g10Mode);
  return true;
}

bool ReadG92Mode(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"NORMAL", 0}, {"MOVE", 1}};
  g_g92Mode = MatchWord(WordValue(line, index), WORDS, g_g92Mode);
  return true;
}

bool ReadG49Mode(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"NORMAL", 0}, {"KEEP", 1}};
  g_g49Mode = MatchWord(WordValue(line, index), WORDS, g_g49Mode);
  return true;
}

bool ReadG00Mode(const char* line, int32_t index) {
  // ASYNC stands after ASYNC1 and ASYNC2 because it is a prefix of both; placed first, it would
  // turn "ASYNC2" into code 1.
  static const WordCode WORDS[] = {{"LINE", 0}, {"ASYNC1", 1}, {"ASYNC2", 2}, {"ASYNC", 1}, {"UNKNOWN", 9}};
  g_g00Mode = MatchWord(WordValue(line, index), WORDS, g_g00Mode);
  return true;
}

bool ReadG00Path(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"LINE", 1}};
  g_g00Path = MatchWord(WordValue(line, index), WORDS, g_g00Path);
  return true;
}

void SetBlockSkipSwitch(float number) {
  // Tested before the conversion, so the index stays within the ten switches. The negated form
  // also rejects a NaN, and a fraction is cut: 3.7 sets switch 3.
  if (!(number >= 0.0f && number < 10.0f)) return;  // only switches 0..9 exist
  g_optionalBlockSkip[static_cast<int32_t>(number)] = 1;
  g_optionalBlockSkipAny = 1;
}

bool ReadOptionalBlockSkip(const char* line, int32_t index) {
  float number = 0.0f;
  ParseFloatField(index, line, number);
  SetBlockSkipSwitch(number);
  // Each round starts at the next comma at or after the index and handles one number, so the list
  // may have any length.
  while (const char* comma = std::strchr(line + index, ',')) {
    int32_t commaIndex = static_cast<int32_t>(comma - line);
    index = commaIndex;
    ParseNextCommaFloat(index, line, number);
    SetBlockSkipSwitch(number);
    // The search would find the same comma forever if the index did not move. Setting a switch a
    // second time changes nothing, so a repeated number does no harm.
    if (index == commaIndex) index = commaIndex + 1;  // no number after this comma
  }
  return true;
}

bool ReadStopCharacter(const char* line, int32_t index) {
  ReadStopCharacters(line, index);
  return true;
}

bool ReadConcaveArcFeed(const char* line, int32_t index) {
  // KEEP is the only word known here; the reset value 1 stands for any other.
  static const WordCode WORDS[] = {{"KEEP", 0}};
  g_concaveArcFeed = MatchWord(WordValue(line, index), WORDS, g_concaveArcFeed);
  return true;
}

bool ReadStopOption(const char* line, int32_t index) {
  static const WordCode WORDS[] = {{"NONE", 0}, {"NORMAL", 1}, {"M01", 2}, {"SINGLE", 3}, {"DEFINE", 4}};
  g_stopOption = MatchWord(WordValue(line, index), WORDS, g_stopOption);
  return true;
}

bool ReadWaitMCode(const char* line, int32_t index) {
  ReadWaitMCodes(line, index);
  return true;
}

bool ReadCycleD(const char* line, int32_t index) {
  // One value serves both cycles; a later "G73_D" or "G83_D" line can still change one of them.
  g_cycleG83D = g_cycleG73D = FloatValue(line, index);
  return true;
}

bool ReadG73D(const char* line, int32_t index) {
  g_cycleG73D = FloatValue(line, index);
  return true;
}

bool ReadG83D(const char* line, int32_t index) {
  g_cycleG83D = FloatValue(line, index);
  return true;
}

// "G7x CLEARANCE" and "G8x CLEARANCE": the clearance of cycle x, 70..89.
bool ReadCycleClearance(const char* line, int32_t) {
  constexpr char CLEARANCE[] = " CLEARANCE";
  // The length test keeps line + 3 inside the text. Returning false passes on lines that merely
  // begin with G7 or G8.
  if (std::strlen(line) < 3 || !MatchesTableKey(line + 3, CLEARANCE)) return false;
  // The conversion stops at the blank after the digits: "G83 CLEARANCE= 2" gives 83, stored at
  // index 13.
  int32_t code = std::atoi(line + 1);
  // The range test protects the array, since the key fixes only the first digit. sizeof counts the
  // terminator, hence the -1: the value is looked for from index 3 + 10 = 13.
  if (code >= 70 && code <= 89) g_cycleClearance[code - 70] = DoubleValue(line, 3 + sizeof CLEARANCE - 1);
  return true;
}

bool ReadScaleEffect(const char* line, int32_t index) {
  // The key ends at the bracket, so the axis letter is the next character. Only capitals are
  // accepted; with another letter the line is used up without effect.
  char letter = line[index];
  if (letter != 'X' && letter != 'Y' && letter != 'Z') return true;
  const char* close = std::strchr(line + index, ')');
  if (close == nullptr) return true;
  static const WordCode WORDS[] = {{"OFF", 0}};
  // The three letters are consecutive, so the difference is the axis index 0..2.
  int32_t& effect = g_scaleEffect[letter - 'X'];
  effect = MatchWord(WordValue(line, static_cast<int32_t>(close - line) + 1), WORDS, effect);
  return true;
}

// "SCALE(X)", "CHAR(X)", "X-CODE" and the like: the axis 0..2 of the letter
// at a position of the key.
int32_t AxisOfLetter(char letter) { return letter == 'X' || letter == 'x' ? 0 : letter == 'Y' || letter == 'y' ? 1 : 2; }

bool ReadScale(const char* line, int32_t index) {
  // "SCALE(" has six characters, which puts the axis letter at index 6.
  g_scale[AxisOfLetter(line[6])] = DoubleValue(line, index);
  return true;
}

bool ReadRotationAngle(const char* line, int32_t index) {
  g_rotationAngle = DoubleValue(line, index);
  return true;
}

bool ReadAxisChar(const char* line, int32_t index) {
  SkipBlanksAndEquals(index, line);
  char letter = line[index];
  // An empty value keeps the current letter. The axis being renamed is at index 5, after "CHAR(".
  if (letter != '\0' && letter != '\n') SetAxisChar(AxisOfLetter(line[5]), letter);
  return true;
}

bool ReadAxisCode(const char* line, int32_t index) {
  ApplyAxisCode(AxisOfLetter(line[0]), WordValue(line, index));
  return true;
}

bool ReadMemory(const char* line, int32_t) {
  MemoryEntry entry;
  // A MEMORY line that holds no valid entry is still taken, so no later key sees it.
  if (FindMemoryEntry(line, entry)) ApplyMemoryEntry(line, entry);
  return true;
}

bool ReadEor(const char* line, int32_t index) {
  const char* equals = std::strchr(line + index, '=');
  if (equals == nullptr) return true;
  const char* at = equals + 1;
  while (*at == ' ' || *at == '\t') ++at;
  // With nothing after the equals sign the start code keeps its earlier value, which is the blank
  // of the reset unless another line set it.
  if (*at != '\0' && *at != '\n') g_eorChar = *at;
  return true;
}

// "D05= 1.5", "H05= 10", "F3= 800": a memory entry without MEMORY, only with
// the number directly after the letter.
bool ReadBareMemory(const char* line, int32_t) {
  MemoryEntry entry;
  // These keys are single letters, so a line that is no memory entry is refused, not swallowed.
  if (!FindMemoryEntry(line, entry)) return false;
  ApplyMemoryEntry(line, entry);
  return true;
}

struct ControllerKey {
  const char* key;
  bool (*read)(const char* line, int32_t index);  // false: the line goes on to the next key
};

// The keys in the order they are tested; the first that takes a line decides.
const ControllerKey CONTROLLER_KEYS[] = {
    {"NAME(MAX20)", ReadName},
    {"REPLACE", ReadReplace},
    {"NAME COLOR", ReadNameColor},
    {"UNIT(SCALE)", ReadUnitScale},
    {"UNIT(DEG)", ReadUnitDeg},
    {"UNIT", ReadUnit},
    {"DECIMAL POINT", ReadDecimalPoint},
    {"PRODUCT", ReadProduct},
    {"ONLY G40", ReadOnlyG40},
    {"INITIAL PLANE", ReadInitialPlane},
    {"RETURN LEVEL", ReadReturnLevel},
    {"CHECK F0", ReadYes<&g_checkF0>},
    {"R-TOLERANCE", ReadRTolerance},
    {"CODE CHECK", ReadYes<&g_codeCheck>},
    {"CHECK CHAR", ReadCheckChar},
    {"CHECK RADIUS OFFSET", ReadRadiusOffsetCheck},
    {"CHECK REVERSE ARC", ReadYes<&g_checkReverseArc>},
    {"SMOOTH ANGLE", ReadSmoothAngle},
    {"FEEDRATE", ReadFeedrate},
    {"G10MODE", ReadG10Mode},
    {"G92MODE", ReadG92Mode},
    {"G49MODE", ReadG49Mode},
    {"G00MODE", ReadG00Mode},
    {"G00PATH", ReadG00Path},
    {"OPTIONAL BLOCK SKIP", ReadOptionalBlockSkip},
    {"STOP CHARACTER", ReadStopCharacter},
    {"CONCAVE-ARC FEED", ReadConcaveArcFeed},
    {"STOP OPTION", ReadStopOption},
    {"WAIT M-CODE", ReadWaitMCode},
    {"CYCLE(D)", ReadCycleD},
    {"G73_D", ReadG73D},
    {"G83_D", ReadG83D},
    {"G7", ReadCycleClearance},
    {"G8", ReadCycleClearance},
    {"CYCLE(L0)", ReadIgnore<&g_cycleL0Ignore>},
    {"CYCLE(K0)", ReadIgnore<&g_cycleK0Ignore>},
    {"SCALE EFFECT(", ReadScaleEffect},
    {"SCALE(X)", ReadScale},
    {"SCALE(Y)", ReadScale},
    {"SCALE(Z)", ReadScale},
    {"ROTATION ANGLE", ReadRotationAngle},
    {"CHAR(X)", ReadAxisChar},
    {"CHAR(Y)", ReadAxisChar},
    {"CHAR(Z)", ReadAxisChar},
    {"X-CODE", ReadAxisCode},
    {"Y-CODE", ReadAxisCode},
    {"Z-CODE", ReadAxisCode},
    {"MEMORY", ReadMemory},
    {"EOR", ReadEor},
    {"D", ReadBareMemory},
    {"H", ReadBareMemory},
    {"F", ReadBareMemory},
};

void ReadControllerLine(const char* line) {
  for (const ControllerKey& key : CONTROLLER_KEYS) {
    // Longer keys must precede the keys they begin with: "G83_D" is tested before "G8", and
    // "FEEDRATE" before "F". A line that no reader takes is ignored.
    if (MatchesTableKey(line, key.key) && key.read(line, static_cast<int32_t>(std::strlen(key.key)))) return;
  }
}

// ---- Reset ------------------------------------------------------------------

void ResetControllerSettings() {
  ClearControllerLists();
  ReleaseQuotedString(g_checkChar);
  g_checkCharLength = 0;
  std::memset(g_optionalBlockSkip, 0, sizeof g_optionalBlockSkip);
  g_optionalBlockSkipAny = 0;

  // The memories must be zeroed because saving a table leaves out entries whose values are zero;
  // without this, an old offset would survive the read.
  std::memset(g_hOffsetMemory, 0, sizeof g_hOffsetMemory);
  std::memset(g_hWearMemory, 0, sizeof g_hWearMemory);
  std::memset(g_dOffsetMemory, 0, sizeof g_dOffsetMemory);
  std::memset(g_dWearMemory, 0, sizeof g_dWearMemory);
  std::memset(g_workOffsets, 0, sizeof g_workOffsets);
  std::memset(g_localOffsets, 0, sizeof g_localOffsets);
  std::memset(g_cycleClearance, 0, sizeof g_cycleClearance);

  g_nameTextRed = 255, g_nameTextGreen = 0, g_nameTextBlue = 0;
  g_nameBackRed = 255, g_nameBackGreen = 255, g_nameBackBlue = 0;
  g_unitScale = 1000;
  g_unitDeg = 1000;
  // The unit and half increment must agree: 1000 increments per millimetre make half an increment
  // 0.0005 mm.
  g_ncUnit = 1000;
  g_halfIncrement = 0.0005;
  g_decimalPoint = 0;
  g_controllerProduct = PRODUCT_FANUC;
  g_onlyG40 = 1;
  g_initialPlane = g_nc.planeCode = 17;
  g_returnLevel = 1;
  g_checkF0 = 0;
  g_codeCheck = 0;
  g_checkRadiusOffsetStop = g_checkRadiusOffsetList = g_checkRadiusOffsetPenki = g_checkRadiusOffset = 0;
  g_checkReverseArc = 0;
  g_feedrateMode = 0;
  g_g10Mode = g_g92Mode = g_g49Mode = g_g00Mode = g_g00Path = 0;
  // On by default, as KEEP is the word that turns it to 0.
  g_concaveArcFeed = 1;
  g_stopOption = 0;
  g_cycleL0Ignore = g_cycleK0Ignore = 0;
  for (int32_t axis = 0; axis < 3; ++axis) {
    g_scaleEffect[axis] = 1;
    g_scale[axis] = 1.0;
    g_nc.rotationCentre[axis] = 0.0;
    g_nc.scalingCentre[axis] = 0.0;
  }
  g_eorChar = ' ';

  ResetAxisLetters();
  g_rotationAngle = 0.0;
  g_nc.radiusOffsetInterference = 0;
}

// What follows every read, also one that found no file: the panel labels,
// the plane codes and the plane axes of INITIAL PLANE.
void FinishControllerRead() {
  // Run after the last line, because CHAR, CODE and INITIAL PLANE lines may come in any order and
  // these steps use their final values.
  BuildAxisLabels();
  ComputeAxisPlaneCodes();
  SelectPlaneAxes();
}

}  // namespace

void ReadControllerTable() {
  // Done before the file is opened, so a failed open leaves defaults and not the settings of the
  // previous table.
  ResetControllerSettings();
  // Taken before reading: if the file is changed during the read, its time will differ from the
  // stored one.
  g_ctlWriteTime = GetTableWriteTime(g_ctlPath);
  FILE* file = OpenFileStream(g_ctlPath, "r");
  if (file == nullptr) {
    g_ctlStatus = -1;
    FinishControllerRead();
    return;
  }
  g_ctlStatus = 1;
  TextLineSource source;
  // Each line overwrites the same buffer, so a reader that keeps text must copy it, as the name
  // reader does.
  StartTextLines(source, file);
  while (ReadTextLine(source, g_lineBuffer, TABLE_LINE_BYTES) > 0) ReadControllerLine(g_lineBuffer);
  std::fclose(file);
  // Waits until all lines are read, when the list of wait M codes and their file names is
  // complete.
  DeleteStaleWaitFiles();
  FinishControllerRead();
}
