// The state of the simulated controller: one process-wide record g_nc that
// the line reader, the block interpreter and the move generation change and
// the run loop reads after each move. Coordinates are program coordinates of
// the active work coordinate system in mm (axis 0 X, 1 Y, 2 Z after the axis
// mapping); workCoordinateOrigin is where the zero of that system lies on
// the machine. Failures and the end of the program are reported only through
// ncError and ncEndState.
//
// A fresh record (g_nc = NcState{}) is the state at program start; a run or
// a data check starts from ResetNcInterpreter instead, which keeps what the
// controller keeps from one run to the next.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "config/text_lines.h"
#include "nc/nc_move.h"

// ---- Errors -----------------------------------------------------------------

// NcErrorCode: the NC data errors, reported as alarm 100 + code.
enum NcErrorCode : int32_t {
  NC_ERROR_NONE = 0,
  NC_ERROR_ARC_RADII = 1,          // start and end radius differ by R-TOLERANCE or more
  NC_ERROR_ZERO_FEED = 2,          // CHECK F0: a cutting move with feed 0
  NC_ERROR_NO_START_CODE = 3,      // the program ended without its start code
  NC_ERROR_INVALID_CHARACTER = 4,  // a character outside CHECK CHAR
  NC_ERROR_DOUBLE_POINT = 5,       // a second decimal point in a word
  NC_ERROR_OVER_OFFSET = 6,        // an offset arc reversed
  // 7 is no NC error: alarm 107 is a simulator plug-in's over-offset answer.
  NC_ERROR_MOVE_RANGE = 8,         // a move not finite or beyond MOVE_RANGE_MM (nc/move_range.h)
};

// The message of each code, Japanese and English, as printf formats: 3 takes
// the start code (%s), 4 the column and the character (%d, %c), 5 the column,
// 6 and 8 the line (%d).
struct NcErrorTexts {
  const char* japanese;
  const char* english;
};
inline constexpr NcErrorTexts NC_ERROR_TEXTS[9] = {
    {"", ""},
    {"G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる", "G02/G03 IJK Error - Invalid IJK Value."},
    {"送り速度が0です!", "Zero Feedrate!"},
    {"開始コード(%s)が見つかりません!", "Start Code(%s) is Not Found !"},
    {"%d文字目\"%c\" - 不正文字検出!", "%d\"%c\" - Invalid Character!"},
    {"%d文字目 - 小数点重複!", "%dth - Double decimal points!"},
    {"過剰オフセット - 円弧が反転!(%d行目)", "Over Offset - Reverse Arc!(%dLine)"},
    {"", ""},
    {"移動量が範囲外です!(%d行目)", "Move Out of Range!(%dLine)"},
};
// Error 3 in its message box: the text before and after the start code.
inline constexpr NcErrorTexts NC_START_CODE_BOX_BEFORE = {"開始コード(", "Start Code("};
inline constexpr NcErrorTexts NC_START_CODE_BOX_AFTER = {")が見つかりません!", ") is not Fonud !"};
// Errors 6 and 8 without a line number.
inline constexpr NcErrorTexts NC_OVER_OFFSET_PLAIN = {"過剰オフセット - 円弧が反転!", "Over Offset - Reverse Arc!"};
inline constexpr NcErrorTexts NC_MOVE_RANGE_PLAIN = {"移動量が範囲外です!", "Move Out of Range!"};

// ---- Sizes ------------------------------------------------------------------

inline constexpr int32_t PLUGIN_LINE_TEXT_BYTES = 256;   // a reader record's line text, NUL included
inline constexpr int32_t RAPID_SUB_MOVE_CAPACITY = 10;
inline constexpr int32_t TOOL_AXIS_MOVE_CAPACITY = 10;
inline constexpr int32_t SUB_MOVE_CAPACITY = 1000;
// The motion codes of NcState::motionMode.
inline constexpr int32_t MOTION_RAPID = 0;
inline constexpr int32_t MOTION_LINE = 1;
inline constexpr int32_t MOTION_CW = 2;
inline constexpr int32_t MOTION_CCW = 3;
inline constexpr int32_t MOTION_NURBS = 132;
inline constexpr int32_t NO_CYCLE = 80;
inline constexpr int32_t USED_CODE_COUNT = 200;          // G and M numbers the data check marks                  // activeCycle without a canned cycle

// The time profile of one axis of a rapid move that runs each axis at its
// own rate and acceleration (mm, mm/s, mm/s^2, s).
struct RapidAxisProfile {
  double distance;
  double speed;
  double acceleration;
  double cruiseLength;
  double accelerationEnd;
  double cruiseEnd;
  double totalTime;
  double accelerationDistance;
};

// ---- The record -------------------------------------------------------------

struct NcState {
  // Line reader.
  FILE* ncFile = nullptr;        // the open NC program ("rb"), not owned by the reader
  TextLineSource ncFileLines;    // the lines of ncFile
  int32_t ncLineLength = 0;      // length of the line as read, changed by REPLACE only
  int32_t ncLineNumber = 0;      // physical lines read (a reader record: its line number)
  int32_t ncExecLineNumber = 0;  // line of the block being served
  int32_t ncEndState = 0;        // 0 running, 1 text ended with sub-moves pending, 2 finished
  int32_t ncError = 0;           // NcErrorCode
  int32_t ncErrorColumn = 0;     // 1-based column of errors 4 and 5
  char invalidCharacter = 0;     // the character of error 4
  int32_t ncStarted = 0;         // the start code has been seen, or none is needed
  int32_t startCodeBlock = 0;    // the block just read was the start-code line

  // Reader plug-in (activeReadPlugin -1: the program is read as text).
  int32_t activeReadPlugin = -1;
  int32_t pluginRecordLine = 0;     // 0: the line after the previous record
  int32_t pluginRecordMotion = 0;   // 0..3 G00..G03, 1000 + n change to tool n
  double pluginRecordEnd[3] = {};
  double pluginRecordCentre[3] = {};
  int32_t pluginRecordPlane = 0;
  double pluginRecordFeed = 0.0;
  char readPluginLineText[PLUGIN_LINE_TEXT_BYTES] = {};  // always NUL-terminated
  int32_t pluginRecordExtra[2] = {};                     // path colour index, simulator value
  double pluginRecordIgnored = 0.0;                      // an answer nothing reads
  int32_t panelRecordMotion = 0;     // the side record: motion and end of a record read
  double panelRecordEnd[3] = {};     //   for the information panel

  // The live move (nc/nc_move.h).
  int32_t motionMode = 0;         // 0..3 G00..G03 after plane reversal, 132 NURBS
  int32_t programmedMotion = 0;   // the motion as the arc direction is judged
  double moveStart[3] = {};
  double moveEnd[3] = {};
  double arcCentre[3] = {};
  double arcStartDirection[3] = {};
  double arcEndDirection[3] = {};
  double arcStartRadius = 0.0;
  double arcEndRadius = 0.0;
  double arcSweep = 0.0;
  double arcLength = 0.0;
  double feed = 0.0;              // mm/min
  int32_t cornerSubMove = 0;
  double moveDelta[3] = {};       // half the chord while an R-form arc centre is found
  double machinePos[3] = {};      // end of the move after length offset, rotation and mirror
  double prevMachinePos[3] = {};  // machinePos of the move before

  // Block records (nc/block_records.h).
  NcBlockRecord currentBlockRecord = {};
  NcBlockRecord previousBlockRecord = {};
  NcBlockRecord nextOffsetBlockRecord = {};
  NcBlockRecord offsetBlockRecord = {};
  NcBlockRecord previousOffsetBlockRecord = {};

  // Positions.
  double programmedPos[3] = {};      // last programmed position before scaling
  double programStartPoint[3] = {};  // machine coordinates

  // Modes.
  int32_t incrementalMode = 0;  // 1 G91, 0 G90
  int32_t planeCode = 17;       // 17, 18, 19; negative when the axis mapping reverses the plane
  int32_t planeAxis1 = 0;       // first and second in-plane axis, normal (tool) axis
  int32_t planeAxis2 = 1;
  int32_t planeNormalAxis = 2;
  double modalFeed = 0.0;       // feed of the last F word
  int32_t fCodeNumber = 0;      // F-code table index of that word
  int32_t decimalPointState = 0;  // 3 values as written; else 1 last value without point, 2 with

  // Work coordinates (the offsets themselves are the controller table's).
  int32_t workSystem = 0;               // 0 machine, 1..6 G54..G59, 7..200 G54.1 P1..P194
  double workCoordinateOrigin[3] = {};  // common row + row workSystem + its local offset
  double resetOrigin[3] = {};           // the origin ResetNcInterpreter set
  double originBeforeG52[3] = {};       // the origin before and after the G52 or G53 of the
  double originAfterG52[3] = {};        //   block (or a work system chosen under compensation),
                                        //   for the frame switch of compensated moves

  // Tool length and radius offsets.
  int32_t hNumber = 0;              // 0..999
  int32_t lengthOffsetMode = 0;     // 1 G43, -1 G44, 0 none
  double lengthOffset = 0.0;        // signed offset in effect
  double keptLengthOffset = 0.0;    // offset of the last selection (G49MODE KEEP)
  int32_t lengthCancelState = 0;    // 0 none, 1 G49 pending, 2 taken with this block's move
  int32_t dNumber = 0;              // 0..999
  int32_t radiusCompSide = 0;       // +1 G41, -1 G42, 0 G40
  double radiusOffset = 0.0;        // (D offset + D wear) * side
  int32_t radiusCompState = 0;      // 0 off, 1 on, 2 cancel pending
  int32_t radiusOffsetInterference = 0;  // a compensated corner could not be joined in this run
  int32_t outerCorner = 0;          // the corner between the previous and the current block is convex
  double cornerArcCentre[3] = {};   // centre of the queued G39 corner arc

  // Scaling, rotation, mirror.
  int32_t scalingOn = 0;
  int32_t scaleCommon = 0;          // 1 scaleFactor for all axes, 0 the per-axis SCALE factors
  double scaleFactor = 1.0;
  double scalingCentre[3] = {};
  int32_t rotationState = 0;        // 0 off, 1 G68 block being read, 2 on, 3 G69 pending
  double rotationCentre[3] = {};    // (the angle is g_rotationAngle of the controller settings)
  double rotationSin = 0.0;
  double rotationCos = 1.0;
  int32_t rotationAxis1 = 0;
  int32_t rotationAxis2 = 1;
  int32_t mirrorOn = 0;
  int32_t mirrorAxis[3] = {};
  double mirrorPosition[3] = {};
  int32_t mirrorSwapPending = 0;

  // Canned cycles.
  int32_t activeCycle = NO_CYCLE;    // G code of the modal cycle
  int32_t lastCycleCode = NO_CYCLE;  // last cycle G code seen
  int32_t cycleIncremental = 0;
  int32_t cycleReturnLevel = 0;      // 0 R point, 1 initial level, 2 OSP G71 level
  double ospReturnLevelZ = 0.0;
  int32_t ospReturnLevelPending = 0;
  double cycleInitialLevel = 0.0;
  double cycleRPoint = 0.0;
  double cycleBottom = 0.0;
  double cycleQ = 0.0;
  double dwellTime = 0.0;            // seconds
  int32_t cycleRepeat = 1;
  int32_t noCycleBlock = 0;
  double cycleG73D = 1.0;            // G73 and G83 d values of this run (OSP K word), from the
  double cycleG83D = 1.0;            //   controller table's G73_D and G83_D at each reset
  double heidenhainCycleFeed = 0.0;  // mm/min, the feed of the HEIDENHAIN cycle call M99
  double heidenhainCycleClearance = 0.0;  // P01 set-up clearance of the defined HEIDENHAIN cycle
  double heidenhainCycleDepth = 0.0;      // P02 depth
  double heidenhainCyclePlunge = 0.0;     // P03 peck depth
  double heidenhainCycleDwell = 0.0;      // dwell, seconds

  // Arc data.
  int32_t arcCentreMode = 1;         // 1 I/J/K, 2 R
  double arcOffsetIJK[3] = {};
  int32_t ijkGiven = 0;

  // Block flags.
  int32_t axisWordInBlock = 0;
  int32_t dwellBlock = 0;
  int32_t g10Block = 0;
  int32_t g10L = 0;
  int32_t g10Number = 0;             // the row or offset number of a G10 block (P word)
  int32_t g52Block = 0;
  int32_t g53Block = 0;
  int32_t g39Block = 0;
  int32_t g68Block = 0;             // the block set up a rotation: its axis words only placed the centre
  int32_t hSelectsWorkSystem = 0;
  int32_t g92Seen = 0;

  // Codes of the current block, and the pending tool number.
  int32_t gCode = 0;          // G50.1 as 501, G51.1 as 511
  int32_t mCode = -1;
  int32_t tWord = 0;
  int32_t spindleSpeed = 0;
  int32_t programNumber = 0;
  int32_t sequenceNumber = 0;
  int32_t tNumber = 0;

  // NC data check: the G and M numbers 0..199 met while it runs.
  int32_t ncDataCheckRunning = 0;
  uint8_t usedGCodes[USED_CODE_COUNT] = {};
  uint8_t usedMCodes[USED_CODE_COUNT] = {};

  // Generated sub-moves, served before the next line is read.
  int32_t rapidSubMoveCount = 0;
  int32_t rapidSubMoveIndex = 0;  // how many have been served
  double rapidSubMovePoints[RAPID_SUB_MOVE_CAPACITY][3] = {};
  RapidAxisProfile rapidAxisProfiles[3] = {};  // per-axis profiles of an ASYNC2 rapid
  double rapidProfileStart[3] = {};
  double rapidProfileTarget[3] = {};
  double rapidTimeStep = 0.0;
  int32_t toolAxisMoveCount = 0;
  int32_t toolAxisMoveIndex = 0;
  int32_t toolAxisFrameSwitch = 0;  // the queue ends with a frame block: its last entry switches the frame
  // The tool-axis queue starts with TOOL_AXIS_MOVE_CAPACITY entries and grows
  // when more non-moving blocks follow each other under compensation.
  std::vector<double> toolAxisMoveValues = std::vector<double>(TOOL_AXIS_MOVE_CAPACITY);  // normal-axis target
  std::vector<int32_t> toolAxisMoveMotions = std::vector<int32_t>(TOOL_AXIS_MOVE_CAPACITY);
  int32_t subMoveCount = 0;
  int32_t subMoveIndex = 0;
  double subMovePoints[SUB_MOVE_CAPACITY][3] = {};
  int32_t subMoveCodes[SUB_MOVE_CAPACITY] = {};              // 0 rapid, 1 feed, 2/3 corner arc CW/CCW
};

extern NcState g_nc;

// ---- Operations -------------------------------------------------------------

// Resets the state before a run or a data check: INITIAL PLANE, no mirror,
// scaling, rotation, compensation or cycle, feeds 0, G00 and G90, counters,
// error and end state 0, sub-move queues empty, local offsets and the common
// work offset 0, the dialect's work system and origin (FANUC G54, otherwise
// machine zero; remembered in resetOrigin), tool slot 0 emptied unless the
// NC file defined it, DECIMAL POINT, the start-code state, the run's G73 and
// G83 d values from the controller table, and every position
// at the control point (a start point on the machine, g_toolPositionOnMachine,
// first expressed in that work system). H and D numbers, the arc centre mode, the scaling and
// rotation centres and factors and the cycle values are kept.
void ResetNcInterpreter();

// Turns the program plane in planeCode (17, 18, anything else 19; a reversed
// code counts by its size) into the machine plane of the axis mapping: the
// signed planeCode and the plane axes.
void SelectPlaneAxes();
// Copies the work coordinate origin into origin, or swaps it with origin
// (the work backup keeps it).
void CopyNcWorkOrigin(double origin[3]);
void SwapNcWorkOrigin(double origin[3]);
// The controller table's initial plane becomes the current plane.
void TakeControllerPlane(int32_t planeCode);
// The controller table's defaults: no rotation or scaling centre, no radius
// offset interference.
void ResetControllerNcState();

// The record of the current block: 0 nothing pending, 1 a record is pending,
// 2 the record was written. The block interpreter clears it at each new block.
extern int32_t g_interferenceState;

// The arc centre of the move being swept (the run loop copies the arc centre
// here, with the tool length offset on the tool axis when one is active).
extern double g_moveArcCentre[3];
