// The brush, the spatula and the hand tools along scripted cells, with the
// view's hooks recorded and the sounds on the headless backend.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/sounds.h"
#include "offset_fixture.h"
#include "tests/cutting/run_fixture.h"
#include "work/picked_points.h"
#include "work/redraw_region.h"
#include "work/screen_projection.h"
#include "work/strokes.h"
#include "work/view_hooks.h"

namespace {

// What the view hooks saw during a stroke. SetUp replaces it with a fresh record, so counts start
// at zero in each test; a test that wants a single call's redraws clears the vector before that
// call.
struct ViewRecord {
  std::vector<platform::Rect> redraws;  // the dirty rectangle at each redraw
  std::vector<int32_t> alarmStates;     // g_runAlarmState at each redraw
  int acquired = 0, released = 0, paintAll = 0, extents = 0, pointInfo = 0;
};
ViewRecord g_viewRecord;

// Hands out a null device context: the recording redraw hook ignores its context argument, so
// counting the call is enough here.
platform::DeviceContext* RecordAcquire(platform::WindowHandle) {
  ++g_viewRecord.acquired;
  return nullptr;
}

// Runs the strokes against recording hooks and its own point buffers and waves. The program's
// globals only borrow these members, so TearDown must clear the pointers before the fixture is
// destroyed.
class WorkStroke : public OffsetFixture {
 protected:
  // Sample counts that double as identities: each tool's wave gets a different length, so Sounds()
  // can tell from a played wave's size which tool made it.
  static constexpr uint32_t HAKE = 11, HERA1 = 12, HERA2 = 13, WELDING = 14, GRINDER2 = 15, PAPER = 16;

  void SetUp() override {
    OffsetFixture::SetUp();
    g_viewRecord = ViewRecord{};
    // The hooks in place are saved before they are overwritten, as TearDown puts them back for
    // tests that use other fixtures.
    savedViewHooks_ = g_workViewHooks;
    g_workViewHooks = {
        .acquireViewDc = RecordAcquire,
        .releaseViewDc = [](platform::WindowHandle) { ++g_viewRecord.released; },
        .redrawWorkRegion =
            [](platform::DeviceContext*, int32_t) {
              // The dirty rectangle and the alarm state are copied at the moment of the redraw.
              // Afterwards they may differ: the welding test sees alarm state 4 here and 0 once
              // the stroke has returned.
              g_viewRecord.redraws.push_back({g_dirtyMinX, g_dirtyMinY, g_dirtyMaxX, g_dirtyMaxY});
              g_viewRecord.alarmStates.push_back(g_runAlarmState);
            },
        .enablePaintAll = [] { ++g_viewRecord.paintAll; },
        .showWorkExtents = [] { ++g_viewRecord.extents; },
        .showPickedPointInfo = [] { ++g_viewRecord.pointInfo; },
    };
    // Both buffers hold PICKED_POINT_LIMIT entries, the full length of the list, so a test can set
    // the count just below the limit and still have the last slot written inside the buffer.
    points_ = std::make_unique<float[][3]>(PICKED_POINT_LIMIT);
    links_ = std::make_unique<uint8_t[]>(PICKED_POINT_LIMIT);
    g_pickedPoints = points_.get();
    g_pickedPointLinks = links_.get();
    ResetStrokeState();
    g_soundOn = 1;
    for (auto [block, wave, samples] : {std::tuple{&g_soundHake, &hake_, HAKE}, {&g_soundHera1, &hera1_, HERA1},
                                        {&g_soundHera2, &hera2_, HERA2}, {&g_soundWelding, &welding_, WELDING},
                                        {&g_soundGrinder2, &grinder2_, GRINDER2}, {&g_soundPaper, &paper_, PAPER}}) {
      *wave = run_test::MakeWave(samples);
      *block = wave;
    }
    g_mouseMode = 0;
    g_drawPathButtonDown = g_drawPath2ButtonDown = 0;
    g_displayStep = 1;
    // The pen numbers are indices into PEN_CODE_TABLE: the tests expect entry 3 on welded nodes
    // and entry 9 on ground ones. The paper test replaces its pen with one outside the table.
    g_weldingPen = 3;
    g_grinderPen = 9;
    g_paperPen = 5;
  }
  void TearDown() override {
    // The sound globals point at SoundBlock members of this fixture, so they are cleared before
    // those members go.
    for (SoundBlock** block : {&g_soundHake, &g_soundHera1, &g_soundHera2, &g_soundWelding, &g_soundGrinder2,
                               &g_soundPaper})
      *block = nullptr;
    g_soundOn = 0;
    g_pickedPoints = nullptr;
    g_pickedPointLinks = nullptr;
    ResetStrokeState();
    g_workViewHooks = savedViewHooks_;
    g_mouseMode = 0;
    g_drawPathButtonDown = g_drawPath2ButtonDown = 0;
    OffsetFixture::TearDown();
  }

  // A 24 x 16 work at pitch 0.5 of height f, every attribute `attribute`,
  // every node projected.
  template <typename F>
  static void MakeStrokeWork(F height, uint8_t attribute = 0) {
    // The strokes tests' expected points place node (0, 0) at (10, 20), so node (5, 7) lies at 10
    // + 5 x 0.5 = 12.5 and 20 + 7 x 0.5 = 23.5.
    MakeShapedWork(24, 16, height, 0.5);
    std::fill_n(g_workAttributes, g_workCellCount, attribute);
    for (int32_t iy = 0; iy < g_workNy; ++iy)
      for (int32_t ix = 0; ix < g_workNx; ++ix) {
        // The screen layer holds all X values first and all Y values after them, so node i has its
        // X at i and its Y at g_workCellCount + i. It is filled from the heights, which must
        // therefore be set first.
        const uint64_t i = static_cast<uint64_t>(iy) * g_workNx + ix;
        ProjectPointToScreen16(g_cellCoord[ix], g_cellCoord[iy], g_workHeights[i], &g_workScreenXY[i],
                               &g_workScreenXY[g_workCellCount + i]);
      }
  }

  // With the default arguments the cursor has not moved vertically. Screen Y grows downwards, so a
  // cursorY below previousY means an upward move, which is what the spatula needs in order to
  // scrape.
  static StrokeCell At(int32_t ix, int32_t iy, int32_t cursorY = 100, int32_t previousY = 100) {
    return {ix, iy, {50, cursorY}, {50, previousY}};
  }
  static uint8_t Attribute(int ix, int iy) { return g_workAttributes[iy * g_workNx + ix]; }
  static float Height(int ix, int iy) { return g_workHeights[iy * g_workNx + ix]; }

  // The nodes whose attribute has the penki mark, as (ix, iy).
  static std::vector<std::pair<int, int>> Painted() {
    // Nodes are collected row by row with ix running fastest, the same order as in Square(), so
    // the two lists can be compared directly without sorting.
    std::vector<std::pair<int, int>> cells;
    for (int iy = 0; iy < g_workNy; ++iy)
      for (int ix = 0; ix < g_workNx; ++ix)
        if (Attribute(ix, iy) & PENKI_MARK) cells.emplace_back(ix, iy);
    return cells;
  }
  // Both ends of each range are included: Square(4, 6, 6, 8) gives 3 x 3 = 9 nodes.
  static std::vector<std::pair<int, int>> Square(int x0, int x1, int y0, int y1) {
    std::vector<std::pair<int, int>> cells;
    for (int iy = y0; iy <= y1; ++iy)
      for (int ix = x0; ix <= x1; ++ix) cells.emplace_back(ix, iy);
    return cells;
  }

  // The waves played, by their sample counts, with their modes.
  static std::vector<std::pair<size_t, platform::SoundMode>> Sounds() {
    std::vector<std::pair<size_t, platform::SoundMode>> played;
    // A record's byte count less 44 is the sample count that SetUp passed to MakeWave. Records of
    // other kinds are left out.
    for (const auto& r : platform::headless::SoundRecords())
      if (r.kind == platform::headless::SoundRecord::Kind::Wave) played.emplace_back(r.bytes - 44, r.mode);
    return played;
  }

  WorkViewHooks savedViewHooks_;
  std::unique_ptr<float[][3]> points_;
  std::unique_ptr<uint8_t[]> links_;
  SoundBlock hake_, hera1_, hera2_, welding_, grinder2_, paper_;
};

using Sound = std::pair<size_t, platform::SoundMode>;
constexpr platform::SoundMode ONCE = platform::SoundMode::Async;
constexpr platform::SoundMode LOOPED = platform::SoundMode::AsyncLoop;

// Width 1.0 at pitch 0.5 spans two cells, one to each side of the centre, so node (5, 7) paints
// columns 4 to 6 and rows 6 to 8.
TEST_F(WorkStroke, BrushOfWidthOneAtHalfPitchPaintsThreeByThree) {
  MakeStrokeWork([](int, int) { return 2.0; });
  g_workState = 1;
  g_drawPathButtonDown = 1;
  PaintPenkiWithBrush(At(5, 7), 1.0f);
  EXPECT_EQ(Painted(), Square(4, 6, 6, 8));
  EXPECT_EQ(g_paintMarkState, 2);
  EXPECT_EQ(g_workState, 2u);
  ASSERT_EQ(g_pickedPointCount, 1);
  EXPECT_EQ(g_pickedPointLinks[0], 1);
  EXPECT_EQ(g_pickedPoints[0][0], 12.5f);
  EXPECT_EQ(g_pickedPoints[0][1], 23.5f);
  EXPECT_EQ(g_pickedPoints[0][2], 2.0f);
  EXPECT_EQ(g_lastPickPoint[0], 12.5);
  EXPECT_EQ(g_strokeLastIx, 5);
  EXPECT_EQ(g_strokeLastIy, 7);
  EXPECT_EQ(g_viewRecord.pointInfo, 1);
  EXPECT_EQ(g_viewRecord.redraws.size(), 1u);
  EXPECT_EQ(g_viewRecord.acquired, 1);
  EXPECT_EQ(g_viewRecord.released, 1);
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{HAKE, LOOPED}}));
}

TEST_F(WorkStroke, TenCellDragInOneCallPaintsTenFootprints) {
  MakeStrokeWork([](int, int) { return 0.0; });
  g_drawPathButtonDown = 1;
  PaintPenkiWithBrush(At(2, 5), 1.0f);
  // Only the redraws of the drag are to be counted. From column 2 to 12 the stroke takes the ten
  // steps 3 to 12, each with its own redraw, while the picked points grow by one per call.
  g_viewRecord.redraws.clear();
  PaintPenkiWithBrush(At(12, 5), 1.0f);
  EXPECT_EQ(g_viewRecord.redraws.size(), 10u);
  EXPECT_EQ(Painted(), Square(1, 13, 4, 6));
  for (const platform::Rect& r : g_viewRecord.redraws) EXPECT_LE(r.left, r.right);
  EXPECT_EQ(g_pickedPointCount, 2);
}

TEST_F(WorkStroke, SpatulaScrapesOnlyUpwards) {
  MakeStrokeWork([](int, int) { return 0.0; }, PENKI_MARK | 0x04);
  g_paintMarkState = 1;
  g_mouseMode = MOUSE_MODE_SPATULA;
  PaintPenkiWithBrush(At(8, 8), 1.0f);  // the press: a sound and the cell, nothing else
  EXPECT_EQ(g_strokeLastIx, 8);
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_EQ(Painted().size(), g_workCellCount);
  g_drawPath2ButtonDown = 1;
  PaintPenkiWithBrush(At(8, 9, 120, 110), 1.0f);  // the cursor moved down the screen
  EXPECT_EQ(Painted().size(), g_workCellCount);
  EXPECT_TRUE(g_viewRecord.redraws.empty());
  EXPECT_EQ(g_pickedPointCount, 1);
  // The downward move scraped nothing but still advanced the stroke to row 9. The steps are thus
  // rows 10 and 11, whose 3 x 3 footprints cover rows 9 to 12: 12 nodes lose the mark, and the
  // other attribute bit 0x04 stays.
  PaintPenkiWithBrush(At(8, 11, 100, 120), 1.0f);  // up: every step scrapes
  EXPECT_EQ(Painted().size(), g_workCellCount - 3 * 4);  // rows 9 .. 12
  EXPECT_EQ(Attribute(8, 10), 0x04);
  EXPECT_EQ(g_paintMarkState, 2);
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{HERA1, ONCE}, {HERA2, LOOPED}}));
}

TEST_F(WorkStroke, WeldingRaisesTheRoundFootprintAndTheTopToItsHighestCell) {
  // A bump at the centre: the last cell of the footprint is not the highest.
  MakeStrokeWork([](int ix, int iy) { return ix == 10 && iy == 8 ? 3.0 : 1.0; }, 0x31);
  g_workGridMax[2] = 3.0;
  ApplyHandToolStroke(At(10, 8), HAND_TOOL_WELDING, 0.5f, 2.0f);
  int raised = 0;
  for (int iy = 0; iy < g_workNy; ++iy)
    for (int ix = 0; ix < g_workNx; ++ix) {
      const int dx = ix - 10, dy = iy - 8;
      // Width 2.0 at pitch 0.5 is a radius of two cells. Rows of 1, 3, 5, 3 and 1 nodes satisfy
      // the test, 13 in all.
      const bool inCircle = dx * dx + dy * dy <= 4;
      if (!inCircle) {
        EXPECT_EQ(Attribute(ix, iy), 0x31);
        continue;
      }
      ++raised;
      EXPECT_EQ(Height(ix, iy), ix == 10 && iy == 8 ? 3.5f : 1.5f);
      EXPECT_EQ(Attribute(ix, iy), PEN_CODE_TABLE[3]);
      EXPECT_EQ(g_workLineNumbers[iy * g_workNx + ix], 0);
      int16_t sx, sy;
      // The node is projected again at its raised height, because the dirty rectangle must cover
      // where the surface is drawn after the edit.
      ProjectPointToScreen16(g_cellCoord[ix], g_cellCoord[iy], Height(ix, iy), &sx, &sy);
      const platform::Rect& r = g_viewRecord.redraws.at(0);
      EXPECT_TRUE(sx >= r.left && sx <= r.right && sy >= r.top && sy <= r.bottom) << ix << ", " << iy;
    }
  EXPECT_EQ(raised, 13);
  EXPECT_EQ(g_workGridMax[2], 3.5);
  EXPECT_EQ(g_viewRecord.extents, 1);
  EXPECT_EQ(g_viewRecord.paintAll, 1);
  EXPECT_EQ(g_viewRecord.alarmStates, (std::vector<int32_t>{4}));
  EXPECT_EQ(g_runAlarmState, 0);
  EXPECT_EQ(g_pickedPoints[0][2], 3.5f);  // dz + the step cell's height
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{WELDING, ONCE}}));
  // The same cell again does nothing.
  ApplyHandToolStroke(At(10, 8), HAND_TOOL_WELDING, 0.5f, 2.0f);
  // A second application would have given 4.0. Staying on the stroke's last cell must not pile up
  // material.
  EXPECT_EQ(Height(10, 8), 3.5f);
}

// Grinder depth 0.2, 3 x 3 footprint: the first cell sets the level; later
// cells within 0.2 above it are ground to it, those above stay, and a step
// whose cell lies at the level or above the band is skipped.
TEST_F(WorkStroke, GrinderGrindsToTheLevelOfItsFirstCell) {
  // The level is 5.0 - 0.2 = 4.8 and the band reaches up to 5.0. So 4.9 and 5.0 are ground to 4.8,
  // while 5.3 lies above the band and 4.7 below the level, and both keep their height and
  // attribute.
  MakeStrokeWork([](int ix, int iy) {
    if (ix == 3 && iy == 3) return 5.3;  // above the band
    if (ix == 2 && iy == 3) return 4.7;  // below the level
    if (ix == 3 && iy == 1) return 4.9;  // in the band
    if (ix == 5 && iy == 2) return 5.5;  // above the band: its step is skipped
    return 5.0;
  });
  ApplyHandToolStroke(At(2, 2), HAND_TOOL_GRINDER, -0.2f, 1.0f);
  EXPECT_EQ(g_grinderLevel, 4.8f);
  EXPECT_EQ(Height(1, 1), 4.8f);
  EXPECT_EQ(Height(3, 1), 4.8f);
  EXPECT_EQ(Height(2, 2), 4.8f);
  EXPECT_EQ(Height(3, 3), 5.3f);
  EXPECT_EQ(Height(2, 3), 4.7f);
  EXPECT_EQ(Attribute(2, 3), 0);
  EXPECT_EQ(Attribute(2, 2), PEN_CODE_TABLE[9]);
  EXPECT_EQ(platform::CurrentCursor(), g_cursor242);
  EXPECT_EQ(g_pickedPointCount, 1);

  g_viewRecord.redraws.clear();
  ApplyHandToolStroke(At(5, 2), HAND_TOOL_GRINDER, -0.2f, 1.0f);  // steps (3,2) skipped, (4,2), (5,2) skipped
  // Only step (4, 2) grinds: (3, 2) is already at 4.8 and (5, 2) stands at 5.5. Its footprint
  // reaches column 5, which lowers (5, 1), but not column 6, so (6, 2) keeps 5.0. The picked point
  // is likewise that of column 4.
  EXPECT_EQ(g_viewRecord.redraws.size(), 1u);
  EXPECT_EQ(Height(5, 1), 4.8f);
  EXPECT_EQ(Height(5, 2), 5.5f);
  EXPECT_EQ(Height(6, 2), 5.0f);
  EXPECT_EQ(g_pickedPointCount, 2);
  EXPECT_EQ(g_pickedPoints[1][2], 4.8f);  // the level
  EXPECT_EQ(g_pickedPoints[1][0], 10.0f + 4 * 0.5f);

  // Going back from column 5, the steps (4, 2) and (3, 2) both lie at 4.8 already, so the call
  // adds no point, and three strokes leave two sounds.
  ApplyHandToolStroke(At(3, 2), HAND_TOOL_GRINDER, -0.2f, 1.0f);  // every step at the level
  EXPECT_EQ(g_pickedPointCount, 2);
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{GRINDER2, LOOPED}, {GRINDER2, LOOPED}}));
}

TEST_F(WorkStroke, PaperSandsAndAPenOutsideTheTableWritesCodeZero) {
  MakeStrokeWork([](int, int) { return 2.0; }, 0x0E);
  g_paperPen = 20;
  ApplyHandToolStroke(At(6, 6), HAND_TOOL_PAPER, -0.25f, 1.0f);
  // The footprint covers rows 5 to 7, which drop from 2.0 to 1.75; row 8 is the first one outside.
  // Pen 20 replaces the old attribute 0x0E with 0 instead of leaving it.
  EXPECT_EQ(Height(6, 6), 1.75f);
  EXPECT_EQ(Height(6, 7), 1.75f);
  EXPECT_EQ(Height(6, 8), 2.0f);
  EXPECT_EQ(Attribute(6, 6), 0x00);
  EXPECT_EQ(g_viewRecord.extents, 0);  // lowering never moves the top
  ApplyHandToolStroke(At(8, 6), HAND_TOOL_PAPER, -0.25f, 0.5f);
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{PAPER, ONCE}, {PAPER, ONCE}}));  // one step each: paper never continues
}

TEST_F(WorkStroke, NothingWithoutWorkWidthOrDepth) {
  MakeStrokeWork([](int, int) { return 2.0; });
  // The snapshot is taken before four calls that each lack one thing: the brush width, the tool
  // depth, and then, for both tools, the work itself with g_workState 0.
  const Layers before = Current();
  g_drawPathButtonDown = 1;
  PaintPenkiWithBrush(At(5, 5), 0.0f);
  ApplyHandToolStroke(At(5, 5), HAND_TOOL_WELDING, 0.0f, 2.0f);
  g_workState = 0;
  PaintPenkiWithBrush(At(5, 5), 1.0f);
  ApplyHandToolStroke(At(5, 5), HAND_TOOL_WELDING, 0.5f, 2.0f);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_TRUE(g_viewRecord.redraws.empty());
}

TEST_F(WorkStroke, AFullListIsEmptiedAndTheEditStillDone) {
  MakeStrokeWork([](int, int) { return 0.0; });
  g_drawPathButtonDown = 1;
  // One slot is left, so the first call fills the list and the second finds it full.
  g_pickedPointCount = PICKED_POINT_LIMIT - 1;
  PaintPenkiWithBrush(At(3, 3), 1.0f);
  EXPECT_EQ(g_pickedPointCount, PICKED_POINT_LIMIT);
  EXPECT_EQ(g_viewRecord.pointInfo, 1);
  PaintPenkiWithBrush(At(9, 3), 1.0f);
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_EQ(g_strokeLastIx, -1);
  EXPECT_EQ(g_strokeLastIy, -1);
  EXPECT_EQ(g_viewRecord.pointInfo, 1);
  // The brush at column 9 alone reaches only columns 8 to 10. A mark at column 7 shows that the
  // steps from column 3 were still painted, although the call emptied the list and reset the last
  // cell to -1.
  EXPECT_EQ(Attribute(7, 3) & PENKI_MARK, PENKI_MARK);
}

TEST_F(WorkStroke, LeavingTheWorkLiftsThePen) {
  MakeStrokeWork([](int, int) { return 0.0; });
  g_drawPathButtonDown = 1;
  PaintPenkiWithBrush(At(2, 2), 1.0f);
  PaintPenkiWithBrush(At(-1, 0), 1.0f);
  // Leaving the work clears the link of the last point, which was 1 while the stroke could
  // continue, and adds no point of its own. The next call therefore starts afresh and paints
  // nothing between columns 2 and 12.
  EXPECT_EQ(g_pickedPointLinks[0], 0);
  PaintPenkiWithBrush(At(12, 2), 1.0f);  // a new stroke: only its own footprint
  EXPECT_EQ(Attribute(7, 2) & PENKI_MARK, 0);
  EXPECT_EQ(Attribute(12, 2) & PENKI_MARK, PENKI_MARK);
  EXPECT_EQ(g_pickedPointCount, 2);
}

}  // namespace
