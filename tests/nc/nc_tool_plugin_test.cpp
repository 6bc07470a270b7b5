// Tool 0 from the NC-comment module and from a reader module, and the reader
// module's records, through the fake modules of plugins/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/cell_attributes.h"
#include "config/config_hooks.h"
#include "config/nc_tool_data.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/work_box.h"
#include "nc/block_interpreter.h"
#include "nc/comment_tool.h"
#include "nc/plugin_tool.h"
#include "nc/reader_plugin.h"
#include "tests/nc/check_fixture.h"
#include "tests/nc/fake_plugins.h"

namespace {

// ---- Completing the dimensions ---------------------------------------------

struct CompletionCase {
  const char* name;
  int32_t kind;
  // The dimensions not listed here start at 0, because the tool is value-initialised before the
  // list is copied in.
  std::vector<float> given;  // dims[0..]
  // Index of the one dimension compared after completion; it is often one that the list leaves at
  // 0.
  int32_t field;
  float expected;
};

// The expected numbers follow from the cutter geometry. BALL 10 gives a corner of 10/2 = 5, and
// BULL 10 with corner 2 leaves a flat part of 10/2 - 2 = 3. TAPERBALL with r = 1 at 10 degrees
// gives 2 * tan(40 degrees) = 1.6782, which becomes 2 at 0 degrees. RADIUS with r = 5 and h = 2
// gives 5 - sqrt(25 - 9) = 1, and from h = r upwards the result stays 0.
TEST(NcToolCompletion, DerivedDimensionsByKind) {
  const CompletionCase cases[] = {
      {"BALL corner", TOOL_KIND_BALL, {10.0f}, 1, 5.0f},
      {"BALL second corner field", TOOL_KIND_BALL, {10.0f}, 3, 5.0f},
      {"BULL flat part", TOOL_KIND_BULL, {10.0f, 2.0f}, 2, 3.0f},
      {"BULL corner copy", TOOL_KIND_BULL, {10.0f, 2.0f}, 3, 2.0f},
      {"TAPERBALL 0 degrees", TOOL_KIND_TAPERBALL, {0.0f, 1.0f, 0, 0, 0, 0.0f}, 0, 2.0f},
      {"TAPERBALL 10 degrees", TOOL_KIND_TAPERBALL, {0.0f, 1.0f, 0, 0, 0, 10.0f}, 0, 1.6782f},
      {"RADIUS h below r", TOOL_KIND_RADIUS, {20.0f, 5.0f, 0, 2.0f}, 2, 1.0f},
      {"RADIUS h at r: w = r", TOOL_KIND_RADIUS, {20.0f, 5.0f, 0, 5.0f}, 2, 0.0f},
      {"RADIUS h above r: w = r", TOOL_KIND_RADIUS, {20.0f, 5.0f, 0, 9.0f}, 2, 0.0f},
      {"FLAT unchanged", TOOL_KIND_FLAT, {10.0f, 2.0f, 7.0f, 8.0f}, 2, 7.0f},
  };
  for (const CompletionCase& c : cases) {
    ToolDefinition tool{};
    tool.kind = c.kind;
    for (size_t i = 0; i < c.given.size(); ++i) tool.dims[i] = c.given[i];
    CompleteToolDimensions(tool);
    // The tolerance fits the table, whose 1.6782 is rounded to four decimals.
    EXPECT_NEAR(tool.dims[c.field], c.expected, 1e-4f) << c.name;
  }
}

// ---- The NC-comment module --------------------------------------------------

class NcToolPluginTest : public CheckFixture {
 public:
  // Puts the tool globals into a known state before the module is loaded, since they are
  // process-wide and would otherwise carry values from one test to the next.
  void SetUp() override {
    CheckFixture::SetUp();
    // Saved after the base set-up and restored before the base tear-down, so CheckFixture finds
    // the hooks as it left them.
    savedHooks_ = g_configHooks;
    g_toolDialogShown = 0;
    g_toolDisplay = 0;
    g_arborClearance = 0;
    g_arborClearanceValue = 0.0;
    g_ncFileToolFound = g_ncFileToolLengthFound = g_ncToolLengthDefined = 0;
    g_commentToolAnswer = g_commentToolLengthAnswer = g_commentArborAnswer = 0;
    g_ncCommentPluginEnabled = 1;
    // The file entries receive this path as their source argument, so a path has to be set before
    // ReadToolFromNcFile is called.
    SetNcPath(Folder().Write("PART.NC", "G01X1\n"));
    plugins_.Load("fake_nccom_full", "rizavar");
  }
  // Undoes SetUp in reverse: the hooks first, then the globals, and the base fixture last.
  void TearDown() override {
    g_configHooks = savedHooks_;
    g_toolDialogShown = g_toolDisplay = g_arborClearance = 0;
    g_arborClearanceValue = 0.0;
    g_ncFileToolFound = g_ncFileToolLengthFound = g_ncToolLengthDefined = 0;
    g_commentToolAnswer = g_commentToolLengthAnswer = g_commentArborAnswer = 0;
    g_ncCommentPluginEnabled = 1;
    CheckFixture::TearDown();
  }

  // Puts the text into the line buffer and asks the module directly. No block is interpreted, so
  // what changes afterwards comes from the module's answers alone.
  static void Comment(const std::string& line) {
    SetLine(line);
    ReadToolFromNcComment();
  }

 protected:
  FakePlugins plugins_;
  ConfigHooks savedHooks_;
};

// A file tool is read once for the whole run, so the reset at the start of a run must keep it,
// while a tool from a comment belongs to the run that read the comment. The first script line
// answers 1 with kind 1, first dimension 10, shift 2.5, pen 3 and the name FILE.
TEST_F(NcToolPluginTest, FileToolOutlastsTheResetACommentToolDoesNot) {
  plugins_.Script("TOOLF 1 1 10 = = = = = = = 2.5 3 FILE\n");
  ReadToolFromNcFile();
  const ToolDefinition& slot = g_toolDefinitions[0];
  EXPECT_EQ(g_ncFileToolFound, 1);
  // The script holds no TOOLLENF line, yet the length flag is set: taking the tool from the file
  // sets it as well.
  EXPECT_EQ(g_ncFileToolLengthFound, 1);
  EXPECT_EQ(slot.present, 1);
  // The script gives the diameter 10 alone; the corner radius 5 in fields 1 and 3 shows that the
  // answer went through the dimension completion.
  EXPECT_EQ(slot.dims[1], 5.0f);
  EXPECT_EQ(slot.dims[3], 5.0f);
  ASSERT_TRUE(slot.name.has_value());
  EXPECT_EQ(*slot.name, "FILE");
  EXPECT_EQ(g_activeToolNo, 0);
  EXPECT_EQ(g_selectedToolNo, 0);
  EXPECT_EQ(g_currentTool.kind, TOOL_KIND_BALL);
  EXPECT_EQ(g_currentToolShift, 2.5f);
  EXPECT_EQ(g_currentPen, 3);
  // With the file flags still at 1, this reset keeps slot 0 and its length flag.
  ResetNcInterpreter();
  EXPECT_EQ(slot.kind, TOOL_KIND_BALL);
  EXPECT_EQ(g_ncToolLengthDefined, 1);

  // Cleared by hand so that slot 0 no longer counts as a file tool; the comment tool read next
  // must not set the flag again.
  g_ncFileToolFound = g_ncFileToolLengthFound = 0;
  plugins_.Script("TOOL 1 2 8 = = = = = = = 0 1 -\n");
  Comment("(T FLAT 8)\n");
  EXPECT_EQ(slot.kind, TOOL_KIND_FLAT);
  EXPECT_FALSE(slot.name.has_value()) << "an empty name leaves slot 0 without one";
  EXPECT_EQ(g_ncFileToolFound, 0);
  EXPECT_EQ(g_ncToolLengthDefined, 1);
  ResetNcInterpreter();
  // Kind -1 marks slot 0 as empty.
  EXPECT_EQ(slot.kind, -1);
  EXPECT_EQ(g_ncToolLengthDefined, 0);
}

// An answer of 2 is remembered per entry until the next reset. Comment (A) asks TOOL and gets 2,
// so (B) skips TOOL but still asks TOOLLEN, which answered 1, and ARBOR, which has no script line.
TEST_F(NcToolPluginTest, AnswerTwoStopsThatEntryForTheRun) {
  plugins_.Script(
      "TOOL 2 2 6 = = = = = = = 0 1 -\n"
      "TOOLLEN 1 1 30 = = =\nTOOLLEN 1 1 31 = = =\n"
      "TOOL 1 2 7 = = = = = = = 0 1 -\n");
  Comment("(A)\n");
  Comment("(B)\n");
  EXPECT_EQ(plugins_.Count("rizavar:TOOL "), 1u);
  EXPECT_EQ(plugins_.Count("rizavar:TOOLLEN "), 2u);
  EXPECT_EQ(plugins_.Count("rizavar:ARBOR "), 2u);
  // The second TOOLLEN line answered comment (B), so 31 replaces 30 both in slot 0 and in the
  // current length.
  EXPECT_EQ(g_toolLengths[0].values[0], 31.0f);
  EXPECT_EQ(g_currentToolLength.values[0], 31.0f);
  // The reset forgets the 2. The second TOOL line, still unused, then answers comment (C) with the
  // dimension 7.
  ResetNcInterpreter();
  Comment("(C)\n");
  EXPECT_EQ(plugins_.Count("rizavar:TOOL "), 2u) << "the next run asks again";
  EXPECT_EQ(g_toolDefinitions[0].dims[0], 7.0f);
}

// Two separate conditions keep the module silent: its own switch at 0, and an active reader
// module. The count uses the bare prefix, so a call to whichever entry would show.
TEST_F(NcToolPluginTest, NothingIsCalledSwitchedOffOrUnderAReader) {
  g_ncCommentPluginEnabled = 0;
  ReadToolFromNcFile();
  Comment("(A)\n");
  g_ncCommentPluginEnabled = 1;
  g_nc.activeReadPlugin = 0;
  Comment("(A)\n");
  // -1 means that no reader is active. NcToolPluginTest::TearDown does not put this index back, so
  // the test does.
  g_nc.activeReadPlugin = -1;
  EXPECT_EQ(plugins_.Count("rizavar:"), 0u);
}

// Neighbouring arguments get different values, so two swapped ones would change the recorded text.
// The same slot contents go out twice, first with the NC path and then with the comment line as
// source.
TEST_F(NcToolPluginTest, CallsShowTheArgumentOrderAndTheFourLengthValues) {
  ToolDefinition& slot = g_toolDefinitions[0];
  slot.kind = 2;
  for (int i = 0; i < 8; ++i) slot.dims[i] = static_cast<float>(i + 1);
  g_toolShift[0] = 1.5f;
  g_toolPen[0] = 4;
  // Of these six values the module sees those at 0, 1, 2 and 5, which gives v=10,11,12,15 in the
  // calls.
  g_toolLengths[0] = ToolLength{2, {10, 11, 12, 13, 14, 15}};
  g_toolArbors[0].loaded = 1;
  g_toolArbors[0].type = 1;
  g_toolArbors[0].count = 3;
  // An empty script makes the entries answer 0. The calls are still recorded, but slot 0 is not
  // marked present and no length counts as defined.
  plugins_.Script("");
  ReadToolFromNcFile();
  Comment("(T1 RADIUS)\n");
  const std::string path = g_ncPath;
  const std::vector<std::string> calls = plugins_.Calls("rizavar:");
  const std::vector<std::string> expected = {
      "rizavar:TOOLF src=" + path + " kind=2 d=1,2,3,4,5,6,7,8 shift=1.5 pen=4 name0=0",
      "rizavar:TOOLLENF src=" + path + " kind=2 v=10,11,12,15",
      "rizavar:ARBORF src=" + path + " loaded=1 type=1 count=3",
      "rizavar:TOOL src=(T1 RADIUS) kind=2 d=1,2,3,4,5,6,7,8 shift=1.5 pen=4 name0=0",
      "rizavar:TOOLLEN src=(T1 RADIUS) kind=2 v=10,11,12,15",
      "rizavar:ARBOR src=(T1 RADIUS) loaded=1 type=1 count=3",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(slot.present, 0) << "answers of 0 install nothing";
  EXPECT_EQ(g_ncToolLengthDefined, 0);
}

// Tries a pen below the table and one above it. Such a number must not be used as an index into
// PEN_CODE_TABLE, so the current pen and its code stay, while the tool itself is still installed.
TEST_F(NcToolPluginTest, PensOutsideTheTableKeepPenAndCode) {
  for (const char* pen : {"-1", "20"}) {
    // Pen 7 and its code are set before the reset, so the checks also rely on the reset leaving
    // both alone.
    g_currentPen = 7;
    g_penCode = PEN_CODE_TABLE[7];
    plugins_.Script(std::string("TOOLF 1 2 10 = = = = = = = 0 ") + pen + " -\n");
    ResetNcInterpreter();
    plugins_.Load("fake_nccom_full", "rizavar");  // its calls start afresh
    ReadToolFromNcFile();
    EXPECT_EQ(g_toolDefinitions[0].present, 1) << pen;
    EXPECT_EQ(g_currentPen, 7) << pen;
    EXPECT_EQ(g_penCode, PEN_CODE_TABLE[7]) << pen;
    // The slot stores the number unchecked, so code that takes a pen from g_toolPen has to test
    // the range itself.
    EXPECT_EQ(g_toolPen[0], std::stoi(pen)) << "slot 0 keeps the pen given";
  }
}

// Names arrive in two encodings: a long UTF-8 text and a CP932 text, both stored as UTF-8. A cut
// in the middle of a multi-byte character would leave an invalid string.
TEST_F(NcToolPluginTest, NamesAreCutOnACharacterBoundaryAndTakenFromCp932) {
  plugins_.Script("TOOLF 1 2 10 = = = = = = = 0 1 @FULL\nTOOL 1 2 10 = = = = = = = 0 1 @CP932\n");
  ReadToolFromNcFile();
  // One byte and 84 three-byte characters make 1 + 84 * 3 = 253 bytes; one more character would
  // make 256. The single leading byte moves the character boundaries, so a cut at a fixed byte
  // count just below 256 would split a character.
  std::string cut = "x";
  for (int i = 0; i < 84; ++i) cut += "\xE3\x81\x82";
  // Fatal on purpose, because the next line dereferences the optional.
  ASSERT_TRUE(g_toolDefinitions[0].name.has_value());
  EXPECT_EQ(*g_toolDefinitions[0].name, cut);
  Comment("(N)\n");
  ASSERT_TRUE(g_toolDefinitions[0].name.has_value());
  EXPECT_EQ(*g_toolDefinitions[0].name, "読込");
}

// The hooks take no arguments and return nothing, so they report to the test through these two
// globals.
int g_paints = 0;
float g_arborAtProfile = 0.0f;
void CountPaint() { ++g_paints; }
// Notes the arbor diameter at the moment the profile is built. A later call with the widened arbor
// would overwrite the value, so 40 at the end also shows that no such call followed.
void NoteArborAtProfile() { g_arborAtProfile = g_currentArbor.diameters[0]; }

// The order matters: the tool is made current as given, the display profile is built from it, and
// only then is the arbor widened for the calculation. With a clearance value of 1.0 the current
// arbor goes from 40 to 42.
TEST_F(NcToolPluginTest, ToolIsMadeCurrentUnwidenedThenForThePitchAndPaintedWhenShown) {
  g_configHooks.repaintToolDisplay = CountPaint;
  g_configHooks.buildToolProfile = NoteArborAtProfile;
  g_toolDisplay = 1;
  g_arborClearance = 2;
  g_arborClearanceValue = 1.0;
  g_workPitch = 0.5;
  plugins_.Script(
      "TOOLF 1 2 10 = = = = = = = 0 1 -\nARBORF 1 1 0 1 40 50 0\n"
      "TOOL 1 2 10 = = = = = = = 0 1 -\n");
  g_paints = 0;
  ReadToolFromNcFile();
  EXPECT_EQ(g_arborAtProfile, 40.0f) << "the display is refreshed from the unwidened tool";
  EXPECT_EQ(g_currentArbor.diameters[0], 42.0f) << "then the tool is built for the pitch";
  // The slot keeps the diameter as given, so making the tool current again starts from 40 and the
  // clearance does not add up.
  EXPECT_EQ(g_toolArbors[0].diameters[0], 40.0f);
  EXPECT_EQ(g_paints, 0) << "the tool window is not shown";
  // g_toolDisplay alone did not paint. With the dialog shown as well, the next tool from a comment
  // repaints exactly once.
  g_toolDialogShown = 1;
  Comment("(T)\n");
  EXPECT_EQ(g_paints, 1);
}

// ---- The reader module --------------------------------------------------------

class NcReaderPluginTest : public NcToolPluginTest {
 public:
  // Adds the reader on top of the NC-comment module and selects it by index 0. From then on a
  // comment no longer reaches the NC-comment module.
  void SetUp() override {
    NcToolPluginTest::SetUp();
    plugins_.Load("fake_read_full", "vkread");
    g_nc.activeReadPlugin = 0;
  }
  void TearDown() override {
    // Deselected first, so the tear-down of the base fixtures runs without an active reader.
    g_nc.activeReadPlugin = -1;
    NcToolPluginTest::TearDown();
  }
  // The reset and the open as a run starts them.
  static int32_t Open() {
    ResetNcInterpreter();
    // Returns 1 once a start point is taken, and 0 when the module has no start-point entry or the
    // point is out of range.
    return OpenNcThroughReaderPlugin();
  }
};

// A reader's TOOL line has no answer number and starts with the kind: kind 1, diameter 10, shift
// 0.5, pen 2. The start point is copied to current, previous, programmed and machine positions
// alike, so the first move runs from it and not from an old position.
TEST_F(NcReaderPluginTest, BallToolAndStartPointReachEveryPosition) {
  plugins_.Script("TOOL 1 10 = = = = = = = 0.5 2 BALL10\nSTARTPOINT 1 2 3\n");
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(plugins_.Calls("vkread:OPEN"), std::vector<std::string>{"vkread:OPEN " + std::string(g_ncPath)});
  EXPECT_EQ(g_currentTool.dims[1], 5.0f);
  EXPECT_EQ(g_currentTool.dims[3], 5.0f);
  EXPECT_EQ(*g_toolDefinitions[0].name, "BALL10");
  EXPECT_EQ(g_activeToolNo, 0);
  EXPECT_EQ(g_ncToolLengthDefined, 1);
  EXPECT_EQ(g_currentToolShift, 0.5f);
  EXPECT_EQ(g_currentPen, 2);
  EXPECT_EQ(g_toolDefinitions[0].present, 1) << "slot 0 holds the reader's tool";
  // The cutting radius 10/2 = 5 is there only after the assembly has been built, not merely after
  // slot 0 is filled.
  EXPECT_DOUBLE_EQ(g_toolCutRadius, 5.0) << "its assembly is built";
  for (const double* p : {g_nc.programStartPoint, g_toolPosition, g_previousToolPosition, g_nc.machinePos,
                          g_nc.prevMachinePos, g_nc.moveStart, g_nc.moveEnd, g_nc.programmedPos}) {
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 2.0);
    EXPECT_EQ(p[2], 3.0);
  }
}

// A reader may decline to name a tool by giving kind -1. The other values on its line are then
// ignored: the current diameter stays 10, not the scripted 20, and no length counts as defined.
TEST_F(NcReaderPluginTest, KindMinusOneLeavesTheTableToolInUse) {
  DefineTool(3);
  g_activeToolNo = g_selectedToolNo = 3;
  SetCurrentTool(3, 0, 0.0);
  plugins_.Script("TOOL -1 20 = = = = = = = 0 1 -\n");
  EXPECT_EQ(Open(), 1) << "a start point without a script line stays at the origin";
  EXPECT_EQ(g_activeToolNo, 3);
  EXPECT_EQ(g_currentTool.dims[0], 10.0f);
  EXPECT_EQ(g_ncToolLengthDefined, 0);
}

TEST_F(NcReaderPluginTest, LengthComesBeforeArborAndOutOfTableValuesAreRefused) {
  plugins_.Script("TOOL 2 10 = = = = = = = 0 1 -\nTOOLLEN 1 30 = = =\nARBOR 1 0 2 40 50 0\n");
  Open();
  // The reader gets fixed starting values, kind 0 and -1 for shift and pen, and not the contents
  // of slot 0 as the NC-comment module does.
  const std::vector<std::string> order = {"vkread:TOOL kind=0 shift=-1 pen=-1 name0=0", "vkread:TOOLLEN",
                                          "vkread:ARBOR"};
  // The prefix also matches TOOLLEN, so this fetches both entries in the order they were called.
  std::vector<std::string> calls = plugins_.Calls("vkread:TOOL");
  for (const std::string& call : plugins_.Calls("vkread:ARBOR")) calls.push_back(call);
  EXPECT_EQ(calls, order);
  EXPECT_EQ(g_currentToolLength.kind, TOOL_LENGTH_LENGTH);
  EXPECT_EQ(g_currentToolLength.values[0], 30.0f);
  EXPECT_EQ(g_currentArbor.loaded, 1);
  EXPECT_EQ(g_currentArbor.diameters[0], 40.0f);

  // The same tool again, now with length kind 7 and arbor count 11. Both are refused one by one
  // while the tool is still taken, and neither the length 30 nor the arbor of the first open may
  // remain.
  plugins_.Script("TOOL 2 10 = = = = = = = 0 1 -\nTOOLLEN 7 30 = = =\nARBOR 1 0 11 40 50 0\n");
  plugins_.Load("fake_read_full", "vkread");
  Open();
  EXPECT_EQ(g_currentToolLength.kind, TOOL_LENGTH_NONE) << "a length kind outside 0..3";
  EXPECT_EQ(g_currentArbor.loaded, 0) << "an arbor count outside 0..10";
}

// This fake module lacks the start-point entry, so the scripted STARTPOINT line goes unused. The
// tool position keeps its 7, which also shows that the reset does not touch it.
TEST_F(NcReaderPluginTest, WithoutTheStartPointEntryTheResultIs0) {
  plugins_.Load("fake_read_nostart", "vkread");
  g_toolPosition[0] = 7.0;
  plugins_.Script("STARTPOINT 1 2 3\n");
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(g_toolPosition[0], 7.0);
}

// One bad value on each axis in turn: NaN in X, infinity in Y and 2e6 in Z. NaN needs care because
// any ordered comparison with it is false, so a plain "greater than the limit" test would let it
// through.
TEST_F(NcReaderPluginTest, AStartPointOutOfRangeIsAnNcError) {
  for (const char* point : {"nan 0 0", "0 inf 0", "0 0 2e6"}) {
    plugins_.Script(std::string("STARTPOINT ") + point + "\n");
    plugins_.Load("fake_read_full", "vkread");
    g_toolPosition[0] = 7.0;
    EXPECT_EQ(Open(), 0) << point;
    EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE) << point;
    // The point is checked as a whole before it is copied, so the valid 0 of another axis does not
    // get through either.
    EXPECT_EQ(g_toolPosition[0], 7.0) << point;
  }
}

// Reads and interprets the records until the data ends; one line per block.
std::vector<std::string> InterpretRecords() {
  std::vector<std::string> blocks;
  // The loop also ends on an error, since the read returns 0 then too; callers look at
  // g_nc.ncError to tell the two apart.
  while (ReadNextNcBlock() == 1) {
    // Must come before the interpretation, so that codes from the previous block are not taken as
    // part of this one.
    ClearNcBlockCodes();
    InterpretNcBlock(g_lineBuffer);
    char text[160];
    std::snprintf(text, sizeof text, "%d m%d T%d end %.1f %.1f %.1f sweep %.4f", g_nc.ncLineNumber, g_nc.motionMode,
                  g_nc.tNumber, g_nc.moveEnd[0], g_nc.moveEnd[1], g_nc.moveEnd[2], g_nc.arcSweep);
    blocks.emplace_back(text);
  }
  return blocks;
}

// A line number of 0 means one more than the last, so the records count 1, 2, 7, 8, 20, 21. Code
// 1005 is tool 5 and its coordinates are no move. The arc from X10 to X20 about X15 is a half
// circle, hence the sweep 3.1416. Code 1021 leaves T at 5, and the X99 of code 7 is not taken.
TEST_F(NcReaderPluginTest, ScriptedRecordsRunThroughTheReaderAndTheInterpreter) {
  DefineTool(5);
  plugins_.Script(
      "PATH 0 0 0 0 10 0 0 0 17 0 0 0 G00Z10\n"
      "PATH 0 1 10 0 10 0 0 0 17 100 0 0 G01X10\n"
      "PATH 7 1005 0 0 0 0 0 0 17 0 0 0 T5\n"
      "PATH 0 2 20 0 10 15 0 10 17 200 1 0 G02\n"
      "PATH 20 1021 0 0 0 0 0 0 17 0 0 0 T21\n"
      "PATH 21 7 99 0 0 0 0 0 17 0 0 0 G07\n");
  Open();
  const std::vector<std::string> expected = {
      "1 m0 T0 end 0.0 0.0 10.0 sweep 0.0000",  "2 m1 T0 end 10.0 0.0 10.0 sweep 0.0000",
      "7 m1 T5 end 10.0 0.0 10.0 sweep 0.0000", "8 m2 T5 end 20.0 0.0 10.0 sweep 3.1416",
      "20 m2 T5 end 20.0 0.0 10.0 sweep 3.1416", "21 m2 T5 end 20.0 0.0 10.0 sweep 3.1416",
  };
  EXPECT_EQ(InterpretRecords(), expected) << "a tool beyond the magazine and code 7 change nothing";
  // End state 2 with no error is how the normal end of the reader's data looks.
  EXPECT_EQ(g_nc.ncEndState, 2);
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_EQ(g_nc.pluginRecordExtra[0], 0);
}

// The line text follows the same rules as the tool name: 253 whole bytes remain of the long text,
// and CP932 is turned into UTF-8.
TEST_F(NcReaderPluginTest, LineTextsAreCutOnACharacterBoundaryAndTakenFromCp932) {
  plugins_.Script("PATH 0 1 1 0 0 0 0 0 17 100 0 0 @FULL\nPATH 0 1 2 0 0 0 0 0 17 100 0 0 @CP932\n");
  Open();
  std::string cut = "x";
  for (int i = 0; i < 84; ++i) cut += "\xE3\x81\x82";
  ASSERT_EQ(ReadNextNcBlock(), 1);
  EXPECT_EQ(std::string(g_nc.readPluginLineText), cut);
  ASSERT_EQ(ReadNextNcBlock(), 1);
  EXPECT_EQ(std::string(g_nc.readPluginLineText), "読込");
}

// The bad value sits in the end X, the end Z and the arc centre Y, so the centre is checked as
// well as the end. The line number must be stored before the check fails, or the error would point
// at an earlier line.
TEST_F(NcReaderPluginTest, RecordsOutOfRangeAreNcErrorsWithTheirLine) {
  const char* records[] = {
      "PATH 12 1 nan 0 0 0 0 0 17 100 0 0 X",
      "PATH 12 0 0 0 -2e6 0 0 0 17 100 0 0 X",
      "PATH 12 3 1 0 0 0 inf 0 17 100 0 0 X",
  };
  for (const char* record : records) {
    plugins_.Script(std::string(record) + "\n");
    Open();
    EXPECT_EQ(ReadNextNcBlock(), 0) << record;
    EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE) << record;
    EXPECT_EQ(g_nc.ncLineNumber, 12) << record;
  }
}

// The side read keeps its own motion and end point, so the main read's move is not disturbed. Line
// number, feed and line text have no second copy and are overwritten.
TEST_F(NcReaderPluginTest, TheSideReadFillsTheSideRecord) {
  plugins_.Script("PATH 9 1 4 5 6 0 0 0 17 300 0 0 SIDE\n");
  Open();
  // Start values that differ from the scripted motion 1 and end X 4, so a write to the main record
  // would show.
  g_nc.pluginRecordMotion = 0;
  g_nc.pluginRecordEnd[0] = -1.0;
  int32_t delivered = 0;
  ReadPluginPathRecordSide(delivered);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(g_nc.panelRecordMotion, 1);
  EXPECT_EQ(g_nc.panelRecordEnd[2], 6.0);
  EXPECT_EQ(g_nc.pluginRecordMotion, 0);
  EXPECT_EQ(g_nc.pluginRecordEnd[0], -1.0);
  EXPECT_EQ(g_nc.pluginRecordLine, 9);
  EXPECT_EQ(g_nc.pluginRecordFeed, 300.0);
  EXPECT_STREQ(g_nc.readPluginLineText, "SIDE");
}

// The check opens the stream itself, runs through to the end of the data and closes it again. From
// the origin to (10, 0) and on to (10, 20) the feed path is 10 + 20 = 30.
TEST_F(NcReaderPluginTest, TheDataCheckReadsTheRecordsAndClosesTheStreamOnce) {
  plugins_.Script("PATH 0 1 10 0 0 0 0 0 17 100 0 0 X\nPATH 0 1 10 20 0 0 0 0 17 100 0 0 Y\n");
  ReadCtl("DECIMAL POINT = NORMAL\n");
  ASSERT_TRUE(CheckNcData(platform::kNoWindow));
  EXPECT_EQ(plugins_.Count("vkread:OPEN"), 1u);
  EXPECT_EQ(plugins_.Count("vkread:CLOSE"), 1u);
  EXPECT_EQ(g_nc.ncError, 0);
  EXPECT_NEAR(g_feedPathLength, 30.0, 1e-9);
}

}  // namespace
