// Block interpreter tests: a controller table with values as written
// (DECIMAL POINT NORMAL) plus the test's own lines, a reset interpreter, and
// blocks handed in one at a time as the move generation hands them.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "nc/block_interpreter.h"
#include "tests/nc/nc_fixture.h"

class BlockFixture : public NcFixture {
 public:
  static constexpr double PI = std::numbers::pi;

  void TearDown() override {
    for (float& feed : g_feedrateTable) feed = 0.0f;
    g_rTolerance = 1000000.0f;
    g_cycleG73D = g_cycleG83D = 1.0f;
    g_tCodeFormat = g_tCodeOffsetDigits = 0;
    NcFixture::TearDown();
  }

  // Reads the controller table lines (after DECIMAL POINT = NORMAL) and
  // resets the interpreter, the tool at (x, y, z).
  void Start(const std::string& ctl = "", double x = 0.0, double y = 0.0, double z = 0.0) {
    ASSERT_NO_FATAL_FAILURE(ReadCtl("DECIMAL POINT = NORMAL\n" + ctl));
    g_toolPosition[0] = x;
    g_toolPosition[1] = y;
    g_toolPosition[2] = z;
    ResetNcInterpreter();
  }

  // One text block (a line feed is appended).
  static void Block(const std::string& text) {
    SetLine(text + "\n");
    ClearNcBlockCodes();
    InterpretNcBlock(g_lineBuffer);
  }

  static void ExpectEnd(double x, double y, double z) {
    EXPECT_NEAR(g_nc.moveEnd[0], x, 1e-9);
    EXPECT_NEAR(g_nc.moveEnd[1], y, 1e-9);
    EXPECT_NEAR(g_nc.moveEnd[2], z, 1e-9);
  }
};
