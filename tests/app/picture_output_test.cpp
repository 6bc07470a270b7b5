/*
 * Tests the commands that give out the current view, as a PNG file, on the clipboard or on a
 * printer, and the one that writes the NC path. A test makes a work where it needs one, scripts
 * the user's answers to the coming dialogs, then sends the command or key to the main window. The
 * answers must be scripted beforehand because a dialog opens and closes while the command runs.
 * Results are read from the platform's records, from the files in the test folder and from the
 * back buffer, which is the reference for copied and printed pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/picture_output.h"
#include "app/work_loading.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "cutting/picked_path.h"
#include "platform/common_dialogs.h"
#include "platform/message_box.h"
#include "tests/app/keyboard_fixture.h"

namespace {

class PictureOutput : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    g_displayGuidance = 2;
    // Both output folders point to the test folder, so chosen names end up where Path and
    // FilesEnding look. This has to follow the base SetUp, from which folder_ comes.
    std::snprintf(g_dmfFolder, sizeof g_dmfFolder, "%s", folder_.c_str());
    std::snprintf(g_ncFolder, sizeof g_ncFolder, "%s", folder_.c_str());
    // Comes last so that dialogs recorded during the set-up are not counted by a test.
    platform::headless::ClearRecords();
  }
  void TearDown() override {
    g_displayGuidance = 2;
    g_meshMode = 0;
    // One test takes the printer away; it is given back here so that the change cannot reach later
    // tests, even after a failed assertion.
    platform::headless::SetPrinterAvailable(true);
    KeyboardTest::TearDown();
  }
  // The "Detail Display?" boxes shown since the records were cleared.
  static int DetailQuestions() {
    int count = 0;
    for (const auto& r : platform::headless::ModalRecords())
      if (r.kind == platform::headless::ModalKind::MessageBox && r.caption == LanguageText("現在表示が間引かれています", "Skip Displaying"))
        ++count;
    return count;
  }
  // SendMessage returns only after the window has handled the command, and RunUntilIdle then works
  // off what that left in the queue, so callers can check results at once.
  static void Command(uint32_t id) {
    platform::SendMessage(g_mainWindow, platform::MsgCommand, id, 0);
    platform::headless::RunUntilIdle();
  }
  static void ChooseFile(const std::string& name) {
    platform::headless::FileScript script;
    script.name = name;
    platform::headless::ScriptFileChoice(script);
  }
  static void CancelFile() {
    platform::headless::FileScript script;
    script.cancel = true;
    platform::headless::ScriptFileChoice(script);
  }
  std::vector<std::string> FilesEnding(const std::string& suffix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // The length is compared first because the subtraction is unsigned: for a name shorter than
      // the suffix it would wrap to a huge position and compare would throw.
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(name);
    }
    // The order of a directory listing is not specified, so callers use only the number of names.
    return names;
  }
  // Width and height from a PNG file's header (0, 0 when it is none).
  static std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A PNG starts with an 8-byte signature, then the header chunk's length and type of 4 bytes
    // each. The width is therefore at byte 16 and the height at byte 20, which takes 24 bytes in
    // all.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto word = [&](size_t at) {
      uint32_t v = 0;
      // PNG numbers have the high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. The cast to
      // uint8_t keeps bytes above 127 from being sign-extended into the upper bits.
      for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
      return v;
    };
    return {word(16), word(20)};
  }
  static std::vector<uint32_t> BackBufferView() {
    std::vector<uint32_t> pixels;
    for (int32_t y = g_viewRect.top; y < g_viewRect.bottom; ++y) {
      const uint32_t* row = platform::SurfaceRow(g_backBufferBitmap, y);
      // Only the columns of the view are taken, right and bottom excluded, so the rows lie packed
      // and can be compared directly with clipboard or printer pixels.
      pixels.insert(pixels.end(), row + g_viewRect.left, row + g_viewRect.right);
    }
    return pixels;
  }
  // A work seen from far away, its last rendering thinned (or not).
  void ThinnedWork(bool thinned) {
    ASSERT_NO_FATAL_FAILURE(MakeWork());
    // A scale twenty times smaller packs the grid so tightly that the next rendering skips cells.
    if (thinned) g_view.scale *= 0.05;
    g_optimizeDrawing = 1;
    SetDisplayStep(1);
    ProjectWorkGrid();
    g_fullRepaint = 1;
    platform::InvalidateRect(g_mainWindow, nullptr, false);
    // Paints now instead of at the next idle time, so the check below sees the step this rendering
    // really used.
    platform::UpdateWindow(g_mainWindow);
    // Stops the test if the wanted state was not reached; otherwise a case could pass without
    // having a thinned picture at all.
    ASSERT_EQ(g_renderedDisplayStep > 1, thinned);
  }
};

// The refinement: asked only for a thinned picture without mesh; afterwards
// mesh, display step and visible range are as before.
TEST_F(PictureOutput, RefinementTable) {
  struct Case {
    bool thinned;
    int32_t mesh;
    int32_t answer;  // "DETAIL" and YES answered Yes: 1; YES answered No, NO: 0
    bool asked, refined;
  };
  const Case cases[] = {{true, 0, 1, true, true},   {true, 0, 0, true, false}, {true, 1, 1, false, false},
                        {false, 0, 1, false, false}, {false, 1, 1, false, false}};
  // An ASSERT inside ThinnedWork only leaves that function, so the wrapper is needed to end the
  // test as well.
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ThinnedWork(c.thinned));
    // The rendered mode is set along with the mode itself, so the existing picture counts as drawn
    // with that mesh without another repaint.
    g_meshMode = g_renderedMeshMode = c.mesh;
    const int32_t step = g_displayStep;
    const int32_t visible[4] = {g_visibleCells, g_visibleCellsLastColumn, g_visibleCellsFirstRow,
                                g_visibleCellsLastRow};
    // "DISPLAY GUIDANCE" YES asks; the user answers the box.
    g_displayGuidance = 1;
    if (c.asked) {
      platform::headless::BoxScript answer;
      answer.answer = c.answer == 1 ? platform::AnswerYes : platform::AnswerNo;
      platform::headless::ScriptMessageBox(answer);
    }
    platform::headless::ClearRecords();
    // A later rise in the number of presents shows that the picture was drawn again, which should
    // happen only when the user agreed.
    const int presents = platform::headless::PresentCount(g_mainWindow);
    // Cancelling the file choice limits the case to the refinement, which takes place even though
    // no file follows.
    CancelFile();
    Command(CMD_SAVE_IMAGE);
    const std::string label = std::to_string(c.thinned) + " mesh " + std::to_string(c.mesh) + " answer " +
                              std::to_string(c.answer);
    EXPECT_EQ(DetailQuestions(), c.asked ? 1 : 0) << label;
    EXPECT_EQ(platform::headless::PresentCount(g_mainWindow) > presents, c.refined) << label;
    if (c.refined) {
      EXPECT_EQ(g_renderedDisplayStep, 1) << label;
    }
    // Refining draws with step 1 for a moment, so mesh, step and visible cells are compared with
    // the values taken before the command.
    EXPECT_EQ(g_meshMode, c.mesh) << label;
    EXPECT_EQ(g_displayStep, step) << label;
    const int32_t after[4] = {g_visibleCells, g_visibleCellsLastColumn, g_visibleCellsFirstRow,
                              g_visibleCellsLastRow};
    EXPECT_TRUE(std::equal(visible, visible + 4, after)) << label;
    // The next case makes its own work, so this one is freed first.
    FreeWorkGrid();
  }
  EXPECT_TRUE(FilesEnding(".png").empty()) << "Cancel writes nothing";
}

TEST_F(PictureOutput, SavedImageIsTheViewWithToolAndTripod) {
  ASSERT_NO_FATAL_FAILURE(ThinnedWork(false));
  g_toolDisplay = 1;
  // Taken before the command, since saving itself draws the tool and tripod into the buffer.
  const std::vector<uint32_t> plain = BackBufferView();
  std::snprintf(g_imageFileName, sizeof g_imageFileName, "%s", "part");
  ChooseFile("view.png");
  Command(CMD_SAVE_IMAGE);
  EXPECT_EQ(PngSize(Path("view.png")), std::make_pair(static_cast<uint32_t>(g_viewWidth),
                                                      static_cast<uint32_t>(g_viewHeight)));
  EXPECT_EQ(std::string(g_imageFileName), Path("view.png")) << "the chosen path is kept";
  EXPECT_NE(BackBufferView(), plain) << "tool and tripod are drawn into the back buffer";
}

TEST_F(PictureOutput, QuickImageNeedsAWorkThenReplacesTmpPngAndOpensIt) {
  platform::SetForegroundWindow(g_mainWindow);
  // Control stays held for both presses of P, the one without a work and the one with it.
  Hold(platform::KeyControl);
  Key('P');
  EXPECT_TRUE(FilesEnding(".png").empty());
  EXPECT_TRUE(platform::headless::ProgramStarts().empty());

  ASSERT_NO_FATAL_FAILURE(MakeWork());
  // The temporary stream closes the file at the end of the statement, before the key is pressed.
  // The text is no PNG, so PngSize would give 0, 0 if the file were left as it is.
  std::ofstream(Path("tmp.png")) << "an old picture";
  Key('P');
  EXPECT_EQ(PngSize(Path("tmp.png")), std::make_pair(static_cast<uint32_t>(g_viewWidth),
                                                     static_cast<uint32_t>(g_viewHeight)));
  const auto starts = platform::headless::ProgramStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, "xdg-open");
  // The opener gets the bare file name, without its folder.
  EXPECT_EQ(starts[0].arguments, std::vector<std::string>{"tmp.png"});
}

TEST_F(PictureOutput, CopyPutsTheViewOnTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  platform::SetForegroundWindow(g_mainWindow);
  Hold(platform::KeyControl);
  Key('C');
  const platform::headless::ClipboardBitmap clip = platform::headless::Clipboard();
  EXPECT_EQ(clip.size.width, g_viewWidth);
  EXPECT_EQ(clip.size.height, g_viewHeight);
  // The buffer is read after the key, so the comparison holds for the picture as the copy command
  // left it.
  EXPECT_EQ(clip.pixels, BackBufferView());
}

std::vector<platform::headless::ModalRecord> PrintDialogs() {
  std::vector<platform::headless::ModalRecord> dialogs;
  for (const auto& r : platform::headless::ModalRecords())
    if (r.kind == platform::headless::ModalKind::PrintDialog) dialogs.push_back(r);
  return dialogs;
}

// The first print offers landscape; the second starts from what the user
// chose in the first; each copy is one page of the view at screen size.
TEST_F(PictureOutput, PrintKeepsTheUsersChoiceAndPrintsOnePagePerCopy) {
  ASSERT_NO_FATAL_FAILURE(MakeWork());
  // The user accepts with one copy and picks portrait. The second script names no orientation, so
  // that print shows what was kept from the first.
  platform::headless::ScriptPrintDialog(true, 1, 0);
  Command(CMD_PRINT);
  platform::headless::ScriptPrintDialog(true, 3);
  Command(CMD_PRINT);
  const auto dialogs = PrintDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].flags, 1u) << "landscape offered first";
  EXPECT_EQ(dialogs[1].flags, 0u) << "then the user's portrait";
  const auto prints = platform::headless::PrintRecords();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_FALSE(prints[1].setup.landscape);
  EXPECT_EQ(prints[1].pages, 3);
  // Turns screen pixels into printer dots so the page has the view's size on screen. At 600 dpi
  // and 96 pixels per inch, for instance, the factor is 6.25 and a view 800 wide becomes 5000
  // dots; fractions are cut off, not rounded.
  const double factor = prints[1].setup.dpiX / static_cast<double>(platform::ScreenPixelsPerInch());
  EXPECT_EQ(prints[1].target.left, 0);
  EXPECT_EQ(prints[1].target.top, 0);
  EXPECT_EQ(prints[1].target.right, static_cast<int32_t>(std::trunc(g_viewWidth * factor)));
  EXPECT_EQ(prints[1].target.bottom, static_cast<int32_t>(std::trunc(g_viewHeight * factor)));
  EXPECT_EQ(prints[1].pixels, BackBufferView());

  // Cancel prints nothing.
  platform::headless::ScriptPrintDialog(false, 1);
  Command(CMD_PRINT);
  // Still the two prints from above, so the cancelled dialog added none.
  EXPECT_EQ(platform::headless::PrintRecords().size(), 2u);
}

TEST_F(PictureOutput, NoPrinterNoDialogAndARasterlessPrinterABox) {
  platform::headless::SetPrinterAvailable(false);
  platform::headless::ScriptPrintDialog(true, 1);
  Command(CMD_PRINT);
  // The scripted answer goes unused: without a printer the command stops before it shows a dialog,
  // and the setup stays marked as not fetched.
  EXPECT_TRUE(platform::headless::ModalRecords().empty());
  EXPECT_TRUE(platform::headless::PrintRecords().empty());
  EXPECT_EQ(g_printSetupFetched, 0);

  platform::headless::SetPrinterAvailable(true);
  ASSERT_TRUE(platform::GetDefaultPrinter(&g_printSetup));
  g_printSetup.rasterCapable = false;
  // Marks the setup as fetched, so the command works with the altered copy that cannot print
  // raster images.
  g_printSetupFetched = 1;
  Command(CMD_PRINT);
  EXPECT_TRUE(platform::headless::PrintRecords().empty());
  const auto records = platform::headless::ModalRecords();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().kind, platform::headless::ModalKind::MessageBox);
  EXPECT_EQ(records.back().text, "Cannot Print Raster Images");
  EXPECT_EQ(records.back().caption, "Error");
}

TEST_F(PictureOutput, NcOutputWithoutAPickedPointWritesNothing) {
  g_pickedPointCount = 0;
  CancelFile();
  Command(CMD_NC_OUTPUT);
  // The chosen path is kept whole, however long.
  const std::string name = std::string(100, 'p') + ".nc";
  ChooseFile(name);
  Command(CMD_NC_OUTPUT);
  EXPECT_EQ(std::string(g_defaultOutputName), Path(name));
  // Without a picked point the chosen name is remembered but no file is created.
  EXPECT_TRUE(FilesEnding(".nc").empty());
  // With a picked point the path is written there.
  g_pickedPoints[0][0] = g_pickedPoints[0][1] = g_pickedPoints[0][2] = 1.0f;
  g_pickedPointCount = 1;
  ChooseFile(name);
  Command(CMD_NC_OUTPUT);
  // Neither earlier command left an .nc file, so the single one found comes from this last
  // command.
  EXPECT_EQ(FilesEnding(".nc").size(), 1u);
  // The fixture's TearDown does not reset the count, so the picked point is removed here.
  g_pickedPointCount = 0;
}

}  // namespace
