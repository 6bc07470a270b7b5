// The turned and reversed loads: the swing and reverse dialogs on the file
// dialog's path, the DMF turned by the tilted reader, a plug-in's work turned
// through a scratch DMF file, the flip after the load and its sound, and the
// same requests from the command line without dialogs.
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "app/resources/work_transform_templates.h"
#include "config/cell_attributes.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "platform/menu.h"
#include "tests/app/command_fixture.h"
#include "tests/app/command_line_reset.h"
#include "tests/cutting/run_fixture.h"
#include "work/dmf_file.h"
#include "work/stl_reader.h"
#include "work/work_flip.h"

namespace {

using platform::WindowHandle;
namespace headless = platform::headless;

class SwingReverseLoad : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ResetLoadSettings();
    g_languageEnglish = 1;
    g_autoWorkPitch = 0;
    g_workPitchSetting = 1.0;
  }
  void TearDown() override {
    for (const char* name : {"VKTEST_LOAD_SIZE", "VKTEST_LOAD_HEIGHT"}) unsetenv(name);
    ResetLoadSettings();
    CommandTest::TearDown();
  }
  static void ResetLoadSettings() {
    ResetCommandLineState();
    g_soundOn = 0;
    g_soundPress = g_soundWorkSet = nullptr;
    g_saveLevel = 1;
    g_basicModelTitle[0] = '\0';
  }

  // A never-cut block 0..x by 0..y by 0..10 at pitch 1, written to name.
  void WriteBlock(const std::string& name, double x, double y) {
    const double min[3] = {0.0, 0.0, 0.0};
    const double max[3] = {x, y, 10.0};
    ASSERT_EQ(BuildBlockWork(min, max), BlockResult::Built);
    ASSERT_EQ(WriteWorkDmf(Path(name).c_str()), 1u);
  }

  static void Dialog(int templateId, std::function<void(WindowHandle)> steps) {
    headless::ScriptDialog({templateId, std::move(steps)});
  }
  static void Go(WindowHandle d) { headless::Click(d, platform::AnswerOk); }

  // The block 0..4 by 0..2 by 0..10 turned -90 degrees about Y: X from -10
  // to 0 (the former Z), its top the former X maximum.
  static void ExpectBlockTurnedAboutY() {
    EXPECT_EQ(g_workNx, 11);
    EXPECT_EQ(g_workNy, 3);
    EXPECT_NEAR(g_workOrigin[0], -10.0, 1e-9);
    EXPECT_NEAR(g_workGridMax[0], 0.0, 1e-9);
    EXPECT_NEAR(g_workBottomZ, 0.0, 1e-6);
    for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_NEAR(g_workHeights[i], 4.0f, 1e-5f) << i;
    EXPECT_EQ(g_openForSwing, 0);
  }

  // The scratch files of a turned load left in the current folder.
  std::vector<std::string> ScratchFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.find("furitmp") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  static std::vector<headless::SoundRecord> Sounds() { return headless::SoundRecords(); }
};

// The dialogs offer what the chosen file's reader can do, by the path's
// kind and not by the dialog's filter; Cancel loads nothing and ends the request.
TEST_F(SwingReverseLoad, DialogsFollowTheKindOfThePathAndCancelLoadsNothing) {
  LoadModule("mock_load_work", "vkload");
  ASSERT_NO_FATAL_FAILURE(WriteBlock("kept.dmf", 2.0, 2.0));
  const WorkImage before = Work();
  struct Case {
    uint32_t command;
    const char* name;
    uint32_t filter;
    bool offered;  // swing: the Z radio; reverse: the keep boxes
  } cases[] = {
      {CMD_LOAD_WORK_SWING, "a.dmf", 3, false},     {CMD_LOAD_WORK_SWING, "part.vkload", 4, false},
      {CMD_LOAD_WORK_SWING, "a.DME", 3, false},     {CMD_LOAD_WORK_SWING, "a.stl", 1, true},
      {CMD_LOAD_WORK_REVERSE, "a.stl", 3, false},   {CMD_LOAD_WORK_REVERSE, "a.dmf", 3, true},
      {CMD_LOAD_WORK_REVERSE, "part.vkload", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.command));
    g_swingAxis = 2;
    WriteText(c.name, "");
    ChooseFile(c.name, c.filter);
    bool opened = false;
    if (c.command == CMD_LOAD_WORK_SWING) {
      Dialog(IDD_SWING, [&](WindowHandle d) {
        opened = true;
        EXPECT_EQ(platform::IsControlShown(d, 1143), c.offered);
        EXPECT_TRUE(platform::IsControlChecked(d, c.offered ? 1143 : 1141)) << "a stored Z shows as X";
        headless::Click(d, platform::AnswerCancel);
      });
    } else {
      Dialog(IDD_REVERSE, [&](WindowHandle d) {
        opened = true;
        for (int id : {IDC_KEEP_PENKI, IDC_KEEP_PEN_COLOR, IDC_KEEP_CUT_DIRECTION})
          EXPECT_EQ(platform::IsControlEnabled(d, id), c.offered) << id;
        headless::Click(d, platform::AnswerCancel);
      });
    }
    EXPECT_EQ(Command(c.command), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Work() == before);
    EXPECT_EQ(g_openForSwing, 0);
    EXPECT_EQ(g_reversePressOnLoad, 0);
    EXPECT_EQ(g_swingAxis, 2);
    EXPECT_TRUE(Boxes().empty());
  }
}

// The dialog's angle gives the swing, and the tilted reader lays the turned
// block on a new grid; the work has no Basic Model afterwards.
TEST_F(SwingReverseLoad, DmfTurnedByTheSwingDialog) {
  ASSERT_NO_FATAL_FAILURE(WriteBlock("block.dmf", 4.0, 2.0));
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", Path("block.dmf").c_str());
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), true);
  ChooseFile("block.dmf", 3);
  Dialog(IDD_SWING, [](WindowHandle d) {
    headless::Click(d, 1142);
    headless::EnterText(d, IDC_SWING_ANGLE, "-90");
    Go(d);
  });
  ASSERT_EQ(Command(CMD_LOAD_WORK_SWING), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectBlockTurnedAboutY());
  EXPECT_EQ(g_swingAxis, 1);
  EXPECT_EQ(g_basicModelPath[0], '\0');
  EXPECT_FALSE(platform::IsMenuItemUsable(g_mainMenu, CMD_DIFFERENCE_PAINT));
  EXPECT_DOUBLE_EQ(g_workPitchSetting, 1.0);
}

// An STL file is turned by its reader, about Z too: a right triangle 4 mm
// along X and 2 mm along Y turned 90 degrees lies along Y.
TEST_F(SwingReverseLoad, StlTurnedAboutZByItsReader) {
  WriteText("wedge.stl", "solid w\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1\nvertex 4 0 1\nvertex 0 2 1\n"
                         "endloop\nendfacet\nendsolid w\n");
  ChooseFile("wedge.stl", 1);
  Dialog(IDD_SWING, [](WindowHandle d) {
    headless::Click(d, 1143);
    Go(d);
  });
  ASSERT_EQ(Command(CMD_LOAD_WORK_SWING), 0);
  ASSERT_EQ(g_workState, 2u);
  EXPECT_NEAR(g_workOrigin[0], -2.0, 1e-6);
  EXPECT_NEAR(g_workOrigin[1], 0.0, 1e-6);
  EXPECT_NEAR(g_workGridMax[1], 4.0, 1e-6);
  EXPECT_EQ(g_openForSwing, 0);
}

// From the command line: no dialog; a Z swing, which a DMF work cannot
// take, is refused and the work stays as it was.
TEST_F(SwingReverseLoad, CommandLineSwingOfADmf) {
  ASSERT_NO_FATAL_FAILURE(WriteBlock("block.dmf", 4.0, 2.0));
  ParseCommandLine("-DY(0,0,-90) " + Path("block.dmf"));
  ASSERT_EQ(Command(CMD_LOAD_WORK), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectBlockTurnedAboutY());
  EXPECT_TRUE(headless::ModalRecords().empty());

  const WorkImage before = Work();
  ParseCommandLine("-DZ(0,0,90) " + Path("block.dmf"));
  Command(CMD_LOAD_WORK);
  EXPECT_TRUE(Work() == before);
  EXPECT_EQ(g_openForSwing, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "The Work data cannot be read.");
  EXPECT_EQ(Boxes()[0].text, Path("block.dmf") + "\nA DMF work cannot be turned about the Z axis.");
  EXPECT_EQ(std::string(g_workLoadRefusal), Path("block.dmf") + " - A DMF work cannot be turned about the Z axis.");
}

// The flip after the load keeps what the options say; "press.wav" plays to
// its end and, for the reversing command, no "workset.wav". The command
// line's reverse arrives as the plain load and plays both.
TEST_F(SwingReverseLoad, ReverseFlipsWithTheOptionsAndPlaysThePress) {
  ASSERT_NO_FATAL_FAILURE(WriteBlock("marked.dmf", 4.0, 2.0));
  g_workHeights[0] = 7.0f;
  g_workAttributes[0] = PENKI_MARK | 0x02;
  g_workAttributes[1] = 0x02;
  g_workState = 2;
  g_saveLevel = 2;
  ASSERT_EQ(WriteWorkDmf(Path("marked.dmf").c_str()), 1u);
  SoundBlock press = run_test::MakeWave(11), workSet = run_test::MakeWave(23);
  g_soundPress = &press;
  g_soundWorkSet = &workSet;
  g_soundOn = 1;
  const int32_t last = 4;  // the mirror in X of node (0, 0)
  auto expectFlipped = [&] {
    EXPECT_FLOAT_EQ(g_workHeights[last], 13.0f) << "(base + 10 + top) - h";
    EXPECT_FLOAT_EQ(g_workHeights[0], 10.0f);
    EXPECT_EQ(g_workAttributes[last], PENKI_MARK) << "the penki kept, the pen bits not";
    EXPECT_EQ(g_workAttributes[last - 1], 0);
    EXPECT_EQ(g_reversePressOnLoad, 0);
  };

  headless::ClearRecords();
  ChooseFile("marked.dmf", 3);
  Dialog(IDD_REVERSE, [](WindowHandle d) {
    headless::Click(d, IDC_KEEP_PENKI);
    Go(d);
  });
  ASSERT_EQ(Command(CMD_LOAD_WORK_REVERSE), 0);
  expectFlipped();
  auto sounds = Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].bytes, press.bytes.size());
  EXPECT_EQ(sounds[0].mode, platform::SoundMode::Sync);

  headless::ClearRecords();
  ParseCommandLine("-DPX100 " + Path("marked.dmf"));
  g_soundOn = 1;
  ASSERT_EQ(Command(CMD_LOAD_WORK), 0);
  expectFlipped();
  sounds = Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].bytes, press.bytes.size());
  EXPECT_EQ(sounds[0].mode, platform::SoundMode::Sync);
  EXPECT_EQ(sounds[1].bytes, workSet.bytes.size());
  EXPECT_TRUE(headless::ModalRecords().empty()) << "no dialog from the command line";
}

// A plug-in's work is turned through a DMF file of its own in the current
// folder, which is gone afterwards, also when it could not be written.
TEST_F(SwingReverseLoad, PluginWorkTurnedThroughAScratchFileThatIsRemoved) {
  LoadModule("mock_load_work", "vkload");
  WriteText("part.vkload", "x");
  setenv("VKTEST_LOAD_SIZE", "0 0 0 10 4 10 1", 1);
  setenv("VKTEST_LOAD_HEIGHT", "10", 1);
  auto load = [this] {
    ChooseFile("part.vkload", 4);
    Dialog(IDD_SWING, [](WindowHandle d) {
      headless::Click(d, 1141);
      Go(d);
    });
    return Command(CMD_LOAD_WORK_SWING);
  };
  // 90 degrees about X: Y from -10 to 0 (the former Z), the top the former Y maximum.
  ASSERT_EQ(load(), 0);
  EXPECT_NEAR(g_workOrigin[1], -10.0, 1e-9);
  EXPECT_NEAR(g_workGridMax[1], 0.0, 1e-9);
  EXPECT_NEAR(g_workGridMax[2], 4.0, 1e-5);
  EXPECT_EQ(g_workFileType, 6);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(ScratchFiles().empty());

  headless::ClearRecords();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 100;  // less than a DMF head
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const intptr_t result = load();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Write Error");
  EXPECT_EQ(Boxes()[0].caption, "Disk Over?");
  EXPECT_TRUE(ScratchFiles().empty());
  // The plug-in's work, unturned.
  EXPECT_EQ(g_workState, 1u);
  EXPECT_NEAR(g_workOrigin[1], 0.0, 1e-9);
  EXPECT_NEAR(g_workGridMax[1], 4.0, 1e-9);
  EXPECT_NEAR(g_workGridMax[2], 10.0, 1e-6);
  EXPECT_EQ(std::string(g_workLoadRefusal), Path("part.vkload") + " - Disk Over? Write Error");
}

}  // namespace
