/*
 * Checks what a run of the interpreter starts from. Most tests read a controller table with
 * ReadCtl, put disturbing values into g_nc and the global tables, call ResetNcInterpreter and
 * compare. The table must be read before the reset, because the reset takes its start values from
 * it. Values fall into three groups: those the reset clears, those it takes from the table or the
 * tool position, and those it leaves as they were. The plane selection and the error texts are
 * checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/axis_mapping.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "tests/nc/nc_fixture.h"

namespace {

class NcState : public NcFixture {
 public:
  void SetUp() override {
    NcFixture::SetUp();
    AllocateToolArrays();
    // Stops the test here if the allocation failed, since FillToolZero writes to entry 0 of the
    // arrays.
    ASSERT_NE(g_toolDefinitions, nullptr);
  }
  void TearDown() override {
    FreeToolArrays();
    NcFixture::TearDown();
  }

  static void FillToolZero() {
    // Each value differs from the -1, 0 or NONE of an empty entry, so a cleared tool 0 can be told
    // from a kept one.
    g_toolDefinitions[0].kind = TOOL_KIND_BALL;
    g_toolPen[0] = 3;
    g_toolShift[0] = 1.5f;
    g_toolArbors[0].loaded = 1;
    g_toolLengths[0].kind = TOOL_LENGTH_LENGTH;
  }
};

TEST_F(NcState, FanucOriginIsG54AndOspMachineZero) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("MEMORY G54= (100.0,0.0,0.0)\n"));
  g_workOffsets[0][1] = 7.0f;   // the common offset is cleared by the reset
  g_localOffsets[1][0] = 2.0;   // and so are the local offsets
  ResetNcInterpreter();
  // FANUC starts in system 1 with the G54 origin of X100. OSP below reads the same G54 line but
  // starts in system 0 with origin 0.
  EXPECT_EQ(g_nc.workSystem, 1);
  EXPECT_EQ(g_nc.workCoordinateOrigin[0], 100.0);
  EXPECT_EQ(g_nc.workCoordinateOrigin[1], 0.0);
  EXPECT_EQ(g_nc.resetOrigin[0], 100.0);
  EXPECT_EQ(g_workOffsets[0][1], 0.0f);
  EXPECT_EQ(g_localOffsets[1][0], 0.0);

  ASSERT_NO_FATAL_FAILURE(ReadCtl("PRODUCT = OSP\nMEMORY G54= (100.0,0.0,0.0)\n"));
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.workSystem, 0);
  EXPECT_EQ(g_nc.workCoordinateOrigin[0], 0.0);
  EXPECT_EQ(g_nc.resetOrigin[0], 0.0);
}

TEST_F(NcState, PlaneSelectionFollowsTheAxisMapping) {
  // The two axes and the normal are always in cyclic order, so 18 gives Z then X (2, 0) with
  // normal Y (1), not X then Z. A reversed mapping changes only the sign of the code; the axes
  // stay the same.
  struct Case {
    const char* ctl;
    int32_t program;
    int32_t code, axis1, axis2, normal;
  } cases[] = {
      {"", 17, 17, 0, 1, 2},
      {"", 18, 18, 2, 0, 1},
      {"", 19, 19, 1, 2, 0},
      {"", 0, 19, 1, 2, 0},                 // anything else counts as 19
      {"X-CODE = -X\n", 17, -17, 0, 1, 2},  // the XY plane reversed
      {"X-CODE = -X\n", -17, -17, 0, 1, 2}, // a reversed code selects the same plane again
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(c.ctl));
    g_nc.planeCode = c.program;
    SelectPlaneAxes();
    EXPECT_EQ(g_nc.planeCode, c.code) << c.ctl << c.program;
    EXPECT_EQ(g_nc.planeAxis1, c.axis1) << c.ctl << c.program;
    EXPECT_EQ(g_nc.planeAxis2, c.axis2) << c.ctl << c.program;
    EXPECT_EQ(g_nc.planeNormalAxis, c.normal) << c.ctl << c.program;
  }
  // The reset and the controller table reader select INITIAL PLANE.
  ASSERT_NO_FATAL_FAILURE(ReadCtl("INITIAL PLANE = ZX\n"));
  EXPECT_EQ(g_nc.planeAxis1, 2);
  // Moves away from the initial plane, so that the 18 found afterwards must come from the reset
  // and not from the table read.
  g_nc.planeCode = 17;
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.planeCode, 18);
  EXPECT_EQ(g_nc.planeNormalAxis, 1);
}

TEST_F(NcState, ToolZeroSurvivesOnlyWhenTheFileDefinedIt) {
  FillToolZero();
  g_ncToolLengthDefined = 1;
  // These two flags say that the NC file itself defined tool 0 and its length. While they are set,
  // the reset keeps both.
  g_ncFileToolFound = 1;
  g_ncFileToolLengthFound = 1;
  ResetNcInterpreter();
  EXPECT_EQ(g_toolDefinitions[0].kind, TOOL_KIND_BALL);
  EXPECT_EQ(g_toolPen[0], 3);
  EXPECT_EQ(g_ncToolLengthDefined, 1);

  // The tool values are still those of FillToolZero, as the first reset kept them; only the flags
  // change, so the clearing depends on them alone.
  g_ncFileToolFound = 0;
  g_ncFileToolLengthFound = 0;
  ResetNcInterpreter();
  EXPECT_EQ(g_toolDefinitions[0].kind, -1);
  EXPECT_EQ(g_toolPen[0], -1);
  EXPECT_EQ(g_toolShift[0], -1.0f);
  EXPECT_EQ(g_toolArbors[0].loaded, 0);
  EXPECT_EQ(g_toolLengths[0].kind, TOOL_LENGTH_NONE);
  EXPECT_EQ(g_ncToolLengthDefined, 0);
}

TEST_F(NcState, ResetStartsEverythingAtTheControlPoint) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("EOR = %\nDECIMAL POINT = NORMAL\nRETURN LEVEL = R\n"));
  // The tool position is the control point. The start point, machine position, move end and
  // programmed position must all take it over.
  g_toolPosition[0] = 10.0, g_toolPosition[1] = 20.0, g_toolPosition[2] = 30.0;
  g_nc.ncLineNumber = g_nc.ncExecLineNumber = 40;
  // From here on every value is set to something a reset state does not have, so a value that the
  // reset forgets shows up below.
  g_nc.ncError = NC_ERROR_DOUBLE_POINT;
  g_nc.ncEndState = 2;
  g_nc.motionMode = 3;
  g_nc.incrementalMode = 1;
  g_nc.radiusCompState = 1;
  g_nc.radiusOffsetInterference = 1;
  g_nc.subMoveCount = g_nc.subMoveIndex = 5;
  g_nc.rapidSubMoveCount = g_nc.toolAxisMoveCount = 3;
  g_nc.activeCycle = 81;
  g_nc.mirrorOn = 1;
  g_nc.mirrorAxis[0] = 1;
  g_nc.feed = g_nc.modalFeed = 800.0;
  g_nc.currentBlockRecord.feed = g_nc.previousBlockRecord.feed = 800.0;
  g_commentToolAnswer = 2;
  g_watchedCellLine = 12;
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.ncLineNumber, 0);
  EXPECT_EQ(g_nc.ncExecLineNumber, 0);
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_EQ(g_nc.ncEndState, 0);
  EXPECT_EQ(g_nc.motionMode, 0);
  EXPECT_EQ(g_nc.incrementalMode, 0);
  EXPECT_EQ(g_nc.radiusCompState, 0);
  EXPECT_EQ(g_nc.radiusOffsetInterference, 0);
  EXPECT_EQ(g_nc.subMoveCount + g_nc.subMoveIndex + g_nc.rapidSubMoveCount + g_nc.toolAxisMoveCount, 0);
  // The idle cycle code is 80, the cancel code, and not 0.
  EXPECT_EQ(g_nc.activeCycle, 80);
  EXPECT_EQ(g_nc.lastCycleCode, 80);
  EXPECT_EQ(g_nc.mirrorOn + g_nc.mirrorAxis[0], 0);
  EXPECT_EQ(g_nc.feed + g_nc.modalFeed + g_nc.currentBlockRecord.feed + g_nc.previousBlockRecord.feed, 0.0);
  EXPECT_EQ(g_commentToolAnswer, 0);
  EXPECT_EQ(g_watchedCellLine, 0);
  EXPECT_EQ(g_nc.cycleReturnLevel, 0);
  EXPECT_EQ(g_nc.decimalPointState, 3);
  // With a start code in the table (EOR = %), the reset leaves the program as not started.
  EXPECT_EQ(g_nc.ncStarted, 0);  // the start code is still to come
  for (const double* point : {g_nc.programStartPoint, g_nc.machinePos, g_nc.moveEnd, g_nc.programmedPos}) {
    EXPECT_EQ(point[0], 10.0);
    EXPECT_EQ(point[2], 30.0);
  }
  // No start code, or a reader plug-in: started from the reset on.
  ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.ncStarted, 1);
  ASSERT_NO_FATAL_FAILURE(ReadCtl("EOR = %\n"));
  // The same start code is set, but an active reader plug-in makes the run count as started at
  // once.
  g_nc.activeReadPlugin = 1;
  ResetNcInterpreter();
  EXPECT_EQ(g_nc.ncStarted, 1);
}

TEST_F(NcState, ResetKeepsWhatTheControllerKeeps) {
  g_nc.hNumber = 12;
  g_nc.dNumber = 7;
  g_nc.arcCentreMode = 2;
  g_nc.scalingCentre[0] = 1.0;
  g_nc.scaleFactor = 2.0;
  g_nc.rotationCentre[1] = 3.0;
  g_nc.cycleRPoint = 4.0;
  g_nc.cycleBottom = -5.0;
  g_nc.cycleQ = 0.5;
  g_nc.dwellTime = 1.5;
  // Scaling and rotation are switched on to show that the reset ends the modes but keeps their
  // centres and factor.
  g_nc.scalingOn = 1;
  g_nc.rotationState = 2;
  g_cycleG73D = 0.7f;
  g_cycleG83D = 2.5f;
  // The second pass shows that the 9.0 a run leaves behind is replaced again at the next reset,
  // while the kept values survive more than one reset.
  for (int run = 0; run < 2; ++run) {
    g_nc.cycleG73D = g_nc.cycleG83D = 9.0;  // an OSP K word of the run before
    ResetNcInterpreter();
    // The f suffix matters: 0.7f and the double 0.7 are different numbers, and EXPECT_EQ compares
    // exactly.
    EXPECT_EQ(g_nc.cycleG73D, 0.7f);         // the run starts from the table's values
    EXPECT_EQ(g_nc.cycleG83D, 2.5f);
    EXPECT_EQ(g_nc.hNumber, 12);
    EXPECT_EQ(g_nc.dNumber, 7);
    EXPECT_EQ(g_nc.arcCentreMode, 2);
    EXPECT_EQ(g_nc.scalingCentre[0], 1.0);
    EXPECT_EQ(g_nc.scaleFactor, 2.0);
    EXPECT_EQ(g_nc.rotationCentre[1], 3.0);
    EXPECT_EQ(g_nc.cycleRPoint, 4.0);
    EXPECT_EQ(g_nc.cycleBottom, -5.0);
    EXPECT_EQ(g_nc.cycleQ, 0.5);
    EXPECT_EQ(g_nc.dwellTime, 1.5);
    EXPECT_EQ(g_nc.scalingOn, 0);      // the modes are off
    EXPECT_EQ(g_nc.rotationState, 0);
  }
  g_cycleG73D = g_cycleG83D = 1.0f;  // a table read keeps them
}

TEST_F(NcState, ErrorTextsAsTheControllerShowsThem) {
  // The texts are looked up by error code, so this also catches a table whose order no longer
  // matches the codes. The placeholders %s, %d and %c are compared as part of the text.
  EXPECT_STREQ(NC_ERROR_TEXTS[NC_ERROR_NO_START_CODE].english, "Start Code(%s) is Not Found !");
  EXPECT_STREQ(NC_START_CODE_BOX_AFTER.english, ") is not Fonud !");
  EXPECT_STREQ(NC_ERROR_TEXTS[NC_ERROR_DOUBLE_POINT].english, "%dth - Double decimal points!");
  EXPECT_STREQ(NC_ERROR_TEXTS[NC_ERROR_INVALID_CHARACTER].english, "%d\"%c\" - Invalid Character!");
  EXPECT_STREQ(NC_ERROR_TEXTS[NC_ERROR_ZERO_FEED].japanese, "送り速度が0です!");
  EXPECT_STREQ(NC_OVER_OFFSET_PLAIN.english, "Over Offset - Reverse Arc!");
}

}  // namespace
