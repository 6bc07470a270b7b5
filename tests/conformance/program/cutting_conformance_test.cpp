// Programs written elsewhere, machined by the program itself: build/bin/vornak
// runs a LinuxCNC sample unattended (stepped and FAST) on a block at a pitch
// of 0.1 mm, and every node of the machined work is compared with the tool
// swept along the moves that LinuxCNC's rs274 gave for the program (see
// swept_reference.h), which move as this controller moves them.
//
// A node is off when its height differs from the reference by more than
// 0.01 mm. Where the tool's side is near vertical, a thousandth of a
// millimetre sideways changes a height by more than that: a node off whose
// height lies between the references of a tool 1 um wider and 1 um narrower
// is a rim node, counted apart (the nodes exactly the tool's radius away
// from a move, where the rule r < R decides, are among them). Each case
// prints the removed volume of both and the counts; no node may be off, and
// the volumes agree to 0.5 %.
//
// The run starts above the block, and the reference with it (rs274 starts
// at the origin); fixtures/cutting.ini lets a rapid that touches the work
// cut on, as the rapids of 3dtest run through the block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/conformance/conformance_moves.h"
#include "tests/conformance/program/swept_reference.h"
#include "tests/work/work_fixture.h"
#include "work/work_load.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = VORNAK_PROGRAM;
const std::string kFixtures = std::string(VORNAK_SOURCE_DIR) + "/tests/conformance/fixtures/";
constexpr double kPitch = 0.1;
constexpr double kOff = 0.01;
constexpr double kRim = 0.001;
constexpr double kStart[3] = {0.0, 0.0, 100.0};  // where the run starts, above the block

struct Block {
  double x0, y0, z0, x1, y1, z1;
};

struct CuttingCase {
  const char* program;
  int tool;  // in cutting.ttl
  SweptTool shape;
  Block block;
};

// cds runs under G43 H1 (12.9794 mm), so its block's top, 2 in above the
// program's zero, lies that much higher on the machine.
const CuttingCase kCases[] = {
    {"cds", 1, {false, 3.175}, {-5, -5, 30, 106.6, 106.6, 63.7794}},
    {"cds", 2, {true, 3.175}, {-5, -5, 30, 106.6, 106.6, 63.7794}},
    {"arcspiral", 3, {false, 1.5875}, {-55, -55, -10, 55, 55, 0}},
    {"3dtest", 2, {true, 3.175}, {-5, -5, -10, 55, 55, 30}},
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference heights over the block's nodes at the pitch for a tool of
// the given shape, never below the block's bottom.
ReferenceGrid Reference(const std::vector<ConformanceMove>& moves, const SweptTool& shape, const Block& block) {
  ReferenceGrid grid{static_cast<int>(std::lround((block.x1 - block.x0) / kPitch)) + 1,
                     static_cast<int>(std::lround((block.y1 - block.y0) / kPitch)) + 1,
                     block.x0,
                     block.y0,
                     kPitch,
                     {}};
  grid.heights.assign(static_cast<size_t>(grid.nx) * grid.ny, block.z1);
  std::string error;
  SweepTool(moves, kStart, shape, grid, error);
  EXPECT_EQ(error, "");
  for (double& h : grid.heights) h = std::max(h, block.z0);
  return grid;
}

// Runs the program unattended without display in a folder of its own.
class ProgramRun : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    folder_ = fs::temp_directory_path() / ("vornak-conform-" + std::to_string(static_cast<int>(getpid())));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    WorkFixture::TearDown();
  }

  // The exit status of the program run with these arguments in the folder;
  // its console output goes to out.txt there.
  int Run(const std::string& arguments) const {
    const std::string command = "cd '" + folder_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + kProgram + "' " +
                                arguments + " >out.txt 2>&1";
    return std::system(command.c_str());
  }

  fs::path folder_;
};

class CuttingConformance : public ProgramRun, public ::testing::WithParamInterface<CuttingCase> {
 protected:
  // Machines the case into machined.dmf: the block, the pitches and the
  // start point on the command line.
  void Machine(const CuttingCase& c, bool fast) const {
    const Block& b = c.block;
    char options[300];
    std::snprintf(options, sizeof options, "-D '(%g,%g,%g,%g,%g,%g)' -P'(%g,%g)' -S'(%g,%g,%g)'", b.x1, b.y1, b.z1,
                  b.x0, b.y0, b.z0, kPitch, kPitch, kStart[0], kStart[1], kStart[2]);
    const std::string arguments = std::string(fast ? "-X6f" : "-X6") + " -T '" + kFixtures + "cutting.ttl'," +
                                  std::to_string(c.tool) + " -C '" + kFixtures + "rs274.ctl' -I '" + kFixtures +
                                  "cutting.ini' " + options + " '" + kFixtures + c.program + ".ngc' -O machined.dmf";
    ASSERT_EQ(Run(arguments), 0) << ReadText(folder_ / "out.txt");
  }
};

void PrintTo(const CuttingCase& c, std::ostream* out) { *out << c.program << " T" << c.tool; }

TEST_P(CuttingConformance, MachinedWorkIsTheToolSweptAlongTheMoves) {
  const CuttingCase& c = GetParam();
  std::string error;
  const std::vector<ConformanceMove> moves = ReadCanonMoves(kFixtures + c.program + ".canon", kStart, error);
  ASSERT_EQ(error, "");
  const ReferenceGrid exact = Reference(moves, c.shape, c.block);
  const ReferenceGrid wider = Reference(moves, {c.shape.ball, c.shape.radius + kRim}, c.block);
  const ReferenceGrid narrower = Reference(moves, {c.shape.ball, c.shape.radius - kRim}, c.block);
  for (bool fast : {false, true}) {
    const char* run = fast ? "FAST" : "stepped";
    SCOPED_TRACE(run);
    ResetWork();
    Machine(c, fast);
    ASSERT_EQ(LoadDmfWork((folder_ / "machined.dmf").string().c_str()), DmfLoadResult::Loaded);
    ASSERT_NEAR(g_workPitch, kPitch, 1e-12);
    ASSERT_NEAR(g_workGridMax[2], c.block.z1, 1e-4);
    ASSERT_EQ(g_workNx, exact.nx);
    ASSERT_EQ(g_workNy, exact.ny);
    ASSERT_NEAR(g_workOrigin[0], exact.x0, 1e-9);
    ASSERT_NEAR(g_workOrigin[1], exact.y0, 1e-9);
    int64_t off = 0, rim = 0;
    double ours = 0.0, reference = 0.0;
    std::ostringstream first;
    for (size_t n = 0; n < exact.heights.size(); ++n) {
      const double h = g_workHeights[n];
      ours += c.block.z1 - h;
      reference += c.block.z1 - exact.heights[n];
      if (std::fabs(h - exact.heights[n]) <= kOff) continue;
      if (h >= wider.heights[n] - kOff && h <= narrower.heights[n] + kOff) {
        ++rim;
        continue;
      }
      if (off++ < 5) {
        first << "\n  node (" << exact.x0 + static_cast<double>(n % exact.nx) * exact.pitch << ", "
              << exact.y0 + static_cast<double>(n / exact.nx) * exact.pitch << ") at " << h << ", reference "
              << exact.heights[n];
      }
    }
    const double area = exact.pitch * exact.pitch;
    std::printf(
        "%s T%d %s: removed %.3f mm3, reference %.3f mm3 (%+.4f %%); %zu nodes, %lld off by more than "
        "%.2f mm, %lld rim nodes\n",
        c.program, c.tool, run, ours * area, reference * area, 100.0 * (ours - reference) / reference,
        exact.heights.size(), static_cast<long long>(off), kOff, static_cast<long long>(rim));
    EXPECT_EQ(off, 0) << first.str();
    EXPECT_NEAR(ours, reference, 0.005 * reference) << "removed volume";
  }
}

std::string CaseName(const ::testing::TestParamInfo<CuttingCase>& info) {
  return std::string(info.param.program) + "_T" + std::to_string(info.param.tool);
}

INSTANTIATE_TEST_SUITE_P(Samples, CuttingConformance, ::testing::ValuesIn(kCases), CaseName);

// 3dtest with the bundled settings and tables, on a block whose top lies at
// the program zero of G54 (machine Z -250), and no start point given: the
// tool starts at the block's top in the program's own frame, so the program,
// which never goes below its zero, runs to its end without an alarm, and the
// stepped run at a fine move pitch and the FAST run leave the same work.
TEST_F(ProgramRun, ThreeDTestOnAWorkOffsetsZeroRunsCleanStartingAtTheTop) {
  // The bundled controller table wants the program between "%" lines.
  const fs::path program = folder_ / "3dtest.nc";
  std::ofstream(program, std::ios::binary) << "%\n" << ReadText(kFixtures + "3dtest.ngc") << "%\n";
  const std::string bin = fs::path(kProgram).parent_path().string() + "/";
  const std::string common = " -I '" + bin + "vornak.ini' -T '" + bin + "atc.ttl' -C '" + bin + "hanuc.ctl' -M '" + bin +
                             "oguma.mtl' -D '(60,60,-250,-5,-5,-280)' -P'(0.1,0.01)' '" + program.string() + "' -O ";
  ASSERT_EQ(Run("-X6" + common + "stepped.dmf"), 0) << ReadText(folder_ / "out.txt");
  ASSERT_EQ(Run("-X6f" + common + "fast.dmf"), 0) << ReadText(folder_ / "out.txt");
  // Two run lines, each ending in the program's name: no alarm, no NC error.
  std::istringstream log(ReadText(folder_ / "vornak.log"));
  int runs = 0;
  for (std::string line; std::getline(log, line); ++runs) {
    EXPECT_TRUE(line.ends_with("\xEF\xBC\x9A" + program.string())) << line;
  }
  EXPECT_EQ(runs, 2);

  std::vector<float> stepped;
  for (const char* name : {"stepped.dmf", "fast.dmf"}) {
    SCOPED_TRACE(name);
    ResetWork();
    ASSERT_EQ(LoadDmfWork((folder_ / name).string().c_str()), DmfLoadResult::Loaded);
    ASSERT_NEAR(g_workGridMax[2], -250.0, 1e-4);
    const size_t nodes = static_cast<size_t>(g_workNx) * g_workNy;
    if (stepped.empty()) {
      stepped.assign(g_workHeights, g_workHeights + nodes);
      continue;
    }
    ASSERT_EQ(nodes, stepped.size());
    size_t differing = 0;
    for (size_t n = 0; n < nodes; ++n) differing += std::fabs(g_workHeights[n] - stepped[n]) > 1e-3;
    EXPECT_EQ(differing, 0u);
  }
}

}  // namespace
