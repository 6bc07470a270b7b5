// The flip of the work, with and without the backup pair.
#include <gtest/gtest.h>

#include "tests/work/work_fixture.h"
#include "work/edit_layers.h"
#include "work/work_flip.h"

namespace {

class WorkFlip : public WorkFixture {
 protected:
  void TearDown() override {
    g_reverseKeepPenki = g_reverseKeepPenColor = g_reverseKeepCutDirection = 0;
    WorkFixture::TearDown();
  }

  // A 3 x 2 work, base -5: node (0, 0) the only one at the top 4.
  static void MakeFlipWork(uint32_t keepBackup) {
    g_keepBackupLayers = keepBackup;
    g_keepLineNumberLayer = keepBackup;  // DATA_LEVEL 1 or 4
    MakeShapedWork(3, 2, [](int ix, int iy) { return ix == 0 && iy == 0 ? 4.0 : ix + iy; });
  }
};

TEST_F(WorkFlip, XSendsTheFirstNodeToTheLastColumnAndTheTopToTenAboveTheBase) {
  for (const uint32_t keepBackup : {1u, 0u}) {
    SCOPED_TRACE(keepBackup ? "DATA_LEVEL 1" : "DATA_LEVEL 4");
    MakeFlipWork(keepBackup);
    ASSERT_EQ(FlipWork(1), 1);
    EXPECT_EQ(g_workHeights[2], -5.0f + 10.0f);         // (0, 0) now at (2, 0)
    EXPECT_EQ(g_workHeights[0], 9.0f - 2.0f);           // (2, 0) now at (0, 0)
    EXPECT_EQ(g_workHeights[3 + 1], 9.0f - 2.0f);       // (1, 1) stays in its column
    EXPECT_EQ(g_workGridMax[2], 9.0 - 1.0);             // the lowest node, turned over, is the new top
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_workAttributes[i], 0) << i;
    if (keepBackup) {
      EXPECT_EQ(g_workLineNumbers[1], 0);
      EXPECT_EQ(OtherHeights()[2], g_workHeights[2]);  // the backup holds the flip too
    }
    FreeWorkGrid();
  }
}

TEST_F(WorkFlip, YMirrorsTheRows) {
  MakeFlipWork(1);
  ASSERT_EQ(FlipWork(2), 1);
  EXPECT_EQ(g_workHeights[3], 5.0f);  // (0, 0) now at (0, 1)
  EXPECT_EQ(FlipWork(3), 0);
  EXPECT_EQ(g_workHeights[3], 5.0f);
}

TEST_F(WorkFlip, KeepOptionsChooseTheBitsThatSurvive) {
  struct Case {
    int32_t penki, pen, direction;
    uint8_t expected;
  };
  const uint8_t mark = 0x80 | 0x20 | 0x4A | 0x01;  // bit 7, down-cut, pen 13, penki
  for (const Case c : {Case{0, 0, 0, 0x00}, Case{1, 0, 0, 0x01}, Case{0, 1, 0, 0x4A}, Case{0, 0, 1, 0xA0},
                       Case{1, 1, 1, mark}}) {
    for (const uint32_t keepBackup : {1u, 0u}) {
      MakeFlipWork(keepBackup);
      std::fill_n(g_workAttributes, 6, mark);
      g_reverseKeepPenki = c.penki;
      g_reverseKeepPenColor = c.pen;
      g_reverseKeepCutDirection = c.direction;
      ASSERT_EQ(FlipWork(1), 1);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(g_workAttributes[i], c.expected) << i;
      FreeWorkGrid();
    }
  }
}

}  // namespace
