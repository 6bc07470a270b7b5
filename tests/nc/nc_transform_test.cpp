// The end-point transform: snapping, length offset, rotation and mirror.
#include <gtest/gtest.h>

#include "config/controller_settings.h"
#include "nc/transforms.h"
#include "tests/nc/block_fixture.h"

namespace {

class NcTransform : public BlockFixture {
 public:
  static void Move(const std::string& text) {
    Block(text);
    TransformEndPoint();
  }

  static void ExpectMachine(double x, double y, double z) {
    EXPECT_NEAR(g_nc.machinePos[0], x, 1e-9);
    EXPECT_NEAR(g_nc.machinePos[1], y, 1e-9);
    EXPECT_NEAR(g_nc.machinePos[2], z, 1e-9);
  }
};

TEST_F(NcTransform, TinyValuesSnapToZeroInTheEndToo) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_nc.machinePos[0] = 4.0;
  g_nc.moveEnd[0] = 1e-7;
  g_nc.moveEnd[1] = -5e-7;
  g_nc.moveEnd[2] = 10.0;
  TransformEndPoint();
  EXPECT_EQ(g_nc.moveEnd[0], 0.0);
  EXPECT_EQ(g_nc.moveEnd[1], 0.0);
  ExpectMachine(0.0, 0.0, 10.0);
  EXPECT_EQ(g_nc.prevMachinePos[0], 4.0);
}

TEST_F(NcTransform, LengthOffsetOnTheToolAxis) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_hOffsetMemory[1] = 100.0f;
  Move("G43 H1 G01 Z-5 F100");
  ExpectMachine(0.0, 0.0, 95.0);
  EXPECT_DOUBLE_EQ(g_nc.moveEnd[2], -5.0);
}

TEST_F(NcTransform, RotationAboutTheCentre) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Move("G68 X10 Y0 R90.");
  Move("G01 X20 Y0 F100");
  ExpectMachine(10.0, 10.0, 0.0);
  // An arc: the centre about the rotation centre, the start direction alone.
  Block("G03 X10 Y10 I-5 J5");  // centre (15, 5)
  double dx = g_nc.arcStartDirection[0], dy = g_nc.arcStartDirection[1];
  TransformEndPoint();
  EXPECT_NEAR(g_nc.arcCentre[0], 5.0, 1e-9);
  EXPECT_NEAR(g_nc.arcCentre[1], 5.0, 1e-9);
  EXPECT_NEAR(g_nc.arcStartDirection[0], -dy, 1e-9);
  EXPECT_NEAR(g_nc.arcStartDirection[1], dx, 1e-9);
  ExpectMachine(0.0, 0.0, 0.0);
}

// The axis words of a G68 block place the centre: the machine does not
// move until the next block, which runs from where the tool is to its
// rotated end. A G69 block keeps the plane position as well.
TEST_F(NcTransform, RotationBlocksLeaveTheMachineWhereItIs) {
  Start();
  Move("G01 X10 Y0 F100");
  Move("G68 X0 Y0 R90.");
  ExpectMachine(10.0, 0.0, 0.0);
  Move("G01 X10 Y10");
  EXPECT_NEAR(g_nc.prevMachinePos[0], 10.0, 1e-9);
  ExpectMachine(-10.0, 10.0, 0.0);
  Move("G68 X10 Y10 R90.");  // a new centre: still no move
  ExpectMachine(-10.0, 10.0, 0.0);
  Move("G69");
  ExpectMachine(-10.0, 10.0, 0.0);
}

TEST_F(NcTransform, ScaledRotationCentre) {
  ASSERT_NO_FATAL_FAILURE(Start("UNIT(SCALE) = 1/1000\n"));
  Block("G51 X0 Y0 P2000");
  Move("G68 X5 Y0 R90.");  // the centre (5, 0) is (10, 0) once scaled
  Move("G01 X10 Y0 F100");  // the end (20, 0)
  ExpectMachine(10.0, 10.0, 0.0);
}

TEST_F(NcTransform, MirrorOfOneAxisReversesTheArcOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_rotationAngle = 30.0;
  Block("G51.1 X0");
  Block("G41 G01 X10 Y0 F100");
  Move("G02 X0 Y-10 I-10 J0");
  EXPECT_EQ(g_nc.motionMode, 3);
  ExpectMachine(0.0, -10.0, 0.0);
  EXPECT_NEAR(g_nc.arcCentre[0], 0.0, 1e-9);
  EXPECT_NEAR(g_nc.arcOffsetIJK[0], 10.0, 1e-9);
  EXPECT_DOUBLE_EQ(g_rotationAngle, -30.0);
  EXPECT_EQ(g_nc.radiusCompSide, -1);
  TransformEndPoint();  // the same move again: no second swap
  EXPECT_EQ(g_nc.motionMode, 3);
  EXPECT_DOUBLE_EQ(g_rotationAngle, -30.0);
  EXPECT_EQ(g_nc.radiusCompSide, -1);
  // The next arc block turns them over again; G02/G03 exchange modally.
  Move("X10 Y0 I10 J0");
  EXPECT_EQ(g_nc.motionMode, 3);
  Move("G02 X0 Y-10 I-10 J0");
  EXPECT_EQ(g_nc.motionMode, 3);
  EXPECT_DOUBLE_EQ(g_rotationAngle, 30.0);
  EXPECT_EQ(g_nc.radiusCompSide, 1);
}

TEST_F(NcTransform, MirrorOfBothPlaneAxesKeepsTheArcDirection) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Block("G51.1 X0 Y0");
  Block("G01 X10 Y0 F100");
  Move("G02 X0 Y-10 I-10 J0");
  EXPECT_EQ(g_nc.motionMode, 2);
  ExpectMachine(0.0, 10.0, 0.0);
  EXPECT_NEAR(g_nc.arcCentre[0], 0.0, 1e-9);
  EXPECT_NEAR(g_nc.arcCentre[1], 0.0, 1e-9);
}

TEST_F(NcTransform, G69KeepsThePlaneAndMovesTheThirdAxis) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_hOffsetMemory[1] = 7.0f;
  Move("G43 H1");
  Move("G68 X0 Y0 R90.");
  Move("G01 X10 Y0 Z5 F100");
  ExpectMachine(0.0, 10.0, 12.0);
  Move("G69 G00 Z100");
  ExpectMachine(0.0, 10.0, 107.0);
  EXPECT_EQ(g_nc.rotationState, 0);
  ExpectEnd(0.0, 10.0, 100.0);
  Move("G01 X1");
  ExpectMachine(1.0, 10.0, 107.0);
}

TEST_F(NcTransform, TransformPointRotatesAndMirrorsOnly) {
  ASSERT_NO_FATAL_FAILURE(Start());
  g_hOffsetMemory[1] = 7.0f;
  Move("G43 H1");
  Block("G68 X0 Y0 R90.");
  Block("G51.1 Y3");
  double point[3] = {1.0, 0.0, 2e-7};
  TransformPoint(point);
  EXPECT_NEAR(point[0], 0.0, 1e-12);
  EXPECT_NEAR(point[1], 5.0, 1e-12);
  EXPECT_EQ(point[2], 2e-7);
}

}  // namespace
