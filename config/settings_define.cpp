// [Define]: display, control point, pitches, hand tools, checks, threads,
// keys (first run) and the view angles, thinning and magazine (second run).
#include <algorithm>
#include <cmath>
#include <string>

#include "config/command_line_flags.h"
#include "config/ini_values.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/settings_sections.h"
#include "config/system_info.h"
#include "config/tool_records.h"
#include "config/work_box.h"

double g_lightVector[3];
double g_lightAzimuth;
double g_lightPolarAngle;
int32_t g_optimizeDrawing;
float g_optimizeDots;
int32_t g_meshMode;
int32_t g_displayGuidance;
int32_t g_targetArea;
double g_targetAreaValues[6];
int32_t g_colorMode;
int32_t g_toolTopColorMode;
float g_workMargin[3];
int32_t g_newControlPointD;
int32_t g_initialControlPointMode;
double g_specifiedPointD[3];
double g_specifiedPoint[3];
int32_t g_toolBasePoint;
int32_t g_showPathWhileCutting;
int32_t g_pathResult;
int32_t g_toolDisplay;
int32_t g_showConstructionPoints;
int32_t g_showBoundaryBox;
int32_t g_basicAxis;
int32_t g_progressBar;
char g_progressName[24];
int32_t g_fitOnResize;
int32_t g_soundOn;
int32_t g_ignoreG00;
int32_t g_differenceDisplayAlways;
int32_t g_volumeUnit;
int32_t g_perspective;
float g_angleA;
float g_initialAngleA;
float g_angleB;
float g_initialAngleB;
double g_expandRate;
double g_minimumWorkPitch;
int32_t g_autoWorkPitch;
// Set only when the work pitch is AUTO; with a fixed pitch it keeps its earlier value, at first 0.
int32_t g_autoPitchCells;
int32_t g_autoMovePitch;
// Set only when the move pitch is AUTO, like the cell count above.
double g_movePitchFactor;
// 0.0 means "not given yet": ReadPitches consults the file only while it still finds this value,
// which is how a command-line pitch takes precedence.
double g_movePitch = 0.0;
float g_weldingHeight;
float g_weldingWidth;
int32_t g_weldingPen;
float g_grinderDepth;
float g_grinderWidth;
int32_t g_grinderPen;
float g_paperDepth;
float g_paperWidth;
int32_t g_paperPen;
float g_brushWidth;
float g_heraWidth;
int32_t g_interferenceCheck;
int32_t g_arborCheck;
int32_t g_heightCheck;
int32_t g_chipCheckMode;
int32_t g_pauseOnInterference;
double g_rapidFeedrate;
int32_t g_toolClearance;
double g_toolClearanceValue;
int32_t g_arborClearance;
double g_arborClearanceValue;
int32_t g_threadNc;
int32_t g_threadNcWorkers;
int32_t g_multiThread;
float g_offsetValue;
int32_t g_stopKey;
int32_t g_escapeKey;
int32_t g_thinCount;
int32_t g_thinXEdgeAdd;
int32_t g_thinYEdgeAdd;
int32_t g_maxMagazine;

namespace {

// More workers than this are refused: the per-worker arrays stay small.
constexpr int32_t MAX_THREADS = 256;
// Also stands in as the work pitch under AUTO, so that an AUTO move pitch has something to
// multiply.
constexpr double DEFAULT_PITCH = 1.0;
constexpr int32_t DEFAULT_AUTO_PITCH_CELLS = 20000;
constexpr int32_t DEFAULT_THIN_COUNT = 5;
constexpr double DEFAULT_EXPAND_RATE = 5.0;
constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

// Defaults are passed as text, so a missing key takes the same parsing path as one that is
// present. The three helpers below build on this.
std::string Define(const char* key, const char* defaultValue) {
  return ReadIniText("Define", key, defaultValue);
}

double DefineAtof(const char* key, const char* defaultValue) {
  return IniAtof(Define(key, defaultValue).c_str());
}

int32_t DefineAtoi(const char* key, const char* defaultValue) {
  return IniAtoi(Define(key, defaultValue).c_str());
}

// A word missing from the list yields the last argument, and several callers rely on that for
// their normal value: DETAIL is not listed for "DISPLAY GUIDANCE" and gives 2 that way.
int32_t DefineWord(const char* key, const char* defaultValue, std::initializer_list<IniWord> words,
                   int32_t otherwise) {
  return ChooseIniWord(Define(key, defaultValue), words, otherwise);
}

// The finite test is needed because infinity would pass the comparison alone.
bool IsPositive(double value) { return std::isfinite(value) && value > 0.0; }

// Unit light vector and its angles; a vector without length is light from
// straight above.
void ReadLightVector() {
  double v[3] = {};
  ReadIniNumberFields(Define("LIGHT VECTOR", "(0.0,0.0,1.0)"), v, 3);
  double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Besides the zero vector this catches components so large that their squares overflow to
  // infinity. The length is reset along with the vector, because the division below still uses it.
  if (!IsPositive(length)) {
    v[0] = 0.0, v[1] = 0.0, v[2] = 1.0, length = 1.0;
  }
  for (int i = 0; i < 3; ++i) g_lightVector[i] = v[i] / length;
  double x = g_lightVector[0], y = g_lightVector[1];
  // For a unit vector the horizontal length is the sine of its tilt from the vertical, which is
  // what the polar angle is taken from.
  double h = std::sqrt(x * x + y * y);
  // Without a horizontal part there is no azimuth to measure, and x / h would be 0 / 0.
  if (h == 0.0) {
    g_lightAzimuth = 0.0;
    g_lightPolarAngle = 0.0;
    return;
  }
  // Rounding can push the ratio just past 1, where acos returns NaN, hence the clamp. acos covers
  // only 0 to 180 degrees, so a negative y is mirrored into the other half: (0,-1,0) gives 90,
  // then 360 - 90 = 270.
  g_lightAzimuth = std::acos(std::clamp(x / h, -1.0, 1.0)) * DEGREES_PER_RADIAN;
  if (y < 0.0) g_lightAzimuth = 360.0 - g_lightAzimuth;
  // Example: (1,0,1) is scaled to about (0.707,0,0.707), so h is 0.707 and the angle 45 degrees.
  g_lightPolarAngle = std::asin(std::clamp(h, -1.0, 1.0)) * DEGREES_PER_RADIAN;
}

void ReadTargetArea() {
  std::string value = Define("TARGET AREA", "NO");
  g_targetArea = IniWordMatches(value, "NO") ? 0 : 1;
  // Cleared before parsing, so NO leaves no corners of an earlier area behind.
  for (double& v : g_targetAreaValues) v = 0.0;
  if (g_targetArea == 1) ReadIniNumberFields(value, g_targetAreaValues, 6);
}

void ReadControlPoints() {
  g_workMargin[0] = ReadIniFloatField(Define("WORK MARGIN(X)", "0.0"));
  g_workMargin[1] = ReadIniFloatField(Define("WORK MARGIN(Y)", "0.0"));
  g_workMargin[2] = ReadIniFloatField(Define("WORK MARGIN(Z)", "0.0"));
  // A start point from the command line wins: the key is not read and g_toolPosition keeps what it
  // holds.
  if (g_startPointFromCommandLine == 0) {
    ReadIniNumberFields(Define("CONTROL POINT", "(0.0,0.0,0.0)"), g_toolPosition, 3);
  }
  // Both control point keys share this list, so they accept the same words with the same numbers.
  const std::initializer_list<IniWord> modes = {{"BOX-TOP", 0}, {"CURRENT", 1}, {"SPECIFY", 2}};
  g_newControlPointD = DefineWord("NEW CONTROL POINTD", "BOX-TOP", modes, 0);
  g_initialControlPointMode = DefineWord("NEW CONTROL POINT", "BOX-TOP", modes, 0);
  ReadIniNumberFields(Define("SPECIFIED POINTD", "(0.0,0.0,100.0)"), g_specifiedPointD, 3);
  ReadIniNumberFields(Define("SPECIFIED POINT", "(0.0,0.0,100.0)"), g_specifiedPoint, 3);
  // BOTTOM is not listed; it reaches 0 as the fallback, as does an unknown word.
  g_toolBasePoint = DefineWord("TOOL BASE POINT", "BOTTOM",
                               {{"BALL-CENTER", 1}, {"F-CENTER", 2}, {"LENGTH-TOP", 3}, {"ARBOR-TOP", 4}}, 0);
}

// "PITCH(WORK)" and "PITCH(MOVE)": a length above 0, or AUTO. A pitch that is
// not above 0 would stall every later division by it, so it keeps 1.0.
void ReadPitches() {
  g_minimumWorkPitch = DefineAtof("MINIMUM PITCH(WORK)", "0.001");
  // A pitch the command line gave is a fixed length.
  g_autoWorkPitch = 0;
  g_autoMovePitch = 0;
  // 0.0 marks a pitch the command line did not give. The work pitch has to be settled before the
  // move pitch, which may be a multiple of it.
  if (g_workPitch == 0.0) {
    std::string value = Define("PITCH(WORK)", "1.0");
    if (IniWordMatches(value, "AUTO")) {
      g_autoWorkPitch = 1;
      g_workPitch = g_workPitchSetting = DEFAULT_PITCH;
      // Skips the four letters of AUTO and reads what follows as the cell count: 5000 there aims
      // at 5000 cells, while nothing usable or a count below 1 gives 20000.
      g_autoPitchCells = IniAtoi(value.c_str() + 4);
      if (g_autoPitchCells <= 0) g_autoPitchCells = DEFAULT_AUTO_PITCH_CELLS;
    } else {
      double pitch = IniAtof(value.c_str());
      g_workPitch = g_workPitchSetting = IsPositive(pitch) ? pitch : DEFAULT_PITCH;
    }
  }
  if (g_movePitch == 0.0) {
    std::string value = Define("PITCH(MOVE)", "1.0");
    if (IniWordMatches(value, "AUTO")) {
      g_autoMovePitch = 1;
      g_movePitchFactor = IniAtof(value.c_str() + 4);
      if (!IsPositive(g_movePitchFactor)) g_movePitchFactor = 1.0;
      g_movePitch = g_movePitchFactor * g_workPitch;
    } else {
      double pitch = IniAtof(value.c_str());
      g_movePitch = IsPositive(pitch) ? pitch : DEFAULT_PITCH;
    }
  }
}

void ReadHandTools() {
  g_weldingHeight = static_cast<float>(DefineAtof("WELDING(HEIGHT)", "0.5"));
  g_weldingWidth = static_cast<float>(DefineAtof("WELDING(WIDTH)", "5.0"));
  g_weldingPen = DefineAtoi("WELDING(PEN)", "0");
  g_grinderDepth = static_cast<float>(DefineAtof("GRINDER(DEPTH)", "1.0"));
  g_grinderWidth = static_cast<float>(DefineAtof("GRINDER(WIDTH)", "3.0"));
  g_grinderPen = DefineAtoi("GRINDER(PEN)", "0");
  g_paperDepth = static_cast<float>(DefineAtof("PAPER(DEPTH)", "0.1"));
  g_paperWidth = static_cast<float>(DefineAtof("PAPER(WIDTH)", "1.0"));
  g_paperPen = DefineAtoi("PAPER(PEN)", "0");
  g_brushWidth = static_cast<float>(DefineAtof("BRUSH(WIDTH)", "1.0"));
  g_heraWidth = static_cast<float>(DefineAtof("HERA(WIDTH)", "1.0"));
}

// "INTERFERENCE" presets the arbor check that "ARBOR CHECK" may then replace.
void ReadChecks() {
  std::string value = Define("INTERFERENCE", "YES");
  // One word drives two checks through two lists. ARBOR gives 0 here and 3 for the arbor, TOOL
  // gives 1 and 1, STOP gives 2 and 3, and the default YES matches neither list and gives 1 and 3.
  g_interferenceCheck = ChooseIniWord(value, {{"NO", 0}, {"TOOL", 1}, {"ARBOR", 0}, {"STOP", 2}}, 1);
  g_arborCheck = ChooseIniWord(value, {{"NO", 1}, {"TOOL", 1}, {"ARBOR", 3}, {"STOP", 3}}, 3);
  // "NG" is deliberately absent from the list, so a missing key falls through to the last
  // argument, the preset just computed. Adding it to the list would discard that preset.
  g_arborCheck = DefineWord("ARBOR CHECK", "NG",
                            {{"NO", 0}, {"OUTPUT", 1}, {"CUT", 2}, {"YES", 3}, {"STOP", 4}}, g_arborCheck);
  const std::initializer_list<IniWord> levels = {{"NO", 0}, {"OUTPUT", 1}, {"STOP", 3}};
  g_heightCheck = DefineWord("HEIGHT CHECK", "NO", levels, 2);
  g_chipCheckMode = DefineWord("CHIP-W CHECK", "NO", levels, 2);
  // Derived last, once all four checks are final. The stop level differs between them: 2 for
  // interference, 4 for the arbor, 3 for height and chip width.
  g_pauseOnInterference = 0;
  if (g_interferenceCheck == 2 || g_arborCheck == 4 || g_heightCheck == 3 || g_chipCheckMode == 3) {
    g_pauseOnInterference = 1;
  }
}

// Text that is neither NO nor YES is taken as a number: "0.5" gives mode 2 and value 0.5. In modes
// 0 and 1 the value is set to 0.0, so nothing stale remains.
void ReadClearance(const char* key, int32_t& mode, double& value) {
  std::string text = Define(key, "NO");
  mode = ChooseIniWord(text, {{"NO", 0}, {"YES", 1}}, 2);
  value = mode == 2 ? IniAtof(text.c_str()) : 0.0;
}

void ReadMotionSettings() {
  std::string rapid = Define("RAPID FEEDRATE", "999999999.0");
  // NO and a missing key end at the same figure.
  g_rapidFeedrate = IniWordMatches(rapid, "NO") ? 999999999.0 : IniAtof(rapid.c_str());
  ReadClearance("TOOL CLEARANCE", g_toolClearance, g_toolClearanceValue);
  ReadClearance("ARBOR CLEARANCE", g_arborClearance, g_arborClearanceValue);
}

// The last argument decides where an unknown word goes: a misspelt value leaves "PATH(START)" off
// but "TOOL DISPLAY" on. Where the fallback is 1, the words for off must therefore be listed.
void ReadDisplaySwitches() {
  g_showPathWhileCutting = DefineWord("PATH(START)", "NO", {{"YES", 1}}, 0);
  g_pathResult = DefineWord("PATH(RESULT)", "YES", {{"YES", 1}}, 0);
  g_toolDisplay = DefineWord("TOOL DISPLAY", "ON", {{"OFF", 0}}, 1);
  g_showConstructionPoints = DefineWord("CONSTRUCTION POINT", "OFF", {{"ON", 1}}, 0);
  g_showBoundaryBox = DefineWord("BOUNDARY BOX", "ON", {{"OFF", 0}}, 1);
  g_basicAxis = DefineWord("BASIC AXIS", "YES", {{"NO", 0}, {"ON", 1}, {"OFF", 0}}, 1);
  g_progressBar = DefineWord("PROGRESS BAR", "YES", {{"NO", 0}, {"ON", 1}, {"OFF", 0}}, 1);
  ReadIniTextInto("Define", "PROGRESS NAME", "", g_progressName, sizeof g_progressName);
  g_fitOnResize = DefineWord("UPDATE", "NO", {{"YES", 1}, {"FULL", 1}}, 0);
  g_soundOn = DefineWord("SOUND", "OFF", {{"OFF", 0}}, 1);
  g_ignoreG00 = DefineWord("IGNORE G00", "NO", {{"YES", 1}}, 0);
  g_differenceDisplayAlways = DefineWord("DIFFERENCE MODE", "TMP", {{"ALWAYS", 1}, {"TMP", 0}}, 0);
}

// A count from a value: NO/OFF none, ON/YES the processors, else the number.
void ReadThreads() {
  // The lower bound keeps at least one worker when the processor count is 0, and the upper bound
  // guards the per-worker arrays. g_cpuCount must be filled before this runs.
  int32_t processors = std::clamp(g_cpuCount, 1, MAX_THREADS);
  std::string value = Define("threadnc", "NO");
  int32_t bands = 0;
  if (IniWordMatches(value, "NO") || IniWordMatches(value, "OFF")) {
    bands = 0;
  } else if (IniWordMatches(value, "ON") || IniWordMatches(value, "YES")) {
    bands = processors;
  } else {
    // A plain 0 means the same as NO; -3 becomes 0 and 1000 becomes 256.
    bands = std::clamp(IniAtoi(value.c_str()), 0, MAX_THREADS);
  }
  g_threadNc = bands;
  // The UI thread handles one band itself, so 8 bands need 7 workers. The test keeps 0 bands from
  // giving -1.
  g_threadNcWorkers = bands > 0 ? bands - 1 : 0;

  value = Define("MULTI THREAD", "YES");
  if (IniWordMatches(value, "NO") || IniWordMatches(value, "OFF")) {
    // Unlike "threadnc", switching this off means one worker, not none: the count never drops
    // below 1 in any branch.
    g_multiThread = 1;
  } else if (IniWordMatches(value, "ON") || IniWordMatches(value, "YES")) {
    g_multiThread = processors;
  } else {
    g_multiThread = std::clamp(IniAtoi(value.c_str()), 1, MAX_THREADS);
  }
}

void ReadKeys() {
  g_volumeUnit = DefineWord("VOLUME UNIT", "mm3", {{"m3", 1}}, 0);
  // In batch offset mode the key is skipped and g_offsetValue keeps the value it already has.
  if (g_batchOffsetMode == 0) g_offsetValue = static_cast<float>(DefineAtof("OFFSET VALUE", "5.0"));
  // CTRL and ESC are not listed; they are the fallbacks, so an unknown word still leaves a working
  // stop and escape key.
  g_stopKey = DefineWord("STOP KEY", "CTRL", {{"SPACE", 32}, {"PAUSE", 19}}, 17);
  g_escapeKey = DefineWord("ESCAPE KEY", "ESC", {{"BREAK", 3}, {"PAUSE", 19}}, 27);
  g_perspective = DefineWord("PERSPECTIVE", "ON", {{"OFF", 0}}, g_perspective);
}

}  // namespace

// The command line must be handled before this runs: the pitches, the start point flag and the
// batch offset mode decide here which keys are skipped.
void ReadDefineDisplaySection() {
  ReadLightVector();
  g_optimizeDrawing = DefineWord("OPTIMIZE DRAWING", "YES", {{"YES", 1}}, 0);
  g_optimizeDots = ReadIniFloatField(Define("OPTIMIZE DOTS", "3"));
  g_meshMode = DefineWord("MESH MODE", "NO", {{"YES", 1}}, 0);
  g_displayGuidance = DefineWord("DISPLAY GUIDANCE", "DETAIL", {{"NO", 0}, {"YES", 1}}, 2);
  ReadTargetArea();
  g_colorMode = DefineWord("COLOR MODE", "TOOL-PEN", {{"TOOL-PEN", 0}}, 1);
  g_toolTopColorMode = DefineWord("TOOL-TOP COLOR MODE", "SPECIFIED", {{"PEN", 0}}, 1);
  ReadDefineColors();
  ReadControlPoints();
  ReadPitches();
  ReadHandTools();
  ReadChecks();
  ReadMotionSettings();
  ReadDisplaySwitches();
  ReadThreads();
  ReadKeys();
}

void ReadDefineViewSection() {
  // The second copy holds the file's angle apart from the working one.
  g_angleA = g_initialAngleA = static_cast<float>(DefineAtof("ANGLE-A", "315.0"));
  g_angleB = g_initialAngleB = static_cast<float>(DefineAtof("ANGLE-B", "45.0"));
  // The zoom keys multiply and divide by the rate: only a positive one zooms.
  g_expandRate = DefineAtof("EXPAND RATE", "5.0");
  // Written as a negated test so that NaN also falls back to 5.0; "<= 0.0" would let it through.
  if (!(g_expandRate > 0.0)) g_expandRate = DEFAULT_EXPAND_RATE;
  // Thinning by fewer than 2 cells would never shrink the grid.
  g_thinCount = DefineAtoi("THIN COUNT", "5");
  if (g_thinCount < 2) g_thinCount = DEFAULT_THIN_COUNT;
  g_thinXEdgeAdd = IniWordMatches(Define("THIN X-EDGE", "ADD"), "ADD") ? 1 : 0;
  g_thinYEdgeAdd = IniWordMatches(Define("THIN Y-EDGE", "ADD"), "ADD") ? 1 : 0;
  // Done before the call below, so g_maxMagazine is already within 0 to MAX_MAGAZINE_LIMIT when
  // AllocateToolArrays runs.
  g_maxMagazine = std::clamp(DefineAtoi("MAX MAGAZINE", "200"), 0, MAX_MAGAZINE_LIMIT);
  AllocateToolArrays();
}
