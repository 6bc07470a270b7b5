// Tool length and radius offset words, scaling, mirror and rotation as the
// block interpreter records them.
#include <gtest/gtest.h>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/tool_records.h"
#include "cutting/tool_assembly.h"
#include "nc/transforms.h"
#include "tests/nc/block_fixture.h"

namespace {

// The scale, tool and offset memories these tests write are globals. The two that describe the
// tool in use are cleared in TearDown, so the Heidenhain radius test leaves no tool behind for the
// next one.
class NcOffset : public BlockFixture {
 public:
  void TearDown() override {
    g_activeToolNo = 0;
    g_currentTool.dims[0] = 0.0f;
    BlockFixture::TearDown();
  }
};

TEST_F(NcOffset, LengthOffsetOfG43G44AndH) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_hOffsetMemory[5] = 100.0f;
  g_hWearMemory[5] = -0.5f;
  // The offset is the sum of offset and wear memory, 100 + (-0.5) = 99.5. G43 adds it and G44
  // below takes the same sum with the sign turned.
  Block("G43 H5");
  EXPECT_EQ(g_nc.lengthOffsetMode, 1);
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 99.5);
  EXPECT_DOUBLE_EQ(g_nc.keptLengthOffset, 99.5);
  Block("G44 H5");
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, -99.5);
  Block("H0");
  EXPECT_EQ(g_nc.lengthOffsetMode, 0);
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 0.0);
  Block("H5");  // outside G43/G44
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 0.0);
  // The H5 read outside G43/G44 gave no offset but was remembered, so G43 without an H word picks
  // up entry 5 again.
  Block("G43");  // the H number current when G43 is read
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 99.5);
}

TEST_F(NcOffset, HAndDNumbersOutOfRangeCountAsZero) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Entry 0 is zeroed because a rejected number falls back to 0, and the offset read from there
  // has to be 0 too.
  g_hOffsetMemory[0] = g_dOffsetMemory[0] = 0.0f;
  const char* blocks[] = {"G43 H1000", "G43 H-5", "G41 D1000", "G41 D-3"};
  for (const char* block : blocks) {
    Block(block);
    EXPECT_EQ(g_nc.hNumber, 0) << block;
    // Both numbers are checked after every block, so a bad H word cannot disturb D or the other
    // way round.
    EXPECT_EQ(g_nc.dNumber, 0) << block;
    EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 0.0) << block;
    EXPECT_DOUBLE_EQ(g_nc.radiusOffset, 0.0) << block;
  }
}

TEST_F(NcOffset, G49KeepLeavesTheCancelPendingUntilTheNextAxisWord) {
  ASSERT_NO_FATAL_FAILURE(Start("G49MODE = KEEP\n"));
  g_hOffsetMemory[1] = 50.0f;
  Block("G43 H1");
  // Under KEEP the G49 only moves the state to 1 and the kept offset stays at 50. The Z word then
  // moves it to 2. With the default setting further down, G49 clears the offset at once and the
  // state stays 0.
  Block("G49");
  EXPECT_EQ(g_nc.lengthCancelState, 1);
  EXPECT_DOUBLE_EQ(g_nc.keptLengthOffset, 50.0);
  Block("G00 Z50");
  EXPECT_EQ(g_nc.lengthCancelState, 2);
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G43 H1");
  Block("G49");
  EXPECT_EQ(g_nc.lengthCancelState, 0);
  EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 0.0);
}

TEST_F(NcOffset, OspAndHeidenhainG53AndG56) {
  for (const char* product : {"OSP", "HEIDENHAIN"}) {
    ASSERT_NO_FATAL_FAILURE(Start(std::string("PRODUCT = ") + product + "\n"));
    g_hOffsetMemory[2] = 30.0f;
    // H stands before G56 in the block, and G56 still uses it. These products cancel with G53, not
    // G49.
    Block("H2 G56");
    EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 30.0) << product;
    Block("G43 G44 G49");  // no effect here
    EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 30.0) << product;
    Block("G53");
    EXPECT_EQ(g_nc.lengthOffsetMode, 0) << product;
    EXPECT_DOUBLE_EQ(g_nc.lengthOffset, 0.0) << product;
  }
}

TEST_F(NcOffset, RadiusOffsetSideFollowsThePlane) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_dOffsetMemory[3] = 5.0f;
  Block("G41 D3");
  EXPECT_DOUBLE_EQ(g_nc.radiusOffset, 5.0);
  EXPECT_EQ(g_nc.radiusCompState, 1);
  Block("G42 D3");
  EXPECT_DOUBLE_EQ(g_nc.radiusOffset, -5.0);
  // G40 clears the side at once, but the state goes to 2 and not straight back to 0.
  Block("G40");
  EXPECT_EQ(g_nc.radiusCompSide, 0);
  EXPECT_EQ(g_nc.radiusCompState, 2);
  ASSERT_NO_FATAL_FAILURE(Start());
  g_dOffsetMemory[3] = 5.0f;
  g_planeCodeXY = -17;  // the axis mapping reverses the XY plane
  g_nc.planeCode = 17;
  // Turns the 17 set above into -17 through the mapping. On a reversed plane left and right change
  // places, so G41 gives -5 where it gave +5 before.
  SelectPlaneAxes();
  ASSERT_LT(g_nc.planeCode, 0);
  Block("G41 D3");
  EXPECT_DOUBLE_EQ(g_nc.radiusOffset, -5.0);
  g_planeCodeXY = 17;
}

TEST_F(NcOffset, HeidenhainRadiusOfTheToolInUse) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = HEIDENHAIN\n"));
  g_activeToolNo = 4;
  g_currentTool.dims[0] = 10.0f;
  // No D word is given. With entry 4 of the offset memory not yet set, the radius is half of
  // dims[0]: 10 / 2 = 5.
  Block("G41");
  EXPECT_DOUBLE_EQ(g_nc.radiusOffset, 5.0);
  g_dOffsetMemory[4] = 2.0f;
  g_dWearMemory[4] = 0.25f;
  // Once entry 4, the number of the active tool, holds values, they replace the tool's own size: 2
  // + 0.25 = 2.25, negative for G42.
  Block("G42");
  EXPECT_DOUBLE_EQ(g_nc.radiusOffset, -2.25);
}

TEST_F(NcOffset, FanucScalingByPAndAxisFactors) {
  ASSERT_NO_FATAL_FAILURE(Start("UNIT(SCALE) = 1/1000\n"));
  // P counts in units of 1/1000, so P2000 is factor 2: X10 becomes 20, Y-3 becomes -6 and the I5
  // of the arc becomes 10.
  Block("G51 X0 Y0 P2000");
  Block("G01 X10 Y-3");
  ExpectEnd(20.0, -6.0, 0.0);
  Block("G02 X30 I5 J0");
  EXPECT_DOUBLE_EQ(g_nc.arcOffsetIJK[0], 10.0);
  Block("G50");
  // Y stays at -6 because the block has no Y word; switching scaling off does not recompute an end
  // already reached.
  Block("G01 X10");
  ExpectEnd(10.0, -6.0, 0.0);
  // Without P the per-axis SCALE factors, about the current end.
  ASSERT_NO_FATAL_FAILURE(Start("SCALE(X) = 3.\n"));
  Block("G00 X1");
  // The centre is the current end X1, so X2 goes to 1 + (2 - 1) * 3 = 4.
  Block("G51");
  Block("G01 X2");
  ExpectEnd(4.0, 0.0, 0.0);
  Block("G92 X2");  // G92 values are never scaled
  ExpectEnd(2.0, 0.0, 0.0);
}

TEST_F(NcOffset, OspScalingStartsWithFactorOne) {
  ASSERT_NO_FATAL_FAILURE(Start("PRODUCT = OSP\n"));
  // A leftover factor shows that G51 without P sets 1 and does not reuse the old value.
  g_nc.scaleFactor = 5.0;
  Block("G51 X0 Y0");
  EXPECT_DOUBLE_EQ(g_nc.scaleFactor, 1.0);
  EXPECT_EQ(g_nc.scaleCommon, 1);
  Block("G01 X10");
  ExpectEnd(10.0, 0.0, 0.0);
  Block("G51 X0 Y0 P1.5");
  Block("G01 X10");
  ExpectEnd(15.0, 0.0, 0.0);
}

TEST_F(NcOffset, MirrorOnAndOffPerAxis) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G51.1 X10");
  // Mirrored about X10, X0 lands at 2 * 10 - 0 = 20. The mirror shows in machinePos only after
  // TransformEndPoint.
  Block("G01 X0");
  TransformEndPoint();
  EXPECT_DOUBLE_EQ(g_nc.machinePos[0], 20.0);
  Block("G51.1 X10 Y0");
  // Only the X mirror ends here. mirrorOn stays set until the last mirrored axis is switched off.
  Block("G50.1 X10");
  EXPECT_EQ(g_nc.mirrorOn, 1);
  EXPECT_EQ(g_nc.mirrorAxis[0], 0);
  EXPECT_EQ(g_nc.mirrorAxis[1], 1);
  Block("G50.1 Y0");
  EXPECT_EQ(g_nc.mirrorOn, 0);
}

TEST_F(NcOffset, RotationAngleAndItsReuse) {
  ASSERT_NO_FATAL_FAILURE(Start("UNIT(DEG) = 1/1000\n"));
  Block("G00 X3 Y4");
  // R90000 in units of 1/1000 is 90 degrees. Without X and Y the centre is the current end.
  Block("G68 R90000");
  EXPECT_EQ(g_nc.rotationState, 2);
  EXPECT_DOUBLE_EQ(g_nc.rotationCentre[0], 3.0);  // the current end
  EXPECT_DOUBLE_EQ(g_nc.rotationCentre[1], 4.0);
  Block("G68 X0 Y0 R90000");
  EXPECT_DOUBLE_EQ(g_rotationAngle, 90.0);
  EXPECT_NEAR(g_nc.rotationSin, 1.0, 1e-12);
  EXPECT_NEAR(g_nc.rotationCos, 0.0, 1e-12);
  ExpectEnd(3.0, 4.0, 0.0);  // the centre words do not move
  // G69 only marks the end of the rotation with state 3; the next TransformEndPoint brings the
  // state to 0.
  Block("G69");
  EXPECT_EQ(g_nc.rotationState, 3);
  TransformEndPoint();
  EXPECT_EQ(g_nc.rotationState, 0);
  Block("G68");  // the angle stays from the last G68
  EXPECT_EQ(g_nc.rotationState, 2);
  EXPECT_NEAR(g_nc.rotationSin, 1.0, 1e-12);
  // An angle of 0 switches the rotation off, where a G68 without R would switch it on with the old
  // angle.
  Block("G68 R0");
  EXPECT_EQ(g_nc.rotationState, 0);
}

}  // namespace
