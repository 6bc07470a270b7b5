// The file dialogs: extension matching, patterns, composed filter lists,
// remembered filters, the OK relabel, the preset name and Cancel.
#include "app/file_dialogs.h"

#include "tests/app/command_fixture.h"

namespace {

using platform::headless::FileDialogRequests;

// An entry matches when the name ends with it, whatever the case, and a list matches when one
// entry does. An empty entry matches any name, so "", ".a;" and ".a;;.b" let everything through.
// An entry longer than the name, such as ".abc" for "x.c", cannot match.
TEST(FileDialogMatch, ExtensionListTable) {
  struct Case {
    const char* list;
    const char* name;
    int32_t expected;
  } cases[] = {
      {".nc", "PART.NC", 1},      {".abc", "x.c", 0},          {".a;", "anything", 1},
      {".DMF;.STL", "a.stl", 1},  {".DMF;.STL", "a.stx", 0},   {".a;;.b", "zz", 1},
      {"", "x", 1},               {".NC", "", 0},              {"nc", "part.nc", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesExtensionList(c.list, c.name), c.expected) << c.list << " " << c.name;
  platform::Module empty;
  // With a module given, its handle is checked first: an empty one gives 0 even though the suffix
  // fits.
  EXPECT_EQ(MatchesExtensionList(empty, "part.nc", ".nc"), 0);
  // Any address will do as a handle here, since it only has to differ from null.
  platform::Module loaded{&empty};
  EXPECT_EQ(MatchesExtensionList(loaded, "part.nc", ".nc"), 1);
}

// The star is put only before entries that start with a dot, so "a;b" comes back unchanged.
TEST(FileDialogMatch, PatternFromExtensionList) {
  EXPECT_EQ(ExtensionListToPattern(".abc"), "*.abc");
  EXPECT_EQ(ExtensionListToPattern(".a;.b"), "*.a;*.b");
  EXPECT_EQ(ExtensionListToPattern("a;b"), "a;b");
}

class FileDialogTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_languageEnglish = 1;
    folderBuffer_[0] = '\0';
    // The dialogs get this buffer as their start folder and may write to it, so it is filled anew
    // for each test.
    std::snprintf(folderBuffer_, sizeof folderBuffer_, "%s", folder_.c_str());
  }
  char folderBuffer_[256] = "";
  char path_[256] = "";
};

// A cancelled dialog still leaves its request on record, so the filter list can be read without
// choosing a file. The base list has three entries, and plug-ins follow from index 3.
TEST_F(FileDialogTest, ModelListGetsOneEntryPerLoadedSlotAfterTheBaseList) {
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
  ASSERT_EQ(FileDialogRequests().back().filters.size(), 3u);

  FakeLoadSlot(1, "Second", ".b");
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
  auto filters = FileDialogRequests().back().filters;
  ASSERT_EQ(filters.size(), 4u);
  EXPECT_EQ(filters[2].pattern, "*.DMF;*.STL");
  EXPECT_EQ(filters[3].description, "Second");
  EXPECT_EQ(filters[3].pattern, "*.b");

  // Slots 0 and 2 are filled after slot 1, yet the entries must come in slot order, not in loading
  // order.
  FakeLoadSlot(0, "First", ".a;.aa");
  FakeLoadSlot(2, "Third", ".c");
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
  filters = FileDialogRequests().back().filters;
  ASSERT_EQ(filters.size(), 6u);
  EXPECT_EQ(filters[3].pattern, "*.a;*.aa");
  EXPECT_EQ(filters[4].pattern, "*.b");
  EXPECT_EQ(filters[5].pattern, "*.c");
}

TEST_F(FileDialogTest, PluginFiltersAreNumberedByTheSlotsInUse) {
  FakeLoadSlot(1, "Second", ".b");
  WriteText("part.b", "x");
  // Filter numbers start at 1: after the three base entries, number 4 is the first plug-in in use,
  // although it sits in slot 1.
  ChooseFile("part.b", 4);
  ASSERT_EQ(ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_), 1);
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
  EXPECT_EQ(FileDialogRequests().back().startName, "*.b");

  g_savePluginCount = 3;
  // Any non-null handle marks the slot as loaded; slots 0 and 2 stay empty.
  g_savePlugins[1].module.handle = this;
  std::snprintf(g_savePluginKindName[1], PLUGIN_NAME_SIZE, "Writer");
  std::snprintf(g_savePluginExtensions[1], PLUGIN_EXTENSION_SIZE, ".w");
  ChooseFile("out", 7);
  ASSERT_EQ(ChooseSaveFile(g_mainWindow, SAVE_WORK, folderBuffer_, path_), 1);
  EXPECT_EQ(FileDialogRequests().back().filters.size(), 7u);
  EXPECT_EQ(std::string(path_), Path("out.w"));
  // Filter 7 is the first one after the six base entries, but the stored kind goes by slot: the
  // empty slot 0 still counts, so slot 1 gives 8 and not 7.
  EXPECT_EQ(g_workSaveKind, 8);
}

TEST_F(FileDialogTest, ModelDialogRemembersTheChosenFilter) {
  WriteText("part.stl", "solid x\nendsolid x\n");
  ChooseFile("part.stl", 2);
  ASSERT_EQ(ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_), 1);
  // The request holds the filter set when the dialog opened, 3, not the 2 chosen in it. The choice
  // shows up in the next request.
  EXPECT_EQ(FileDialogRequests().back().filterIndex, 3u);
  EXPECT_EQ(FileDialogRequests().back().startName, "*.DMF;*.STL");
  EXPECT_EQ(std::string(path_), Path("part.stl"));
  EXPECT_EQ(std::string(folderBuffer_), folder_);
  EXPECT_EQ(g_workFileType, 2);

  CancelFile();
  // Cancelling returns 0 and must not disturb the remembered filter 2, which also supplies the
  // pattern in the name field.
  EXPECT_EQ(ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_), 0);
  EXPECT_EQ(FileDialogRequests().back().filterIndex, 2u);
  EXPECT_EQ(FileDialogRequests().back().startName, "*.STL");
  // The Basic Model dialog keeps its own index.
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_BASIC_MODEL, folderBuffer_, path_);
  EXPECT_EQ(FileDialogRequests().back().filterIndex, 3u);
  EXPECT_EQ(FileDialogRequests().back().title, "Basis Model");
}

// The flags are added one after the other, so each row proves that its label wins over all those
// before it. With all four set, "&GO" is shown.
TEST_F(FileDialogTest, PurposeFlagsRelabelOkInTheirOrder) {
  struct Case {
    int32_t* flag;
    const char* label;
  } cases[] = {{&g_openForMerge, "&Merge"}, {&g_basicModelDialog, "&OK"}, {&g_reversePressOnLoad, "&Reverse"},
               {&g_openForSwing, "&GO"}};
  for (const Case& c : cases) {
    *c.flag = 1;  // flags stay set: each later one takes precedence
    CancelFile();
    ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
    EXPECT_EQ(FileDialogRequests().back().okLabel, c.label);
  }
  // The flags are globals and would relabel the dialogs of later tests. With none set the label is
  // empty.
  g_openForSwing = g_reversePressOnLoad = g_basicModelDialog = g_openForMerge = 0;
  CancelFile();
  ChooseOpenFile(g_mainWindow, OPEN_WORK_MODEL, folderBuffer_, path_);
  EXPECT_EQ(FileDialogRequests().back().okLabel, "");
}

// The chosen filter supplies both suffix and kind: 1 turns "part" into "part.DMF", and 3 turns
// "mesh" into "mesh.STL".
TEST_F(FileDialogTest, SaveNameWithoutSuffixGetsTheFilterSuffix) {
  ChooseFile("part", 1);
  ASSERT_EQ(ChooseSaveFile(g_mainWindow, SAVE_WORK, folderBuffer_, path_), 1);
  EXPECT_EQ(std::string(path_), Path("part.DMF"));
  EXPECT_EQ(g_workSaveKind, 1);
  ChooseFile("mesh", 3);
  ASSERT_EQ(ChooseSaveFile(g_mainWindow, SAVE_WORK, folderBuffer_, path_), 1);
  EXPECT_EQ(std::string(path_), Path("mesh.STL"));
  EXPECT_EQ(g_workSaveKind, 3);
  // The index the dialog opened with, not the 3 chosen in it.
  EXPECT_EQ(FileDialogRequests().back().filterIndex, 1u);
  EXPECT_EQ(FileDialogRequests().back().filters.size(), 6u);
  EXPECT_EQ(FileDialogRequests().back().filters[5].description, "VRML2.0/Points(*.WRL)");
}

TEST_F(FileDialogTest, ProposedNameWithDotsReachesTheNameFieldAndCancelKeepsBuffers) {
  // The name has two dots, so cutting it at the first one would lose ".b.dmf".
  std::snprintf(path_, sizeof path_, "a.b.dmf");
  CancelFile();
  EXPECT_EQ(ChooseSaveFile(g_mainWindow, SAVE_WORK, folderBuffer_, path_), 0);
  EXPECT_EQ(FileDialogRequests().back().startName, "a.b.dmf");
  EXPECT_EQ(std::string(path_), "a.b.dmf");
  EXPECT_EQ(std::string(folderBuffer_), folder_);
  // The preset name is used up by this dialog, even a cancelled one, so it cannot turn up in the
  // next.
  EXPECT_EQ(g_presetFileNamePending, 0);
}

// A pattern in the path buffer is no file name: it becomes the custom filter, selected by index 0,
// and the name field stays empty. Cancel leaves the pattern in the buffer for the next call.
TEST_F(FileDialogTest, NcDialogOffersTheUserPatternAsCustomFilter) {
  std::snprintf(path_, sizeof path_, "*.TAP");
  CancelFile();
  EXPECT_EQ(ChooseNcFile(g_mainWindow, folderBuffer_, path_), 0);
  const platform::FileDialogRequest request = FileDialogRequests().back();
  EXPECT_EQ(request.customFilter.description, "user specified files");
  EXPECT_EQ(request.customFilter.pattern, "*.TAP");
  EXPECT_EQ(request.filterIndex, 0u);
  EXPECT_EQ(request.startName, "");
  EXPECT_EQ(request.title, "NC DATA FILE");
  EXPECT_EQ(std::string(path_), "*.TAP");
}

}  // namespace
