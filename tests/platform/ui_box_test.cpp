// Message boxes and the standard dialogs on the headless backend: scripted
// answers, the defaults of a run without display and their log lines.
#include <array>
#include <filesystem>
#include <fstream>

#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;
using uitest::HeadlessUi;

using PlatformUiBox = HeadlessUi;

TEST_F(PlatformUiBox, AYesNoBoxIsAnsweredFromTheScriptWithItsOwnerDisabled) {
  WindowHandle main = MakeWindow();
  bool ownerDisabled = false;
  // The callback runs while the box is open, the only time at which the disabled owner can be
  // observed. The script has to be set before MessageBox, which returns only when the box is
  // answered.
  headless::ScriptMessageBox(headless::BoxScript{AnswerNo, 0, [&] {
    ownerDisabled = !IsWindowEnabled(main);
    return true;
  }, 1000});
  int answer = MessageBox(main, "Overwrite the work?", "Save", BoxYesNo | BoxIconQuestion | BoxTopMost);
  EXPECT_EQ(answer, AnswerNo);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(main));

  std::vector<headless::ModalRecord> records = headless::ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, headless::ModalKind::MessageBox);
  EXPECT_EQ(records[0].text, "Overwrite the work?");
  EXPECT_EQ(records[0].caption, "Save");
  EXPECT_EQ(records[0].flags, BoxYesNo | BoxIconQuestion | BoxTopMost);
  EXPECT_EQ(records[0].answer, AnswerNo);
  EXPECT_TRUE(records[0].scripted);
}

TEST_F(PlatformUiBox, AScriptedBoxCanStayOpenWhileVirtualTimePasses) {
  WindowHandle main = MakeWindow();
  SetTimer(main, 3, 40);
  headless::ScriptMessageBox(headless::BoxScript{AnswerYes, 200, {}, 0});
  EXPECT_EQ(MessageBox(main, "Go on?", "Run", BoxYesNo), AnswerYes);
  // The box stays open for 200 ms of virtual time. A 40 ms timer fires at 40, 80, 120, 160 and
  // 200, so the tick that falls on the closing time counts as well.
  EXPECT_EQ(uitest::Messages(MsgTimer).size(), 5u);
  EXPECT_EQ(headless::Now(), 200u);
}

TEST_F(PlatformUiBox, WithoutAScriptEveryQuestionTakesItsDefaultAndIsLogged) {
  std::vector<std::string> log;
  SetUnattendedLog([&](const std::string& line) { log.push_back(line); });
  WindowHandle main = MakeWindow();

  EXPECT_EQ(MessageBox(main, "Tool not found", "Error", BoxOk), AnswerOk);
  EXPECT_EQ(MessageBox(main, "Continue?", "Run", BoxYesNo | BoxIconQuestion), AnswerYes);
  // The default button decides the answer: the Yes/No box above takes Yes, and BoxDefaultSecond
  // moves the default to No.
  EXPECT_EQ(MessageBox(main, "Delete?", "Work", BoxYesNo | BoxDefaultSecond), AnswerNo);

  DialogTemplate layout;
  layout.id = 214;
  layout.caption = "Tool";
  layout.area = Rect{0, 0, 100, 60};
  // The only button is OK, so the Cancel expected below cannot come from a control of the
  // template.
  layout.controls = {{AnswerOk, ControlKind::DefaultPushButton, "OK", Rect{10, 40, 50, 54}, 0}};
  // Ends the dialog with the id of whatever command arrives, so the result of DialogBox shows
  // which command the run without a script delivered.
  auto proc = [](WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
    if (message == MsgCommand) EndDialog(dialog, static_cast<intptr_t>(LowWord(wparam)));
    return message == MsgCommand;
  };
  EXPECT_EQ(DialogBox(layout, main, proc, 0), AnswerCancel);
  // A procedure that ignores Cancel is still ended: the run never waits.
  auto stubborn = [](WindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
  EXPECT_EQ(DialogBox(layout, main, stubborn, 0), AnswerCancel);

  FileDialogRequest request;
  request.owner = main;
  request.title = "NC DATA FILE";
  EXPECT_FALSE(ChooseFile(request).chosen);
  // The value is set beforehand so that the check after the call can tell that a cancelled dialog
  // leaves the caller's colour alone.
  Color colour = 0x123456;
  std::array<Color, 16> custom{};
  EXPECT_FALSE(ChooseColour(main, &colour, &custom));
  EXPECT_EQ(colour, 0x123456u);
  PrintSetup setup;
  EXPECT_FALSE(ShowPrintDialog(main, &setup));
  EXPECT_TRUE(IsWindowEnabled(main));

  // Three message boxes, two template dialogs and one file, one colour and one print dialog make
  // eight lines. log[4] belongs to the procedure that ignores Cancel, so the file dialog is at
  // index 5.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], "No display: message box \"Error\" \"Tool not found\" answered OK by default");
  EXPECT_EQ(log[1], "No display: message box \"Run\" \"Continue?\" answered Yes by default");
  EXPECT_EQ(log[2], "No display: message box \"Work\" \"Delete?\" answered No by default");
  EXPECT_EQ(log[3], "No display: dialog 214 \"Tool\" closed with Cancel by default");
  EXPECT_EQ(log[5], "No display: file dialog \"NC DATA FILE\" cancelled by default");
  for (const headless::ModalRecord& r : headless::ModalRecords()) EXPECT_FALSE(r.scripted);
}

// Gives each file dialog test a real folder holding one file, part.STL, so that the existence and
// overwrite rules have something to act on.
class PlatformUiFileDialog : public HeadlessUi {
 protected:
  void SetUp() override {
    HeadlessUi::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("vornak_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "part.STL") << "solid\n";
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    HeadlessUi::TearDown();
  }
  // Opening demands an existing file and saving asks before overwriting, so the one flag switches
  // both rules. Filters count from 1, which makes 3 the combined pattern; index 0 stands for the
  // custom filter.
  FileDialogRequest Request(bool save) const {
    FileDialogRequest r;
    r.save = save;
    r.title = save ? "Save Work" : "DMF";
    r.filters = {{"DMF(*.DMF)", "*.DMF"}, {"STL Format(*.STL)", "*.STL"}, {"MODEL(*.DMF;*.STL)", "*.DMF;*.STL"}};
    r.customFilter = {"user specified files", "*.NC"};
    r.filterIndex = 3;
    r.startFolder = folder_.string();
    r.mustExist = !save;
    r.overwritePrompt = save;
    return r;
  }
  std::filesystem::path folder_;
};

TEST_F(PlatformUiFileDialog, AFileChoiceReturnsThePathAndTheFilterIndex) {
  // The second field is the typed name and the third the filter index. "part" with filter 2
  // becomes part.STL, the file that SetUp wrote, so it passes the existence rule.
  headless::ScriptFileChoice(headless::FileScript{false, "part", 2, true});
  FileDialogResult open = ChooseFile(Request(false));
  ASSERT_TRUE(open.chosen);
  EXPECT_EQ(open.path, (folder_ / "part.STL").string());  // the selected filter's suffix
  EXPECT_EQ(open.filterIndex, 2u);
  EXPECT_EQ(open.customPattern, "*.NC");

  // The name already has a suffix and gets no other, so it is refused purely because the folder
  // has no such file.
  headless::ScriptFileChoice(headless::FileScript{false, "missing.DMF", 1, true});
  EXPECT_FALSE(ChooseFile(Request(false)).chosen);  // must exist

  headless::ScriptFileChoice(headless::FileScript{false, "part.STL", 2, false});
  EXPECT_FALSE(ChooseFile(Request(true)).chosen);  // overwrite declined
  // The added suffix makes this the existing part.STL again. The last field now accepts
  // overwriting, where the script before declined it.
  headless::ScriptFileChoice(headless::FileScript{false, "part", 2, true});
  FileDialogResult save = ChooseFile(Request(true));
  EXPECT_TRUE(save.chosen);
  headless::ScriptFileChoice(headless::FileScript{false, "new", 0, true});
  save = ChooseFile(Request(true));
  ASSERT_TRUE(save.chosen);
  EXPECT_EQ(save.path, (folder_ / "new.NC").string());  // index 0: the custom filter
  EXPECT_EQ(save.filterIndex, 0u);

  // With the first field true the user cancels the dialog, whatever the other fields say.
  headless::ScriptFileChoice(headless::FileScript{true, "", 1, true});
  EXPECT_FALSE(ChooseFile(Request(false)).chosen);
  std::vector<headless::ModalRecord> records = headless::ModalRecords();
  // Refused and cancelled choices are recorded too, one for each of the six scripts. For a file
  // dialog flags holds the chosen filter index, and the refused missing file appears as Cancel.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].flags, 2u);
  EXPECT_EQ(records[0].answer, AnswerOk);
  EXPECT_EQ(records[1].answer, AnswerCancel);
}

TEST(PlatformUiFileFilter, ANameWithoutSuffixGetsTheFiltersFirstSuffix) {
  struct Case {
    const char* path;
    const char* pattern;
    const char* expected;
  };
  // A suffix is added only to a name that has none, and only from a pattern that names a definite
  // one. With several patterns the first counts, so "*.DMF;*.STL" gives .DMF.
  const Case cases[] = {
      {"/w/part", "*.STL", "/w/part.STL"},
      {"/w/part", "*.DMF;*.STL", "/w/part.DMF"},
      {"/w/part.dmf", "*.STL", "/w/part.dmf"},   // has a suffix
      {"/w.d/part", "*.NC", "/w.d/part.NC"},     // a dot in the folder does not count
      {"/w/part", "*.*", "/w/part"},
      {"/w/part", "", "/w/part"},
      {"/w/part", "tmp*", "/w/part"},
      {"/w/", "*.NC", "/w/"},                    // no name
  };
  for (const Case& c : cases) EXPECT_EQ(AddFilterSuffix(c.path, c.pattern), c.expected) << c.path << " " << c.pattern;

  FileDialogRequest r;
  r.filters = {{"a", "*.A"}, {"b", "*.B"}};
  r.customFilter = {"c", "*.C"};
  // Index 0 is the custom filter and the list starts at 1, so 2 is the second entry. 3 lies past
  // the two filters and gives an empty pattern, not an error.
  EXPECT_EQ(FilterPattern(r, 0), "*.C");
  EXPECT_EQ(FilterPattern(r, 2), "*.B");
  EXPECT_EQ(FilterPattern(r, 3), "");
}

using PlatformUiStandardDialogs = HeadlessUi;

TEST_F(PlatformUiStandardDialogs, ColourPrintAndClipboardTakeScriptsAndAreRecorded) {
  WindowHandle main = MakeWindow();
  std::array<Color, 16> custom;
  custom.fill(0xFFFFFF);
  Color colour = 0x0000FF;
  // Sets the chosen colour and two custom slots. Slot 3 must change and its neighbour stay white;
  // slot 16 lies just past the last valid index, 15, and must not be written.
  headless::ScriptColourChoice(headless::ColourScript{false, 0x00FF00, {{3, 0x112233}, {16, 0x1}}});
  EXPECT_TRUE(ChooseColour(main, &colour, &custom));
  EXPECT_EQ(colour, 0x00FF00u);
  EXPECT_EQ(custom[3], 0x112233u);
  EXPECT_EQ(custom[4], 0xFFFFFFu);

  PrintSetup setup;
  // Set before the printer is asked, since the page size depends on it: a landscape page has to be
  // wider than high.
  setup.landscape = true;
  ASSERT_TRUE(GetDefaultPrinter(&setup));
  EXPECT_GT(setup.page.width, setup.page.height);
  headless::ScriptPrintDialog(true, 3);
  ASSERT_TRUE(ShowPrintDialog(main, &setup));
  Surface* image = CreateSurface(4, 3);
  DeviceContext* dc = CreateDeviceContext(image);
  // One coloured pixel on an otherwise black surface lets the clipboard check below see whether
  // the copy is shifted or has its rows and columns swapped.
  SetPixel(dc, 2, 1, Rgb(10, 20, 30));
  EXPECT_TRUE(PrintImage(setup, image, Rect{-5, 0, 4, 3}, Rect{0, 0, 25, 19}));
  ASSERT_EQ(headless::PrintRecords().size(), 1u);
  EXPECT_EQ(headless::PrintRecords()[0].pages, 3);
  EXPECT_EQ(headless::PrintRecords()[0].area, (Rect{0, 0, 4, 3}));  // cut to the surface
  EXPECT_FALSE(PrintImage(setup, nullptr, Rect{0, 0, 4, 3}, Rect{0, 0, 25, 19}));
  // The source starts at x = 4 on a surface 4 pixels wide, so cutting it to the surface leaves
  // nothing to print.
  EXPECT_FALSE(PrintImage(setup, image, Rect{4, 0, 8, 3}, Rect{0, 0, 25, 19}));
  headless::SetPrinterAvailable(false);
  PrintSetup none;
  EXPECT_FALSE(GetDefaultPrinter(&none));

  EXPECT_TRUE(CopyBitmapToClipboard(image, Rect{1, 1, 3, 3}));
  headless::ClipboardBitmap clip = headless::Clipboard();
  // The area from (1,1) to (3,3) excludes its right and bottom edge, which gives 2 by 2 pixels
  // stored row by row. The pixel painted at (2,1) lands at column 1 of row 0, so at index 1.
  EXPECT_EQ(clip.size, (Size{2, 2}));
  ASSERT_EQ(clip.pixels.size(), 4u);
  EXPECT_EQ(PixelToColor(clip.pixels[1]), Rgb(10, 20, 30));
  EXPECT_EQ(PixelToColor(clip.pixels[0]), Rgb(0, 0, 0));
  // An empty area is refused, so the caller learns that nothing was copied.
  EXPECT_FALSE(CopyBitmapToClipboard(image, Rect{}));
  DeleteDeviceContext(dc);
  DeleteSurface(image);
}

}  // namespace
