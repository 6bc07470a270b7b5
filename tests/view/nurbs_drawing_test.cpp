// The path drawing of a NURBS move, recorded on the canvas: chords per span,
// empty spans, the point transform and the construction mark.
#include <string>
#include <vector>

#include "app/run_state.h"
#include "config/command_line_flags.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "tests/nc/nurbs_fixture.h"
#include "tests/view/overlay_pens.h"
#include "tests/view/view_fixture.h"
#include "view/overlays.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

using platform::CanvasCall;
using platform::Point;
using Points = std::vector<Point>;

class NcNurbsDrawing : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    CreateOverlayPens();
    g_nc = NcState{};
    g_nc.motionMode = 132;
    g_showConstructionPoints = 0;
    g_currentToolShift = 0.0f;
    g_movePitch = 1.0;
    g_runMode = 4;
    ASSERT_TRUE(MakeSyntheticWork(21, 21, 1.0, [](int32_t, int32_t) { return 10.0; }));
    FitSyntheticView(315.0f, 45.0f);
    g_paintStruct.dc = g_backBufferDc;
  }
  void TearDown() override {
    FreeNurbsBuffers();
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    g_paintStruct.dc = nullptr;
    g_nc = NcState{};
    ViewFixture::TearDown();
  }
  static std::vector<CanvasCall> RecordPath() {
    platform::StartRecording(g_backBufferDc, false);
    DrawPathSegment(g_cutPathPen, g_cutPathDotPen, g_cutPathDashDotPen);
    return platform::StopRecording(g_backBufferDc);
  }
  static Point Project(double x, double y, double z) {
    int16_t sx = 0, sy = 0;
    ProjectPointToScreen16(x - g_workOrigin[0], y - g_workOrigin[1], z, &sx, &sy);
    return {sx, sy};
  }
  // The calls form one chain of two-point polylines in the path pen.
  static void ExpectChain(const std::vector<CanvasCall>& calls) {
    for (size_t k = 0; k < calls.size(); ++k) {
      ASSERT_EQ(calls[k].points.size(), 2u) << k;
      EXPECT_EQ(calls[k].penColor, PATH) << k;
      if (k > 0) {
        EXPECT_EQ(calls[k].points[0], calls[k - 1].points[1]) << k;
      }
    }
  }
};

// Spans of 4.5 and of exactly 4.0 at move pitch 1: trunc(length) + 1 = 5
// chords each, the second span starting where the first ended.
TEST_F(NcNurbsDrawing, ChordsPerSpanByTheMovePitch) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{0, 0, 12}, {4.5, 0, 12}, {4.5, 4, 12}}, {}, {0, 0, 1, 2, 2}));
  const std::vector<CanvasCall> calls = RecordPath();
  ASSERT_EQ(calls.size(), 10u);
  ExpectChain(calls);
  EXPECT_EQ(calls[0].points[0], Project(0, 0, 12));
  EXPECT_EQ(calls[0].points[1], Project(0.9, 0, 12));
  EXPECT_EQ(calls[4].points[1], Project(4.5, 0, 12));
  EXPECT_EQ(calls[5].points[1], Project(4.5, 0.8, 12));
  EXPECT_EQ(calls[9].points[1], Project(4.5, 4, 12));
}

// The empty span between the repeated knots is not drawn (its points would
// be 0 / 0): the chain goes on from the end of the first span.
TEST_F(NcNurbsDrawing, EmptySpansAreSkipped) {
  ASSERT_NO_FATAL_FAILURE(
      SetCurve(2, {{0, 0, 12}, {2.5, 0, 12}, {2.5, 5, 12}, {2.5, 7.5, 12}}, {}, {0, 0, 1, 1, 2, 2}));
  const std::vector<CanvasCall> calls = RecordPath();
  ASSERT_EQ(calls.size(), 6u);  // 3 + 3 chords
  ExpectChain(calls);
  EXPECT_EQ(calls[2].points[1], Project(2.5, 0, 12));
  EXPECT_EQ(calls[3].points[1], Project(2.5, 5 + 2.5 / 3.0, 12));
  EXPECT_EQ(calls[5].points[1], Project(2.5, 7.5, 12));
}

// Each point: mirrored (G51.1 X0), the length offset added and the tool
// shift taken off on the tool axis (not in run mode 5), in the machine
// through the work coordinate origin.
TEST_F(NcNurbsDrawing, PointsThroughTransformOffsetShiftAndOrigin) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{-2, 3, 12}, {-8, 6, 12}}, {}, {0, 0, 1, 1}));
  g_movePitch = 100.0;
  g_nc.mirrorOn = 1;
  g_nc.mirrorAxis[0] = 1;
  g_nc.lengthOffsetMode = 1;
  g_nc.lengthOffset = 3.0;
  g_nc.workCoordinateOrigin[0] = 5.0;
  g_currentToolShift = 2.0f;
  EXPECT_EQ(RecordPath().at(0).points, (Points{Project(7, 3, 13), Project(13, 6, 13)}));
  g_runMode = 5;
  EXPECT_EQ(RecordPath().at(0).points, (Points{Project(7, 3, 15), Project(13, 6, 15)}));
}

TEST_F(NcNurbsDrawing, ConstructionMarkAtTheFirstPoint) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{2, 3, 12}, {8, 6, 12}}, {}, {0, 0, 1, 1}));
  g_movePitch = 100.0;
  g_showConstructionPoints = 1;
  const std::vector<CanvasCall> calls = RecordPath();
  ASSERT_EQ(calls.size(), 2u);
  const Point s = Project(2, 3, 12);
  EXPECT_EQ(calls[0].penColor, CONSTRUCTION);
  EXPECT_EQ(calls[0].points, (Points{{s.x - 1, s.y - 1}, {s.x - 1, s.y + 1}, {s.x + 1, s.y + 1},
                                     {s.x + 1, s.y - 1}, {s.x - 1, s.y - 1}, {s.x + 1, s.y + 1}}));
  EXPECT_EQ(calls[1].penColor, PATH) << "the path pen selected back";
  EXPECT_EQ(calls[1].points, (Points{s, Project(8, 6, 12)}));
}

TEST_F(NcNurbsDrawing, NothingWithoutDisplayOrCurve) {
  ASSERT_NO_FATAL_FAILURE(SetCurve(2, {{2, 3, 12}, {8, 6, 12}}, {}, {0, 0, 1, 1}));
  g_noDisplay = 1;
  EXPECT_TRUE(RecordPath().empty());
  g_noDisplay = 0;
  g_nurbsControlPointCount = g_nurbsKnotCount = 0;  // a refused group
  EXPECT_TRUE(RecordPath().empty());
  FreeNurbsBuffers();
  EXPECT_TRUE(RecordPath().empty());
}

}  // namespace
