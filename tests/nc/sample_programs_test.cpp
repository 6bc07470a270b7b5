// The bundled sample programs run under the bundled controller table without
// an NC error to their end code, and every cutting move keeps the tool inside
// the bundled block (X 0..100, Y 0..80, Z -30..0) by at least its radius.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "nc/next_motion.h"
#include "nc/transforms.h"
#include "tests/nc/nc_fixture.h"

namespace {

using SamplePrograms = NcFixture;

std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Extent {
  double min[3] = {1e9, 1e9, 1e9};
  double max[3] = {-1e9, -1e9, -1e9};
  int cuts = 0;
  void Add(const double* p, double reach) {
    for (int a = 0; a < 3; ++a) {
      min[a] = std::min(min[a], p[a] - (a < 2 ? reach : 0.0));
      max[a] = std::max(max[a], p[a] + (a < 2 ? reach : 0.0));
    }
  }
};

// Runs the open program as the run loop does; the extent of the cutting moves.
Extent RunProgram() {
  Extent extent;
  for (int guard = 0; guard < 100000; ++guard) {
    NextNcMotion();
    if (g_nc.ncError > 0 || g_nc.ncEndState >= 2) break;
    if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
    TransformEndPoint();
    if (g_nc.motionMode < 1 || g_nc.motionMode > 3) continue;
    ++extent.cuts;
    extent.Add(g_nc.machinePos, 0.0);
    // An arc reaches its radius around the centre (the samples' arcs are full or quarter circles).
    if (g_nc.motionMode != 1) extent.Add(g_nc.arcCentre, g_nc.arcStartRadius);
  }
  return extent;
}

TEST_F(SamplePrograms, RunToTheirEndInsideTheBlock) {
  struct Sample {
    const char* name;
    double toolRadius;
    double deepest;
  };
  ASSERT_NO_FATAL_FAILURE(ReadCtl(DataFile("hanuc.ctl")));
  for (const Sample& s : {Sample{"samples/pocket.nc", 6.0, -5.0}, Sample{"samples/contour.nc", 4.0, -4.0}}) {
    SCOPED_TRACE(s.name);
    g_nc = NcState{};
    ResetNcInterpreter();
    ASSERT_NO_FATAL_FAILURE(OpenProgram(DataFile(s.name)));
    const Extent e = RunProgram();
    EXPECT_EQ(g_nc.ncError, 0);
    EXPECT_EQ(g_nc.ncEndState, 2);
    EXPECT_GT(e.cuts, 10);
    EXPECT_GE(e.min[0] - s.toolRadius, 0.0);
    EXPECT_GE(e.min[1] - s.toolRadius, 0.0);
    EXPECT_LE(e.max[0] + s.toolRadius, 100.0);
    EXPECT_LE(e.max[1] + s.toolRadius, 80.0);
    EXPECT_EQ(e.min[2], s.deepest);
    EXPECT_LE(e.max[2], 0.0);
    CloseNcFile();
  }
}

}  // namespace
