#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "cutting/cut_data.h"
#include "cutting/nc_output.h"
#include "run_fixture.h"

namespace {

// A program starting at a G92, with air moves over the uncut middle of the
// block, arcs in both directions and a second tool, without length offsets.
constexpr const char* FIXTURE_PROGRAM =
    "%\n"
    "G92 X0 Y0 Z50.\n"
    "G90 G17\n"
    "T2 M6\n"
    "G00 X5. Y5.\n"
    "Z22.\n"
    "G01 Z16. F300.\n"
    "X35. F800.\n"
    "G02 X35. Y25. I0 J10.\n"
    "G01 X5.\n"
    "G00 Z30.\n"
    "X20. Y20.\n"
    "T12 M6\n"
    "G00 X20. Y33.\n"
    "Z22.\n"
    "G01 Z18. F300.\n"
    "G03 X20. Y7. I0 J-13.\n"
    "G00 Z40.\n"
    "M30\n"
    "%\n";

class OptNcRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    g_optNc = 1;
    g_optNcAutoName = 0;
    g_cutData = 0;
    g_optCut = 1;
    g_optAircut = 1;
    g_optNcDir[0] = '\0';
    std::snprintf(g_ncFolder, sizeof g_ncFolder, "%s", folder_.c_str());
    g_noDisplay = 1;  // no optimisation dialog
    g_interferenceCheck = 1;
  }
  void TearDown() override {
    g_optNc = 0;
    g_cutData = 0;
    g_interferenceCheck = 0;
    RunTest::TearDown();
  }
  std::vector<float> Heights() const { return std::vector<float>(g_workHeights, g_workHeights + g_workCellCount); }
};

// The optimised program of the fixture, run again on a fresh block, ends
// without an alarm and cuts the block as the original run did, within half
// a pitch at every node.
TEST_F(OptNcRunTest, OptNcOutputMachinesAsTheOriginal) {
  WriteProgram(FIXTURE_PROGRAM);
  RunCommandToEnd(CMD_MACHINE_AND_OPTIMIZE);
  ASSERT_EQ(g_runMode, 0);
  EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm();
  const std::vector<float> original = Heights();
  ASSERT_GT(RemovedVolume(), 0.0);
  if (std::getenv("SHOW_OPTNC")) std::printf("%s", ReadText(Path("OPTNC.NC")).c_str());
  const std::string optimised = ReadText(Path("OPTNC.NC"));
  ASSERT_EQ(optimised.substr(0, 16), "%\nG92X0Y0Z50000\n") << optimised;
  EXPECT_NE(optimised.find("\nT12M06\n"), std::string::npos) << optimised;
  EXPECT_NE(optimised.find("G02"), std::string::npos) << optimised;
  EXPECT_NE(optimised.find("G03"), std::string::npos) << optimised;

  ASSERT_EQ(DefineBlockWork(), 1);
  Mount(2);
  platform::headless::ClearRecords();
  std::filesystem::copy_file(Path("OPTNC.NC"), Path("again.nc"));
  WriteProgram(ReadText(Path("again.nc")), "again.nc");
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm() << "\n" << optimised;
  const std::vector<float> again = Heights();
  ASSERT_EQ(again.size(), original.size());
  int32_t off = 0;
  for (size_t i = 0; i < again.size(); ++i)
    if (std::fabs(again[i] - original[i]) > 0.5f && off++ == 0)
      ADD_FAILURE() << "node " << i << ": " << again[i] << " instead of " << original[i] << "\n" << optimised;
  EXPECT_EQ(off, 0);
}

// An output whose folder does not exist: the run goes on and cuts, nothing
// is written, and no editor is opened on a file this run did not write.
TEST_F(OptNcRunTest, OptNcFolderMissingOpensNoEditor) {
  const std::string missing = Path("missing");
  std::snprintf(g_optNcDir, sizeof g_optNcDir, "%s", missing.c_str());
  std::snprintf(g_cutDataDir, sizeof g_cutDataDir, "%s", folder_.c_str());
  g_optNc = 2;
  g_cutData = 2;
  WriteProgram("%\nG92 X0 Y0 Z50.\nG00 X10. Y10.\nZ22.\nG01 Z15. F300.\nX30.\nG00 Z50.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_OPTIMIZE);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_GT(RemovedVolume(), 0.0);
  EXPECT_FALSE(std::filesystem::exists(missing));
  std::vector<std::string> started;
  for (const platform::ProgramStart& s : platform::headless::ProgramStarts()) started.push_back(s.arguments.back());
  EXPECT_EQ(started, std::vector<std::string>{Path("CUTDATA.TXT")});
  EXPECT_EQ(ReadText(Path("CUTDATA.TXT")).substr(0, 2), "%\n");
}

// A line that starts beside the block at cutting depth: its steps out of
// the tool's reach are stepped as air steps, each with its cut-data record,
// and the block is cut where the line reaches it.
TEST_F(OptNcRunTest, CutDataHasEveryStepOfAMoveBesideTheWork) {
  g_cutData = 1;
  WriteProgram("%\nG00 X-30. Y20.\nG00 Z15.\nG01 X10. F300.\nG00 Z50.\nM30\n%\n");
  RunCommandToEnd(CMD_MACHINE_AND_OPTIMIZE);
  EXPECT_GT(RemovedVolume(), 0.0);
  const std::string data = ReadText(Path("CUTDATA.TXT"));
  int32_t steps = 0, air = 0;
  std::istringstream lines(data);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("N4(", 0) != 0) continue;
    ++steps;
    if (line.find("(N)") != std::string::npos) ++air;
    EXPECT_EQ(line.substr(0, 8), "N4(" + std::string(steps < 10 ? "000" : "00") + std::to_string(steps) + ")") << line;
  }
  EXPECT_EQ(steps, 40);
  EXPECT_GT(air, 20);
  EXPECT_LT(air, 40);
}

}  // namespace
