// The picked path written as an NC program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "config/controller_settings.h"
#include "config/run_state.h"
#include "cutting/picked_path.h"

namespace {

class PickedPathNc : public testing::Test {
 protected:
  void SetUp() override {
    // The globals only borrow the fixture's arrays, so TearDown must set them to null before the
    // fixture goes.
    g_pickedPoints = points_;
    g_pickedPointLinks = links_;
    g_pickedPointCount = 0;
    g_ncUnit = 1000;
    g_eorChar = '%';
    g_toolPosition[0] = g_toolPosition[1] = 0.0;
    // The tool's start Z is written in G92 and is also the height of each retract: 50.0 gives
    // Z50000 in both places.
    g_toolPosition[2] = 50.0;
    std::snprintf(g_defaultOutputName, sizeof g_defaultOutputName, "%s", output_.c_str());
  }
  void TearDown() override {
    g_pickedPoints = nullptr;
    g_pickedPointLinks = nullptr;
    g_pickedPointCount = 0;
    g_defaultOutputName[0] = '\0';
    g_eorChar = ' ';
  }
  // Appends a point; `link` 1 when the stroke goes on to the next one.
  void Pick(float x, float y, float z, uint8_t link) {
    // The arrays hold eight points and nothing here checks the bound, so a test may pick eight at
    // most.
    const int32_t i = g_pickedPointCount++;
    points_[i][0] = x;
    points_[i][1] = y;
    points_[i][2] = z;
    links_[i] = link;
  }
  std::string Written() const { return ReadBytes(output_); }

  TempFolder folder_;
  // Built from folder_, so it must stay declared after it.
  std::string output_ = folder_.Join("path.nc");
  float points_[8][3] = {};
  uint8_t links_[8] = {};
};

TEST_F(PickedPathNc, OnePointGolden) {
  Pick(1.0f, 2.0f, -0.5f, 0);
  WritePickedPathAsNc();
  // The approach stops 5 mm above the point: -0.5 + 5 = 4.5 gives Z4500, then G01 feeds down to
  // Z-500.
  EXPECT_EQ(Written(), "%\nG92X0Y0Z50000\nG00X1000Y2000\nZ4500\nG01X1000Y2000Z-500\nG00Z50000\nX0Y0\n%\n");
}

TEST_F(PickedPathNc, TwoStrokesRetractAndApproachAgain) {
  // At 100 increments per mm, 30.5 becomes Z3050, and the second stroke's approach, -1.25 + 5 =
  // 3.75, becomes Z375.
  g_ncUnit = 100;
  g_toolPosition[2] = 30.5;
  Pick(1.0f, 1.0f, 0.0f, 1);
  Pick(2.0f, 1.0f, 0.0f, 0);  // the pen lifts here
  Pick(5.0f, -3.0f, -1.25f, 1);
  Pick(6.0f, -3.0f, -1.25f, 0);
  WritePickedPathAsNc();
  EXPECT_EQ(Written(),
            "%\nG92X0Y0Z3050\n"
            "G00X100Y100\nZ500\nG01X100Y100Z0\nX200Y100Z0\n"
            "G00Z3050\nX500Y-300\nZ375\nG01X500Y-300Z-125\nX600Y-300Z-125\n"
            "G00Z3050\nX0Y0\n%\n");
}

TEST_F(PickedPathNc, ValuesTruncateTowardZeroAndABlankEorWritesNoEorLine) {
  g_eorChar = ' ';
  // 10.0009 mm is 10000.9 increments, which is cut to Z10000 rather than rounded up.
  g_toolPosition[2] = 10.0009;
  Pick(-0.0005f, 0.0019f, -0.0015f, 0);
  WritePickedPathAsNc();
  // -0.0005 mm is 0 increments (not -1), 0.0019 is 1, the approach 5000 - 1.
  EXPECT_EQ(Written(), "G92X0Y0Z10000\nG00X0Y1\nZ4999\nG01X0Y1Z-1\nG00Z10000\nX0Y0\n");
}

TEST_F(PickedPathNc, NothingWithoutAPointOrAFileThatCannotBeMade) {
  // No point has been picked yet, so the count is 0 and no file may appear.
  WritePickedPathAsNc();
  EXPECT_FALSE(std::filesystem::exists(output_));

  // With a point there is something to write, so now only the missing folder stops it; that folder
  // must not be created either.
  Pick(1.0f, 2.0f, 3.0f, 0);
  const std::string unreachable = folder_.Join("missing/path.nc");
  std::snprintf(g_defaultOutputName, sizeof g_defaultOutputName, "%s", unreachable.c_str());
  WritePickedPathAsNc();
  EXPECT_FALSE(std::filesystem::exists(unreachable));
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("missing")));
}

}  // namespace
