// Programs written elsewhere, moved as LinuxCNC's rs274 interpreter moves
// them: the sample programs of LinuxCNC's distribution (converted to the
// subset both dialects read, see generate.py), run through the move
// generation as the run loop runs them, end point by end point against the
// canonical commands rs274 gave for them, to 1e-4 mm and in order.
//
// Where this controller moves differently by its own rules, the difference
// is listed below with the lines it touches and the rule; every move of the
// two lists is either matched or covered by such an entry, and an entry
// whose lines no longer differ fails too, so that it is taken out.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nc/next_motion.h"
#include "nc/transforms.h"
#include "tests/conformance/conformance_moves.h"
#include "tests/nc/nc_fixture.h"

namespace {

constexpr double kTolerance = 1e-4;

const std::string kFixtures = std::string(VORNAK_SOURCE_DIR) + "/tests/conformance/fixtures/";

// Lines of a program where the two interpreters move differently, and the
// rule of this controller that makes them differ.
struct KnownDifference {
  int32_t firstLine;
  int32_t lastLine;
  const char* rule;
};

struct Sample {
  const char* name;
  std::vector<KnownDifference> differences;
};

const char* const kStartUp =
    "compensation start-up: the first move under G41/G42 runs from the uncompensated point straight to "
    "the offset start of the next element; rs274 ends it beside its own end and turns the corner from there "
    "(an arc outside, the meeting point of the offset lines inside), so the next element starts elsewhere too";
const char* const kOuterCorner =
    "outer corner under compensation: straight moves along the two tangents (one point up to 90 degrees, "
    "two beyond) instead of rs274's arc about the corner";

const std::vector<Sample> kSamples = {
    {"tort", {}},
    {"arcspiral", {}},
    {"3dtest", {}},
    {"cds",
     {{11, 11,
       "G43 without an axis word takes the tool length offset with a move on Z in its own block; rs274 "
       "takes it with the next move"}}},
    {"comp", {{13, 14, kStartUp}, {22, 23, kStartUp}, {41, 42, kStartUp}, {50, 51, kStartUp}}},
    {"comp-g1", {{28, 30, kStartUp}, {33, 34, kOuterCorner}}},
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class Rs274Conformance : public NcFixture, public ::testing::WithParamInterface<Sample> {
 protected:
  // The moves of the program as the run loop executes them, on the machine.
  // A block that leaves the tool where it is gives no move.
  std::vector<ConformanceMove> RunOurMoves(const std::string& path) {
    ReadCtl(ReadText(kFixtures + "rs274.ctl"));
    ResetNcInterpreter();
    EXPECT_TRUE(OpenNcFile(path.c_str())) << path;
    std::vector<ConformanceMove> moves;
    double at[3] = {g_nc.machinePos[0], g_nc.machinePos[1], g_nc.machinePos[2]};
    for (;;) {
      NextNcMotion();
      if (g_nc.ncError > 0) {
        ADD_FAILURE() << "NC error " << g_nc.ncError << " at line " << g_nc.ncLineNumber;
        break;
      }
      if (g_nc.ncEndState >= 2) break;
      if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1 || g_nc.gCode == 92) continue;
      if (TakeOutKeptLengthOffset() == 1) continue;
      if (g_nc.lengthCancelState == 2) g_nc.lengthCancelState = 0;
      TransformEndPoint();
      const ConformanceMove move = MachineMove();
      const bool arc = move.motion >= 2;
      if (arc ? move.sweep == 0.0 : move.end[0] == at[0] && move.end[1] == at[1] && move.end[2] == at[2]) continue;
      moves.push_back(move);
      for (int k = 0; k < 3; ++k) at[k] = move.end[k];
    }
    CloseNcFile();
    return moves;
  }

 private:
  // The live move on the machine. The samples neither rotate nor mirror, so
  // the centre is shifted as the end is (by the tool length offset).
  static ConformanceMove MachineMove() {
    const double nan = std::nan("");
    ConformanceMove move{g_nc.ncExecLineNumber, g_nc.motionMode, {0, 0, 0}, {nan, nan, nan}, g_nc.arcSweep};
    for (int k = 0; k < 3; ++k) {
      const double shift = g_nc.machinePos[k] - g_nc.moveEnd[k] + g_nc.workCoordinateOrigin[k];
      move.end[k] = g_nc.moveEnd[k] + shift;
      if (move.motion >= 2 && k != g_nc.planeNormalAxis) move.centre[k] = g_nc.arcCentre[k] + shift;
    }
    if (move.motion < 2) move.sweep = 0.0;
    return move;
  }
};

// The moves one side has and the other lacks between two matched moves.
struct Gap {
  std::vector<ConformanceMove> reference;
  std::vector<ConformanceMove> ours;
};

std::vector<Gap> Gaps(const std::vector<ConformanceMove>& reference, const std::vector<ConformanceMove>& ours,
                      const std::vector<int32_t>& partner) {
  std::vector<Gap> gaps;
  Gap gap;
  size_t j = 0;
  // Ours up to (not including) until join the gap, which then closes.
  auto close = [&](size_t until) {
    for (; j < until; ++j) gap.ours.push_back(ours[j]);
    if (!gap.reference.empty() || !gap.ours.empty()) gaps.push_back(gap);
    gap = Gap{};
  };
  for (size_t i = 0; i < reference.size(); ++i) {
    if (partner[i] < 0) {
      gap.reference.push_back(reference[i]);
      continue;
    }
    close(static_cast<size_t>(partner[i]));
    ++j;
  }
  close(ours.size());
  return gaps;
}

// The entry whose lines hold the move, or nullptr.
const KnownDifference* Covering(const Sample& sample, const ConformanceMove& move) {
  for (const KnownDifference& d : sample.differences) {
    if (move.line >= d.firstLine && move.line <= d.lastLine) return &d;
  }
  return nullptr;
}

std::string Describe(const Gap& gap) {
  std::string text;
  for (const ConformanceMove& m : gap.reference) text += "\n  rs274: " + DescribeMove(m);
  for (const ConformanceMove& m : gap.ours) text += "\n  ours:  " + DescribeMove(m);
  return text;
}

TEST_P(Rs274Conformance, MovesMatchEndPointByEndPoint) {
  const Sample& sample = GetParam();
  std::string error;
  const double origin[3] = {0.0, 0.0, 0.0};  // where rs274 starts
  const std::vector<ConformanceMove> reference = ReadCanonMoves(kFixtures + sample.name + ".canon", origin, error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(reference.empty());
  const std::vector<ConformanceMove> ours = RunOurMoves(kFixtures + sample.name + ".ngc");
  const std::vector<int32_t> partner = AlignMoves(reference, ours, kTolerance);
  size_t matched = 0;
  for (int32_t p : partner) matched += p >= 0 ? 1 : 0;

  std::vector<int32_t> covered(sample.differences.size(), 0);
  for (const Gap& gap : Gaps(reference, ours, partner)) {
    bool known = true;
    for (const auto* side : {&gap.reference, &gap.ours}) {
      for (const ConformanceMove& move : *side) {
        const KnownDifference* d = Covering(sample, move);
        if (d == nullptr)
          known = false;
        else
          ++covered[d - sample.differences.data()];
      }
    }
    EXPECT_TRUE(known) << sample.name << ": moves differ" << Describe(gap);
  }
  for (size_t k = 0; k < covered.size(); ++k) {
    const KnownDifference& d = sample.differences[k];
    EXPECT_GT(covered[k], 0) << sample.name << " lines " << d.firstLine << "-" << d.lastLine
                             << " move alike now; the entry is to go: " << d.rule;
    std::printf("%s lines %d-%d: %d moves of the two lists differ by rule: %s\n", sample.name, d.firstLine, d.lastLine,
                covered[k], d.rule);
  }
  std::printf("%s: rs274 %zu moves, ours %zu, matched %zu\n", sample.name, reference.size(), ours.size(), matched);
}

std::string SampleName(const ::testing::TestParamInfo<Sample>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, Rs274Conformance, ::testing::ValuesIn(kSamples), SampleName);

}  // namespace
