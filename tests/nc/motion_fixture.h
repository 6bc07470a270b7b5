// Runs whole NC programs through NextNcMotion as the run loop does and
// collects the executed moves.
#pragma once

#include <string>
#include <vector>

#include "nc/next_motion.h"
#include "nc/transforms.h"
#include "tests/nc/nc_fixture.h"

// One executed move: program coordinates, and its end on the machine
// (machine position + work origin).
struct Move {
  int32_t line;
  int32_t motion;
  double end[3];
  double centre[3];
  double sweep;
  double startRadius;
  double feed;
  double machine[3];
};

class NcMotionFixture : public NcFixture {
 protected:
  // Runs the program under the controller table ctl and collects the
  // executed moves in program coordinates, following the caller protocol.
  std::vector<Move> Run(const std::string& ctl, const std::string& program) {
    ReadCtl("DECIMAL POINT = NORMAL\n" + ctl);
    ResetNcInterpreter();
    OpenProgram(program);
    if (HasFatalFailure()) return {};
    std::vector<Move> moves;
    for (int guard = 0; guard < 100000; ++guard) {
      NextNcMotion();
      if (g_nc.ncError > 0) break;
      if (g_nc.ncEndState >= 2) break;
      if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
      TransformEndPoint();
      const double* o = g_nc.workCoordinateOrigin;
      const double* m = g_nc.machinePos;
      moves.push_back({g_nc.ncExecLineNumber,
                       g_nc.motionMode,
                       {g_nc.moveEnd[0], g_nc.moveEnd[1], g_nc.moveEnd[2]},
                       {g_nc.arcCentre[0], g_nc.arcCentre[1], g_nc.arcCentre[2]},
                       g_nc.arcSweep,
                       g_nc.arcStartRadius,
                       g_nc.feed,
                       {m[0] + o[0], m[1] + o[1], m[2] + o[2]}});
    }
    return moves;
  }
};

// Compares motion and end point ({motion, x, y, z} per move) within 1e-4.
inline void ExpectMoves(const std::vector<Move>& got, const std::vector<std::vector<double>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].motion, static_cast<int32_t>(want[i][0]));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[i].end[k], want[i][k + 1], 1e-4);
  }
}
