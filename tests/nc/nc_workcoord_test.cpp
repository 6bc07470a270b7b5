// Work coordinate systems, G52, G53, G92 and G10 data setting.
#include <gtest/gtest.h>

#include "app/run_state.h"
#include "config/controller_settings.h"
#include "nc/transforms.h"
#include "tests/nc/block_fixture.h"

namespace {

// StartRows gives the common starting point, and MachineX lets a test state results in machine
// coordinates, which must not change when only the origin does.
class NcWorkCoord : public BlockFixture {
 public:
  // FANUC with G54 = (100, 0, 0) and G55 = (200, 0, 0), reset at machine zero.
  void StartRows(const std::string& ctl = "") {
    // A fatal failure leaves only this helper, so callers wrap StartRows in the same macro to stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(Start(ctl));
    g_workOffsets[1][0] = 100.0f;
    g_workOffsets[2][0] = 200.0f;
    // Run once more after the rows are filled, so the active G54 origin becomes 100.
    ResetNcInterpreter();
  }

  // Interprets and transforms one block; returns the machine X.
  static double MachineX(const std::string& text) {
    Block(text);
    TransformEndPoint();
    // machinePos is counted from the work origin, so the origin is added back to get the place on
    // the machine.
    return g_nc.machinePos[0] + g_nc.workCoordinateOrigin[0];
  }

  // Looks through the work rows and the four offset memories for an exact value, so a write to a
  // wrong index shows wherever it lands.
  static bool AnyTableHolds(float value) {
    for (const float(&row)[3] : g_workOffsets) {
      for (float v : row) {
        if (v == value) return true;
      }
    }
    for (int32_t n = 0; n < TOOL_OFFSET_ENTRIES; ++n) {
      if (g_hOffsetMemory[n] == value || g_hWearMemory[n] == value || g_dOffsetMemory[n] == value ||
          g_dWearMemory[n] == value) {
        return true;
      }
    }
    return false;
  }
};

// At X0 in G54 the tool stands at machine 100. Seen from G55, whose origin is 200, the same place
// is 100 - 200 = -100.
TEST_F(NcWorkCoord, ChangeOfSystemKeepsTheMachinePosition) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  EXPECT_DOUBLE_EQ(MachineX("G54 G00 X0"), 100.0);
  EXPECT_DOUBLE_EQ(MachineX("G55"), 100.0);
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], -100.0);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], -100.0);
  EXPECT_EQ(g_nc.workSystem, 2);
  EXPECT_DOUBLE_EQ(MachineX("G00 X0"), 200.0);
}

// The extended rows follow the six standard ones, so P5 is row 6 + 5 = 11 and P194 is row 200, the
// last. Joined to the code, X1 selects extended row 1, which is row 7; after a space it is an axis
// word and row 1 results.
TEST_F(NcWorkCoord, G54FormsSelectTheirRows) {
  struct Case {
    const char* block;
    int32_t row;
  } cases[] = {{"G54.1X1", 7}, {"G54.1 X1", 1}, {"G54P5", 11}, {"G54.1 P194", 200}, {"G59", 6}};
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(StartRows());
    // Starts from row 2, so a result of 1 must come from the block itself.
    Block("G55");
    Block(c.block);
    EXPECT_EQ(g_nc.workSystem, c.row) << c.block;
  }
}

TEST_F(NcWorkCoord, OriginIsCommonRowPlusRowPlusLocalOffset) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  g_workOffsets[0][1] = 5.0f;
  g_localOffsets[2][2] = -3.0;
  Block("G55");
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 200.0);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[1], 5.0);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[2], -3.0);
}

// A write to row 2 moves the origin to 50 while G55 is active, but leaves it at 100 under G54. The
// common row counts in either system: 100 + 1 = 101.
TEST_F(NcWorkCoord, G10L2MovesTheOriginOnlyForTheActiveOrCommonRow) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  Block("G55");
  Block("G10 L2 P2 X50.");
  EXPECT_EQ(g_workOffsets[2][0], 50.0f);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 50.0);
  Block("G54");
  Block("G10 L2 P2 X60.");
  EXPECT_EQ(g_workOffsets[2][0], 60.0f);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 100.0);
  Block("G10 L2 P0 X1.");  // the common row moves the active origin
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 101.0);
  g_localOffsets[2][0] = 2.0;
  Block("G55");
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 1.0 + 60.0 + 2.0);
  // In G91 the word is added to the row: 60 + 5 = 65.
  Block("G91 G10 L2 P2 X5.");
  EXPECT_EQ(g_workOffsets[2][0], 65.0f);
}

// L20 numbers count from the first extended row, so P3 is row 9 and P4 is row 10, with L before or
// after P.
TEST_F(NcWorkCoord, G10L20WritesTheG54_1RowsInAnyWordOrder) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  Block("G10 L20 P3 X1.");
  EXPECT_EQ(g_workOffsets[9][0], 1.0f);
  ASSERT_NO_FATAL_FAILURE(StartRows("G10MODE = FANUC-C\n"));
  Block("G10 P4 L20 Y2.");
  EXPECT_EQ(g_workOffsets[10][1], 2.0f);
}

// FANUC-C gives the length and radius offsets and their wear values an L number each, FANUC-B
// writes both offsets or both wear values, and FANUC-A writes both offsets.
TEST_F(NcWorkCoord, G10RWritesTheMemoriesOfTheMode) {
  struct Case {
    const char* mode;
    const char* block;
    float h, hw, d, dw;
  } cases[] = {
      {"FANUC-C", "G10 P5 L12 R3.", 0, 0, 3, 0},  {"FANUC-C", "G10 L12 P5 R3.", 0, 0, 3, 0},
      {"FANUC-C", "G10 L10 P5 R3.", 3, 0, 0, 0},  {"FANUC-C", "G10 L11 P5 R3.", 0, 3, 0, 0},
      {"FANUC-C", "G10 L13 P5 R3.", 0, 0, 0, 3},  {"FANUC-A", "G10 L11 P5 R3.", 3, 0, 3, 0},
      {"FANUC-B", "G10 L10 P5 R3.", 3, 0, 3, 0},  {"FANUC-B", "G10 L11 P5 R3.", 0, 3, 0, 3},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string("G10MODE = ") + c.mode + "\n"));
    Block(c.block);
    EXPECT_EQ(g_hOffsetMemory[5], c.h) << c.mode << " " << c.block;
    EXPECT_EQ(g_hWearMemory[5], c.hw) << c.mode << " " << c.block;
    EXPECT_EQ(g_dOffsetMemory[5], c.d) << c.mode << " " << c.block;
    EXPECT_EQ(g_dWearMemory[5], c.dw) << c.mode << " " << c.block;
    // With P5 before L12, the number 12 must not be taken for the offset number.
    EXPECT_EQ(g_dOffsetMemory[12], 0.0f) << c.block;
  }
  ASSERT_NO_FATAL_FAILURE(Start("G10MODE = FANUC-C\n"));
  Block("G10 L12 P5 R3.");
  // Added to the 3 already stored, giving 4.5.
  Block("G91 G10 L12 P5 R1.5");
  EXPECT_EQ(g_dOffsetMemory[5], 4.5f);
  Block("G90 G10 L12 P6 R1.5 X9.");  // R is not a radius, X not a move in a G10 block
  EXPECT_EQ(g_nc.arcCentreMode, 1);
}

// Without a G10MODE the R write is ignored, while L2 still writes its work row.
TEST_F(NcWorkCoord, G10WithoutModeAllowsOnlyRowWrites) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G10 L12 P5 R3.");
  EXPECT_EQ(g_dOffsetMemory[5], 0.0f);
  Block("G10 L2 P1 Z4.");
  EXPECT_EQ(g_workOffsets[1][2], 4.0f);
}

// The value 77 occurs nowhere else, so finding it in a table means a bad number was used as an
// index. P195 is just one beyond the last extended row; the last block has no P at all.
TEST_F(NcWorkCoord, OutOfRangeNumbersTouchNoTable) {
  ASSERT_NO_FATAL_FAILURE(Start("G10MODE = FANUC-A\n"));
  const char* blocks[] = {"G10 L2 P300 X77.", "G10 L2 P-1 X77.", "G10 L20 P195 X77.",
                          "G10 L11 P1200 R77.", "G10 L11 P-3 R77.", "G10 L11 R77."};
  for (const char* block : blocks) Block(block);
  EXPECT_FALSE(AnyTableHolds(77.0f));
  // Also out of range, since 6 + 200 goes past row 200; the active system stays as it was.
  Block("G54 P200");
  EXPECT_EQ(g_nc.workSystem, 1);
  Block("G54 P0");
  EXPECT_EQ(g_nc.workSystem, 1);
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G15 H500");
  EXPECT_EQ(g_nc.workSystem, 0);
  Block("G15 H-5");
  EXPECT_EQ(g_nc.workSystem, 0);
}

// The tool stands at (10, 20, 30) and is declared to be at 0, so the origin takes over those
// numbers and the position becomes 0. The common row receives the same values.
TEST_F(NcWorkCoord, G92SetsTheOriginWithoutAMove) {
  ASSERT_NO_FATAL_FAILURE(Start("", 10.0, 20.0, 30.0));
  g_nc.workSystem = 0;
  for (double& v : g_nc.workCoordinateOrigin) v = 0.0;
  Block("G92 X0 Y0 Z0");
  for (int32_t axis = 0; axis < 3; ++axis) {
    EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[axis], 10.0 * (axis + 1));
    EXPECT_EQ(g_workOffsets[0][axis], static_cast<float>(10.0 * (axis + 1)));
    EXPECT_DOUBLE_EQ(g_nc.machinePos[axis], 0.0);
    EXPECT_DOUBLE_EQ(g_nc.moveStart[axis], 0.0);
    EXPECT_DOUBLE_EQ(g_nc.programStartPoint[axis], 10.0 * (axis + 1));
  }
  EXPECT_EQ(g_nc.g92Seen, 1);
}

// In this mode the first G92 only sets the position to 3. The second declares that same place to
// be 1, so the origin shifts by 3 - 1 = 2.
TEST_F(NcWorkCoord, G92UnderMoveShiftsFromTheSecondOn) {
  ASSERT_NO_FATAL_FAILURE(Start("G92MODE = MOVE\n", 10.0, 0.0, 0.0));
  g_nc.workSystem = 0;
  for (double& v : g_nc.workCoordinateOrigin) v = 0.0;
  Block("G91 G92 X3");  // as written, not added in G91
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 0.0);
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], 3.0);
  EXPECT_DOUBLE_EQ(g_toolPosition[0], 3.0);
  Block("G92 X1");
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 2.0);
  EXPECT_EQ(g_workOffsets[0][0], 2.0f);
}

// G53 uses origin 0 and stays in force for the next block. Back in G54 the origin is 7 + 100 =
// 107, so machine 20 reads as 20 - 107 = -87.
TEST_F(NcWorkCoord, G53TakesMachinePositions) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  g_workOffsets[0][0] = 7.0f;
  Block("G55");
  EXPECT_DOUBLE_EQ(MachineX("G53 X10"), 10.0);
  EXPECT_EQ(g_nc.workSystem, 0);
  EXPECT_EQ(g_nc.g53Block, 1);
  EXPECT_DOUBLE_EQ(g_nc.originBeforeG52[0], 207.0);
  EXPECT_DOUBLE_EQ(g_nc.originAfterG52[0], 0.0);
  EXPECT_DOUBLE_EQ(MachineX("X20"), 20.0);  // modal until G54..G59
  EXPECT_DOUBLE_EQ(MachineX("G54"), 20.0);
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], 20.0 - 107.0);
}

// In G91 the G53 block is dropped whole, axis words included, and G54 stays active.
TEST_F(NcWorkCoord, IncrementalG53MovesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  Block("G00 Z5");
  Block("G91 G53 Z0 X4");
  ExpectEnd(0.0, 0.0, 5.0);
  EXPECT_EQ(g_nc.workSystem, 1);
  EXPECT_EQ(g_nc.g53Block, 0);
}

// The local offset 5 moves the origin from 100 to 105, so the standing tool reads 100 - 105 = -5.
// Under OSP the same block is an ordinary move to X5.
TEST_F(NcWorkCoord, G52SetsTheLocalOffsetAndTheOrigin) {
  ASSERT_NO_FATAL_FAILURE(StartRows());
  Block("G52 X5");
  EXPECT_DOUBLE_EQ(g_localOffsets[1][0], 5.0);
  EXPECT_DOUBLE_EQ(g_nc.originBeforeG52[0], 100.0);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 105.0);
  EXPECT_DOUBLE_EQ(g_nc.originAfterG52[0], 105.0);
  ExpectEnd(-5.0, 0.0, 0.0);  // the tool stays on the machine
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G52 X5");
  ExpectEnd(5.0, 0.0, 0.0);
}

// A change of the active origin by G52 or by G10 L2 on the active row or
// the common row keeps the tool on the machine: the change moves nothing,
// and the next move, absolute or incremental, runs from where the tool is.
TEST_F(NcWorkCoord, OriginChangesKeepTheMachinePosition) {
  struct Case {
    const char* change;
    double origin;  // the new origin's X
  } cases[] = {{"G52 X5.", 105.0}, {"G10 L2 P1 X130.", 130.0}, {"G10 L2 P0 X-20.", 80.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    StartRows();
    // G54 origin 100 plus X10 puts the tool at machine 110, the place that each change below must
    // keep.
    EXPECT_DOUBLE_EQ(MachineX("G54 G01 X10. F100"), 110.0);
    EXPECT_DOUBLE_EQ(MachineX(c.change), 110.0);
    EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], c.origin);
    EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], 110.0 - c.origin);
    EXPECT_DOUBLE_EQ(g_toolPosition[0], 110.0 - c.origin);
    EXPECT_DOUBLE_EQ(g_nc.moveStart[0], 110.0 - c.origin);
    EXPECT_DOUBLE_EQ(MachineX("G91 X1."), 111.0);
    // The next move has to start at 110 too; a start point still counted from the old origin would
    // draw a jump.
    EXPECT_DOUBLE_EQ(g_nc.prevMachinePos[0] + g_nc.workCoordinateOrigin[0], 110.0);
    EXPECT_DOUBLE_EQ(MachineX("G90 X10."), c.origin + 10.0);
  }
}

// The common row's 1000 and the local offset 9 are left out, so the origin is 50 alone and the
// standing tool reads 0 - 50 = -50.
TEST_F(NcWorkCoord, OspHSelectsTheRowAlone) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  g_workOffsets[0][0] = 1000.0f;
  g_workOffsets[3][0] = 50.0f;
  g_localOffsets[3][0] = 9.0;
  Block("G16 H3");
  EXPECT_EQ(g_nc.workSystem, 3);
  EXPECT_DOUBLE_EQ(g_nc.workCoordinateOrigin[0], 50.0);
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[0], -50.0);
  EXPECT_DOUBLE_EQ(g_nc.machinePos[0], -50.0);
  Block("H4");  // G16: this block only; an H word is a length offset number again
  EXPECT_EQ(g_nc.workSystem, 3);
  EXPECT_EQ(g_nc.hNumber, 4);
}

// G15's H meaning lasts its own block and the next one.
TEST_F(NcWorkCoord, OspG15LastsOneBlockMore) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  Block("G15 H1");
  EXPECT_EQ(g_nc.workSystem, 1);
  // Still read as a row number; in the block after this one, H3 is a length offset number and the
  // row stays 2.
  Block("H2");
  EXPECT_EQ(g_nc.workSystem, 2);
  Block("H3");
  EXPECT_EQ(g_nc.workSystem, 2);
  EXPECT_EQ(g_nc.hNumber, 3);
}

}  // namespace
