// The scribing (KEGAKI) stamp: a tool of diameter 2.5 and scribe depth 0.5
// over a work whose backup (the other height buffer) is its surface before
// the run.
#include <cmath>

#include "config/settings.h"
#include "cut_fixture.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"

namespace {

class KegakiStampTest : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    keptBackup_ = g_keepBackupLayers;
    keptRapidFeed_ = g_rapidFeedrate;
    g_keepBackupLayers = 1;
    g_rapidFeedrate = 999999999.0;
    g_nc.feed = 500.0;
    g_stopCell = -1;
    MakeScribeWork(5.0f);
    UseScribe(1, 0.5f);
  }

  void TearDown() override {
    g_workHeightsA = g_workHeightsB = nullptr;
    g_keepBackupLayers = keptBackup_;
    g_rapidFeedrate = keptRapidFeed_;
    g_nc.feed = 0.0;
    g_fastMode = 0;
    CutTest::TearDown();
  }

  // An 11 x 11 work at pitch 1, every height z, its backup the same.
  void MakeScribeWork(float z) {
    MakeWork(11, 11, 1.0, z);
    backup_ = heights;
    g_workHeightsA = heights.data();
    g_workHeightsB = backup_.data();
  }

  // The scribing tool of that pen and depth.
  static void UseScribe(int32_t pen, float depth) {
    DefineTool(1, TOOL_KIND_KEGAKI, {2.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, depth});
    g_toolPen[1] = pen;
    SetCurrentTool(1, 0, g_workPitch);
  }

  // The nodes within the footprint (r² < 1.5625) around (5, 5).
  static bool Inside(int32_t ix, int32_t iy) { return (ix - 5) * (ix - 5) + (iy - 5) * (iy - 5) < 1.5625; }

  std::vector<float> backup_;
  uint32_t keptBackup_ = 1;
  double keptRapidFeed_ = 0.0;
};

// Scribing at (5, 5): the five nodes of the footprint go to 4.5 and take the
// pen and line, at any tool Z; the step reports a cut and its volume.
TEST_F(KegakiStampTest, ScribesTheFootprintAtAnyZ) {
  for (double z : {20.0, 5.0, -3.0}) {
    MakeScribeWork(5.0f);
    attributes[At(5, 5)] = 0x80 | 0x30 | PENKI_MARK;
    g_nc.ncExecLineNumber = 4;
    StampAt(5.0, 5.0, z, 1.0, 0.0, 0.0);
    for (int32_t iy = 0; iy < 11; ++iy)
      for (int32_t ix = 0; ix < 11; ++ix) {
        ASSERT_EQ(heights[At(ix, iy)], Inside(ix, iy) ? 4.5f : 5.0f) << z << " at " << ix << "," << iy;
        ASSERT_EQ(lines[At(ix, iy)], Inside(ix, iy) ? 4 : 0) << ix << "," << iy;
      }
    EXPECT_EQ(attributes[At(5, 5)], 0x80 | 0x30 | g_penCode) << z;
    EXPECT_EQ(attributes[At(4, 5)], g_penCode) << z;
    EXPECT_EQ(g_cutDone, 1u);
    EXPECT_DOUBLE_EQ(g_cutVolume, 5 * 0.5);
    EXPECT_EQ(g_workState, 2u);
  }
}

// Nodes already at or below the scribe level: a second pass marks them again
// but adds no volume; a node below the level stays as it is.
TEST_F(KegakiStampTest, SecondPassAndNodesBelowTheLevel) {
  StampAt(5.0, 5.0, 0.0);
  attributes[At(4, 5)] = 0;
  heights[At(6, 5)] = 4.0f;
  attributes[At(6, 5)] = 0x20;
  StampAt(5.0, 5.0, 0.0);
  EXPECT_EQ(g_cutVolume, 0.0);
  EXPECT_EQ(g_cutDone, 1u);
  EXPECT_EQ(heights[At(4, 5)], 4.5f);
  EXPECT_EQ(attributes[At(4, 5)], g_penCode);  // H = S: marked again
  EXPECT_EQ(heights[At(6, 5)], 4.0f);          // H < S: untouched
  EXPECT_EQ(attributes[At(6, 5)], 0x20);
}

// What a step attributes and writes, by pen, depth and run: pen 0 with depth
// 0 only paints; a FAST run makes the byte the pen code; a compensated
// sub-move stores the negated line; a minimised window skips the watched
// cell but writes the height.
TEST_F(KegakiStampTest, AttributesAndLinesByPenAndRun) {
  struct Case {
    int32_t pen;
    float depth;
    int32_t fast, subMove, minimised;
    uint8_t centre;  // the centre node's attribute after the step (from 0xB2)
    float height;
    int32_t line;
    uint32_t watched;
  };
  const uint8_t before = 0x80 | 0x30 | 0x02;
  const Case cases[] = {
      {3, 0.5f, 0, 0, 0, static_cast<uint8_t>(0xB0 | PEN_CODE_TABLE[3]), 4.5f, 9, 1},
      {0, 0.0f, 0, 0, 0, static_cast<uint8_t>(before | PENKI_MARK), 5.0f, 9, 1},
      {0, 0.5f, 0, 0, 0, 0xB0, 4.5f, 9, 1},
      {3, 0.0f, 1, 0, 0, PEN_CODE_TABLE[3], 5.0f, 9, 1},
      {3, 0.5f, 0, 1, 0, static_cast<uint8_t>(0xB0 | PEN_CODE_TABLE[3]), 4.5f, -9, 1},
      {3, 0.5f, 0, 0, 1, static_cast<uint8_t>(0xB0 | PEN_CODE_TABLE[3]), 4.5f, 9, 0},
  };
  for (const Case& c : cases) {
    MakeScribeWork(5.0f);
    UseScribe(c.pen, c.depth);
    attributes[At(5, 5)] = before;
    g_fastMode = c.fast;
    g_nc.cornerSubMove = c.subMove;
    g_minimized = c.minimised;
    g_nc.ncExecLineNumber = g_nc.ncLineNumber = 9;
    g_stopCell = static_cast<int64_t>(At(5, 5));
    g_watchedCellCut = 0;
    g_watchedCellLine = 0;
    StampAt(5.0, 5.0, 0.0);
    EXPECT_EQ(attributes[At(5, 5)], c.centre) << c.pen << " " << c.depth << " fast " << c.fast;
    EXPECT_EQ(heights[At(5, 5)], c.height) << c.pen << " " << c.depth;
    EXPECT_EQ(lines[At(5, 5)], c.line) << c.subMove;
    EXPECT_EQ(g_watchedCellCut, c.watched) << c.minimised;
    EXPECT_EQ(g_cutDone, 1u);
  }
  g_minimized = 0;
  g_nc.cornerSubMove = 0;
}

// The footprint at a corner: the corner node weighs a quarter of a cell,
// the border nodes half.
TEST_F(KegakiStampTest, BorderAndCornerVolume) {
  StampAt(0.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(g_cutVolume, 0.5 * (0.25 + 0.5 + 0.5));
  StampAt(10.0, 5.0, 0.0);
  EXPECT_DOUBLE_EQ(g_cutVolume, 0.5 * (0.5 + 0.5 + 0.5 + 1.0));
}

// A scribing step after a general stamp that cut and interfered: G00, a
// feed at RAPID FEEDRATE and a work without backup (DATA_LEVEL 3) change no
// node and report nothing cut and no interference; a scribing step reports
// its cut.
TEST_F(KegakiStampTest, StepsReportOnlyTheirOwnCut) {
  enum What { G00, RAPID_FEED, NO_BACKUP, SCRIBE };
  for (What what : {G00, RAPID_FEED, NO_BACKUP, SCRIBE}) {
    MakeScribeWork(5.0f);
    UseTool(TOOL_KIND_FLAT, {2.0f});
    StampAt(2.0, 2.0, 4.0, 0.0, 0.0, -1.0);
    ASSERT_EQ(g_cutDone, 1u);
    g_taperInterfered = g_arborInterfered = g_attachmentInterfered = g_overLengthInterfered = g_chipInterfered = 1;
    g_contactState = 1;
    UseScribe(1, 0.5f);
    const std::vector<float> cut = heights;
    g_nc.motionMode = what == G00 ? 0 : 1;
    g_rapidFeedrate = what == RAPID_FEED ? 500.0 : 999999999.0;
    g_keepBackupLayers = what == NO_BACKUP ? 0 : 1;
    StampAt(5.0, 5.0, 0.0);
    EXPECT_EQ(g_cutDone, what == SCRIBE ? 1u : 0u) << what;
    EXPECT_EQ(g_taperInterfered | g_arborInterfered | g_attachmentInterfered | g_overLengthInterfered |
                  g_chipInterfered,
              0u)
        << what;
    EXPECT_EQ(g_contactState, 0) << what;
    EXPECT_EQ(heights != cut, what == SCRIBE) << what;
    EXPECT_EQ(g_cutVolume, what == SCRIBE ? 2.5 : 0.0) << what;
  }
  g_nc.motionMode = 1;
}

}  // namespace
