// An unattended simulator plug-in run through the program's own command
// line: a copy of the program with the recording simulator module beside it
// as its first simulator, the settings and tables beside it too.
#include <cmath>
#include <cstdlib>
#include <string>

#include "program_fixture.h"
#include "work/work_load.h"
#include "work/work_grid.h"

namespace {

using namespace program_test;

class SimPluginProgram : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    MakeProgramCopy();
    fs::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/fake_sim_record.so", ProgramFolder() / "vksim.so");
    setenv("VKTEST_PLUGIN_SCRIPT", (Inputs() / "script.txt").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VKTEST_PLUGIN_SCRIPT");
    ProgramRun::TearDown();
  }
};

const std::string kPocket = kSamples + "pocket.nc";
const std::string kArguments = "-X6s1 -D '" + kSamples + "block.dmf' '" + kPocket + "' -O out.dmf";

TEST_F(SimPluginProgram, TheModulesCutIsWrittenAndLogged) {
  WriteText(Inputs() / "script.txt", "");
  EXPECT_EQ(Run(kArguments, false, ProgramCopy()), 0) << Console();
  EXPECT_EQ(LogLines(), Lines{kPocket});
  // The module lowered the nodes within the FLAT 12's radius of the pocket's
  // passes to their depth, Z-5 in the work offset's frame, and nothing else.
  ASSERT_EQ(LoadDmfWork((folder_ / "out.dmf").string().c_str()), DmfLoadResult::Loaded);
  auto height = [](double x, double y) {
    const auto ix = static_cast<size_t>(std::lround((x - g_workOrigin[0]) / g_workPitch));
    const auto iy = static_cast<size_t>(std::lround((y - g_workOrigin[1]) / g_workPitch));
    return g_workHeights[iy * static_cast<size_t>(g_workNx) + ix];
  };
  EXPECT_EQ(height(50.0, 40.0), -255.0f);
  EXPECT_EQ(height(50.0, 14.5), -255.0f);
  EXPECT_EQ(height(50.0, 13.5), -250.0f);
  EXPECT_EQ(height(5.0, 5.0), -250.0f);
}

TEST_F(SimPluginProgram, AnAlarmAnswerGoesToTheLogAndTheExitStatus) {
  WriteText(Inputs() / "script.txt", "CUTWORK -3\n");
  EXPECT_EQ(Run(kArguments, false, ProgramCopy()), 1) << Console();
  // The first motion (line 6) answered the tool-length alarm.
  const std::string alarm = kPocket + "(6) - Cut in an invalid part of tool length.";
  EXPECT_EQ(LogLines(), Lines{alarm});
  EXPECT_EQ(ReadText(Errors()), "vornak: " + alarm + "\n");
  EXPECT_TRUE(fs::exists(folder_ / "out.dmf"));
}

}  // namespace
