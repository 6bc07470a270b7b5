// The window system of a run with display comes from the Qt backend module
// beside the program; a run without display never needs it.
#include <string>

#include "program_fixture.h"

namespace {

using namespace program_test;

const std::string kPocket = kSamples + "pocket.nc";
const std::string kBlock = " -D '" + kSamples + "block.dmf' '" + kPocket + "'";

// A copy of the program with its settings and tables beside it, but no module.
class WindowModule : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    MakeProgramCopy();
  }
};

// A level-5 FAST run on the offscreen platform machines through the window
// the same work as a level-6 run without display.
TEST_F(WindowModule, ARunWithDisplayMachinesThroughTheModule) {
  ASSERT_EQ(Run("-X5f" + kBlock + " -O shown.dmf", true), 0) << Console();
  ASSERT_EQ(Run("-X6f" + kBlock + " -O hidden.dmf"), 0) << Console();
  EXPECT_EQ(ReadText(folder_ / "shown.dmf"), ReadText(folder_ / "hidden.dmf"));
}

// Without the module beside it the program cannot start a window and says
// why; without display it machines as ever.
TEST_F(WindowModule, WithoutTheModuleOnlyRunsWithoutDisplayStart) {
  EXPECT_NE(Run("-X5f" + kBlock + " -O shown.dmf", true, ProgramCopy()), 0);
  EXPECT_NE(ReadText(Errors()).find("vornak: the window system cannot be started: " + ProgramFolder().string() +
                                    "/vornak_qt.so"),
            std::string::npos)
      << Console();
  EXPECT_FALSE(fs::exists(folder_ / "shown.dmf"));
  EXPECT_EQ(Run("-X6f" + kBlock + " -O hidden.dmf", false, ProgramCopy()), 0) << Console();
  EXPECT_TRUE(fs::exists(folder_ / "hidden.dmf"));
}

}  // namespace
