// A stepped run of the bundled sample through the menus leaves the view as a
// full repaint of the machined work draws it, pixel for pixel: the region
// redraws after the steps leave no seams, with the tool shown (the copy
// deferred to the tool refresh) and without it (the region copied at once).
#include <filesystem>

#include "config/settings.h"
#include "tests/app/command_fixture.h"
#include "tests/app/view_picture.h"

namespace {

class RunPicture : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    savedPitches_[0] = g_workPitchSetting;
    savedPitches_[1] = g_movePitch;
    savedToolDisplay_ = g_toolDisplay;
    g_languageEnglish = 1;
    for (const char* name : {"block.dmf", "pocket.nc"})
      std::filesystem::copy_file(std::string(VORNAK_SOURCE_DIR) + "/data/samples/" + name, Path(name));
  }
  // The sample's pitch becomes the pitch setting, which later tests read.
  void TearDown() override {
    CommandTest::TearDown();
    g_workPitchSetting = savedPitches_[0];
    g_movePitch = savedPitches_[1];
    g_toolDisplay = savedToolDisplay_;
  }
  // Work > Load, NC data > Select, then Machining > Real machining to its end.
  void MachineTheSample() {
    ChooseFile("block.dmf", 1);
    Command(CMD_LOAD_WORK);
    ASSERT_EQ(g_workState, 1u);
    ChooseFile("pocket.nc");
    Command(CMD_SELECT_NC);
    ASSERT_GE(g_ncSelected, 1);
    platform::headless::RunUntilIdle();
    platform::PostMessage(g_mainWindow, platform::MsgCommand, CMD_REAL_MACHINING, 0);
    platform::headless::RunUntilIdle();
    for (uint32_t t = 0; t < 600000 && g_runMode != 0; t += 10) platform::headless::AdvanceClock(10);
    ASSERT_EQ(g_runMode, 0);
    platform::headless::RunUntilIdle();
    ASSERT_EQ(g_workState, 2u);
    EXPECT_TRUE(Boxes().empty());
  }
  double savedPitches_[2] = {};
  int32_t savedToolDisplay_ = 0;
};

TEST_F(RunPicture, SteppedRunOfTheSampleLeavesTheFullRepaintsPicture) {
  for (const int32_t toolShown : {1, 0}) {
    SCOPED_TRACE(toolShown != 0 ? "tool shown" : "tool hidden");
    g_toolDisplay = toolShown;
    platform::headless::ClearRecords();
    MachineTheSample();
    const ViewPicture afterRun = TakeViewPicture();
    EXPECT_TRUE(SaveViewPng(toolShown != 0 ? "stepped-run-view.png" : "stepped-run-view-no-tool.png"));
    const ViewPicture repainted = FullRepaintPicture();
    EXPECT_EQ(DifferingRows(afterRun, repainted), "");
  }
}

}  // namespace
