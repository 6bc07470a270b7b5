// Files dropped onto the main window: the five passes in their order, one
// file per pass, the suffix rules, the flags the commands read, and the
// refusal of a drop while a run or a job is in progress.
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/drop_files.h"
#include "app/run_state.h"
#include "config/settings.h"
#include "nc/run_state.h"
#include "tests/app/command_fixture.h"

namespace {

// One command as the handler saw it: its id, the path it would take and both drop flags at that
// moment. The defaulted comparison lets a test match a whole sequence at once, order included.
struct Sent {
  uint32_t id;
  std::string path;
  int32_t pathFromDrop;
  int32_t workFromDrop;
  bool operator==(const Sent&) const = default;
};
// Global because Recorder is a plain function with no fixture to write to; SetUp empties it.
std::vector<Sent> g_sent;

// Records the command with the path it would take, and takes the path as
// the commands do (the flag cleared).
intptr_t Recorder(platform::WindowHandle, uint32_t id, uintptr_t, intptr_t) {
  const char* path = id == CMD_MACHINE_FILE      ? g_mtlPath
                     : id == CMD_CONTROLLER_FILE ? g_ctlPath
                     : id == CMD_TOOL_FILE       ? g_ttlPath
                     : id == CMD_LOAD_WORK       ? g_workPath
                                                 : g_ncPath;
  // The flags are copied before g_pathFromDrop is cleared, otherwise every entry would show 0.
  // g_workFromDrop is left alone here, so a test can check that the drop code resets it.
  g_sent.push_back({id, path, g_pathFromDrop, g_workFromDrop});
  g_pathFromDrop = 0;
  return 0;
}

class DragAndDrop : public CommandTest {
 protected:
  static constexpr uint32_t IDS[5] = {CMD_MACHINE_FILE, CMD_CONTROLLER_FILE, CMD_TOOL_FILE, CMD_LOAD_WORK,
                                      CMD_SELECT_NC};
  void SetUp() override {
    CommandTest::SetUp();
    g_sent.clear();
    for (int i = 0; i < 5; ++i) {
      // The former handler is kept under the same index as its id, so that TearDown can put each
      // one back.
      saved_[i] = *CommandHandlerSlot(IDS[i]);
      RegisterCommandHandler(IDS[i], Recorder);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 5; ++i) *CommandHandlerSlot(IDS[i]) = saved_[i];
    g_runMode = 0;
    g_backgroundJob = 0;
    CommandTest::TearDown();
  }
  void Drop(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    // A name holding "://" goes in unchanged; joining it to the test folder would turn the URL
    // into a local path.
    for (const std::string& name : names) paths.push_back(name.find("://") == std::string::npos ? Path(name) : name);
    platform::headless::DropFiles(g_mainWindow, paths, {300, 300});
    // Lets queued messages reach Recorder before a test reads g_sent.
    platform::headless::RunUntilIdle();
  }
  CommandHandler saved_[5] = {};
};

TEST_F(DragAndDrop, TablesThenWorkThenProgramEachWithItsPath) {
  // The files are dropped as program, tool table, work, but are expected as tool table, work,
  // program: the order comes from the passes, not from the list. Only the program is sent with the
  // work flag at 1, because a work came in the same drop.
  Drop({"part.nc", "tools.TTL", "block.DMF"});
  const std::vector<Sent> expected = {{CMD_TOOL_FILE, Path("tools.TTL"), 1, 0},
                                      {CMD_LOAD_WORK, Path("block.DMF"), 1, 0},
                                      {CMD_SELECT_NC, Path("part.nc"), 1, 1}};
  EXPECT_EQ(g_sent, expected);
  EXPECT_EQ(g_workFromDrop, 0);
}

TEST_F(DragAndDrop, EachPassTakesTheFirstFileItMatches) {
  // Names go in, ids and paths come out in pass order. Of a.nc and b.nc only a.nc is sent. The
  // suffixes .INI, .dme and .lnk end up in the program pass, and a URL sends nothing.
  struct Case {
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    std::vector<std::string> paths;
  } cases[] = {
      {{"a.nc", "b.nc"}, {CMD_SELECT_NC}, {"a.nc"}},
      {{"m.mtl", "c.ctl", "w.stl"}, {CMD_MACHINE_FILE, CMD_CONTROLLER_FILE, CMD_LOAD_WORK}, {"m.mtl", "c.ctl", "w.stl"}},
      {{"settings.INI"}, {CMD_SELECT_NC}, {"settings.INI"}},
      {{"old.dme"}, {CMD_SELECT_NC}, {"old.dme"}},
      {{"link.lnk"}, {CMD_SELECT_NC}, {"link.lnk"}},
      {{"w.dmf", "x.DMF"}, {CMD_LOAD_WORK}, {"w.dmf"}},
      {{"https://example.com/a.nc"}, {}, {}},
  };
  for (const Case& c : cases) {
    g_sent.clear();
    Drop(c.names);
    // Must stop the test on a mismatch, since the loop below indexes g_sent by the expected count.
    ASSERT_EQ(g_sent.size(), c.ids.size()) << c.names[0];
    for (size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(g_sent[i].id, c.ids[i]) << c.names[0];
      EXPECT_EQ(g_sent[i].path, Path(c.paths[i])) << c.names[0];
    }
  }
}

TEST_F(DragAndDrop, ALoadPluginSuffixIsAWork) {
  // The plug-in registers its suffix in lower case and the file has it in upper case, so the match
  // has to ignore case.
  FakeLoadSlot(0, "Points", ".xyz");
  Drop({"cloud.XYZ"});
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].id, CMD_LOAD_WORK);
}

TEST_F(DragAndDrop, ADropDuringARunOrAJobSendsNothing) {
  g_runMode = 1;
  Drop({"part.nc", "block.DMF"});
  // The run flag is cleared first, so that the second drop is held back by the job alone.
  g_runMode = 0;
  g_backgroundJob = 1;
  Drop({"part.nc", "block.DMF"});
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(DragAndDrop, ALongPathArrivesWhole) {
  // The name is filled up so that the full path has exactly 300 characters: with a folder prefix
  // of 20, 277 letters and the 3 of ".nc".
  const std::string name = std::string(300 - Path("").size() - 3, 'n') + ".nc";
  Drop({name});
  ASSERT_EQ(g_sent.size(), 1u);
  EXPECT_EQ(g_sent[0].path.size(), 300u);
  EXPECT_EQ(g_sent[0].path, Path(name));
}

}  // namespace
