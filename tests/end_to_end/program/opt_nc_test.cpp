// The optimising run from the command line (-X7) on a machine without
// display: the optimised program of the pocket sample and its cut data in
// the empty folder, the cut data read back, and the written program run
// again on the same block.
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "tests/cutting/cut_data_decoder.h"
#include "work/work_load.h"

namespace {

using namespace program_test;

class OptNcEndToEnd : public ProgramRun {
 protected:
  // The bundled settings with one value changed, as a settings file of the inputs.
  std::string Settings(const std::string& name, const std::string& from, const std::string& to) const {
    std::string ini = ReadText(kTables + "vornak.ini");
    const size_t at = ini.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) ini.replace(at, from.size(), to);
    const fs::path path = Inputs() / name;
    WriteText(path, ini);
    return path.string();
  }
  std::vector<float> Heights(const std::string& dmf) {
    EXPECT_EQ(LoadDmfWork((folder_ / dmf).string().c_str()), DmfLoadResult::Loaded);
    return std::vector<float>(g_workHeights, g_workHeights + g_workCellCount);
  }
};

const std::string kPocket = kSamples + "pocket.nc";
const std::string kBlock = " -D '" + kSamples + "block.dmf' ";

// The Z in mm of every rapid that moves in X or Y, by the modal motion.
std::vector<double> RapidCrossingHeights(const std::string& program) {
  static const std::regex word("([GXYZIJKF])(-?[0-9]+)");
  std::vector<double> heights;
  int motion = -1;
  double z = NAN;
  std::istringstream in(program);
  for (std::string line; std::getline(in, line);) {
    bool crosses = false;
    for (std::sregex_iterator it(line.begin(), line.end(), word), end; it != end; ++it) {
      const char address = (*it)[1].str()[0];
      const long value = std::stol((*it)[2]);
      if (address == 'G' && value <= 3) motion = static_cast<int>(value);
      if (address == 'Z') z = value / 1000.0;
      if (address == 'X' || address == 'Y') crosses = true;
    }
    if (crosses && motion == 0) heights.push_back(z);
  }
  return heights;
}

TEST_F(OptNcEndToEnd, PocketIsWrittenOptimisedAndMachinesAsTheOriginal) {
  ASSERT_EQ(Run("-X7" + kBlock + "'" + kPocket + "'"), 0) << Console();
  EXPECT_EQ(FolderNames(), (Lines{"OPTNC.NC", "vornak.log"}));
  EXPECT_EQ(ReadText(Errors()), "");
  const std::string program = ReadText(folder_ / "OPTNC.NC");
  ASSERT_GE(program.size(), 4u);
  EXPECT_EQ(program.substr(0, 2), "%\n");
  EXPECT_EQ(program.substr(program.size() - 2), "%\n");
  // Every rapid across lies above the block (top at G54 Z0, the tool's SHIFT 0.5).
  const std::vector<double> crossings = RapidCrossingHeights(program);
  ASSERT_FALSE(crossings.empty()) << program;
  for (double z : crossings) EXPECT_GT(z, 0.5) << program;

  // The written program, run again on the block, cuts the original's pocket.
  fs::rename(folder_ / "OPTNC.NC", folder_ / "optimised.nc");
  ASSERT_EQ(Run("-X6" + kBlock + "optimised.nc -O again.dmf"), 0) << Console();
  ASSERT_EQ(Run("-X6" + kBlock + "'" + kPocket + "' -O machined.dmf"), 0) << Console();
  const std::vector<float> original = Heights("machined.dmf");
  const double pitch = g_workPitch;
  const std::vector<float> again = Heights("again.dmf");
  ASSERT_EQ(again.size(), original.size());
  int64_t off = 0;
  for (size_t i = 0; i < again.size(); ++i)
    if (std::fabs(again[i] - original[i]) > pitch / 2 && off++ == 0)
      ADD_FAILURE() << "node " << i << " at " << again[i] << " instead of " << original[i];
  EXPECT_EQ(off, 0);
}

// With CUT-DATA BINARY the cut data has one record per step: as many as
// the text form has lines of steps, ending where the program ends.
TEST_F(OptNcEndToEnd, BinaryCutDataHoldsOneRecordPerStep) {
  const std::string binary = Settings("binary.ini", "CUT-DATA=NO", "CUT-DATA=BINARY");
  const std::string text = Settings("text.ini", "CUT-DATA=NO", "CUT-DATA=YES");
  ASSERT_EQ(Run("-I '" + binary + "' -X7" + kBlock + "'" + kPocket + "'"), 0) << Console();
  EXPECT_EQ(FolderNames(), (Lines{"CUTDATA.BIN", "OPTNC.NC", "vornak.log"}));
  ASSERT_EQ(Run("-I '" + text + "' -X7" + kBlock + "'" + kPocket + "'"), 0) << Console();
  const auto decoded = cut_data_test::DecodeCutData(ReadText(folder_ / "CUTDATA.BIN"), 1);
  ASSERT_TRUE(decoded.ok);
  size_t steps = 0;
  std::istringstream lines(ReadText(folder_ / "CUTDATA.TXT"));
  for (std::string line; std::getline(lines, line);) steps += line.rfind('N', 0) == 0 ? 1 : 0;
  EXPECT_GT(steps, 100u);
  EXPECT_EQ(decoded.records.size(), steps);
  ASSERT_FALSE(decoded.records.empty());
  const auto& last = decoded.records.back();
  EXPECT_EQ(last.tool, 2);
  EXPECT_EQ(last.x, 20.0f);
  EXPECT_EQ(last.y, 60.0f);
  EXPECT_EQ(last.z, 50.0f);
  EXPECT_EQ(last.direction, 255);
}

// An optimised program whose folder does not exist: the run still ends, with
// status 2 and the line that names the file.
TEST_F(OptNcEndToEnd, MissingOutputFolderEndsWithStatusTwo) {
  const std::string missing = (Inputs() / "missing").string();
  const std::string ini = Settings("missing.ini", "Target_OPT-NCdir=", "Target_OPT-NCdir=" + missing);
  EXPECT_EQ(Run("-I '" + ini + "' -X7" + kBlock + "'" + kPocket + "'"), 2) << Console();
  EXPECT_EQ(ReadText(Errors()), "vornak: " + missing + "/OPTNC.NC - No such file or directory\n");
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
