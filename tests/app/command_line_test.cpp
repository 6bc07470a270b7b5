/*
 * Checks what ParseCommandLine leaves in the program's global settings. The main test is a table
 * that pairs a line with a check; before each row ResetCommandLineState clears what the row before
 * it set, and the check runs right after the parse. Further tests cover paths that begin with a
 * slash, the joining of argv, the reader of file tokens, lines that break off, and suffixes known
 * from plug-in slots. Which bare names open as NC programs depends on the files the fixture
 * creates.
 */
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/title_status.h"
#include "config/plugins.h"
#include "tests/app/app_fixture.h"

namespace {

// Parses in a temporary folder holding "p.nc", "my prog.nc" and "x.lnk";
// every value the parser sets starts from its start-up state.
class CommandLine : public AppFolderTest {
 protected:
  void SetUp() override {
    AppFolderTest::SetUp();
    // The folder "sub" shows that a name which exists but is no file is refused. The three files
    // hold just a "%" line, since the parser tests need them to open and nothing more.
    std::filesystem::create_directory(Path("sub"));
    for (const char* name : {"p.nc", "my prog.nc", "x.lnk"}) {
      std::FILE* f = std::fopen(Path(name).c_str(), "w");
      std::fputs("%\n", f);
      std::fclose(f);
    }
    // The reset zeroes two of these pitches and -P writes all three, so they are saved here and
    // put back for the tests that follow.
    savedWorkPitch_ = g_workPitch;
    savedWorkPitchSetting_ = g_workPitchSetting;
    savedMovePitch_ = g_movePitch;
  }
  void TearDown() override {
    g_workPitch = savedWorkPitch_;
    g_workPitchSetting = savedWorkPitchSetting_;
    g_movePitch = savedMovePitch_;
    AppFolderTest::TearDown();
  }
  double savedWorkPitch_ = 0.0, savedWorkPitchSetting_ = 0.0, savedMovePitch_ = 0.0;
};

// The check holds the expectations for its line and reads the globals, so it has to run before the
// next line is parsed.
struct Case {
  const char* line;
  std::function<void()> check;
};

// Makes EXPECT_EQ compare the characters; two char pointers would be compared by address.
std::string Str(const char* s) { return s; }

TEST_F(CommandLine, LinesAndTheValuesTheySet) {
  const std::vector<Case> cases = {
      // Bare names.
      {"my prog.nc", [] {
         // "my" is tried first and is no file; the name is then extended over the blank to "my
         // prog.nc", which opens.
         EXPECT_EQ(Str(g_ncPath), "my prog.nc");  // found on the second try
         EXPECT_EQ(g_ncFromCommandLine, 1);
         EXPECT_EQ(g_batchThreadWaiting, 1);
         EXPECT_EQ(g_ncNameNotOpened, 0);
       }},
      {"\"my prog.nc\" -X2", [] {
         EXPECT_EQ(Str(g_ncPath), "my prog.nc");
         EXPECT_EQ(g_batchStep, 2);
       }},
      {"\"my\" prog.nc", [] {  // a quoted name is kept whole, never extended
         // "my" and "prog.nc" are tried as two names, and neither is a file.
         EXPECT_EQ(g_ncFromCommandLine, 0);
         EXPECT_EQ(Str(g_ncPath), "");
       }},
      {"no such file", [] {  // extended to the end of the text, then nothing
         EXPECT_EQ(g_ncFromCommandLine, 0);
         EXPECT_EQ(Str(g_ncPath), "");
         EXPECT_EQ(g_batchThreadWaiting, 0);
         EXPECT_EQ(g_ncNameNotOpened, 1);  // a run without display refuses to start
       }},
      {"gone.nc w.dmf", [] {  // extended into a work name: the NC program still failed
         EXPECT_EQ(Str(g_workPath), "gone.nc w.dmf");
         EXPECT_EQ(g_ncNameNotOpened, 1);
       }},
      {"\"gone.nc\" p.nc", [] {  // a later one that opens clears the failure
         EXPECT_EQ(Str(g_ncPath), "p.nc");
         EXPECT_EQ(g_ncNameNotOpened, 0);
       }},
      {"p.nc \"my prog.nc\"", [] { EXPECT_EQ(Str(g_ncPath), "my prog.nc"); }},  // a later one replaces
      {"p.nc \"gone.nc\"", [] {  // a later one that does not open leaves none
         EXPECT_EQ(Str(g_ncPath), "");
         EXPECT_EQ(g_ncFromCommandLine, 0);
         EXPECT_EQ(g_ncNameNotOpened, 1);
       }},
      {"sub", [] { EXPECT_EQ(g_ncFromCommandLine, 0); }},  // a folder is no NC program
      {"x.lnk", [] { EXPECT_EQ(Str(g_ncPath), "x.lnk"); }},  // not resolved: classified once more as NC
      {"a.ini B.TTL c.ctl d.MTL w.stl v.dmf", [] {
         // The suffix decides the kind in upper or lower case, and the name is kept as typed.
         // SetUp creates none of these files, so tables and works are taken without a look at the
         // disk, unlike NC programs.
         EXPECT_EQ(Str(g_iniFileName), "a.ini");
         EXPECT_EQ(g_iniFromCommandLine, 1);
         EXPECT_EQ(Str(g_ttlPath), "B.TTL");
         EXPECT_EQ(Str(g_ctlPath), "c.ctl");
         EXPECT_EQ(Str(g_mtlPath), "d.MTL");
         EXPECT_EQ(g_ttlFromCommandLine + g_ctlFromCommandLine + g_mtlFromCommandLine, 3);
         // For works the first name wins, while a later NC program replaces an earlier one.
         EXPECT_EQ(Str(g_workPath), "w.stl");  // the first work named stays
         EXPECT_EQ(g_workFromCommandLine, 1);
         EXPECT_EQ(g_batchThreadWaiting, 1);
       }},
      // Tables.
      {"-T a,3", [] {
         // A name without a suffix gets that of its option, and the number after the comma is the
         // tool.
         EXPECT_EQ(Str(g_ttlPath), "a.TTL");
         EXPECT_EQ(g_commandLineTool, 3);
         EXPECT_EQ(g_ttlFromCommandLine, 1);
       }},
      {"-T a,3 b.ttl", [] { EXPECT_EQ(Str(g_ttlPath), "a.TTL"); }},  // the bare table is ignored
      {"/t a.ttl -T \"b c\",2", [] {
         // A repeated option replaces the earlier table. The comma that starts the tool number
         // stands outside the quotes.
         EXPECT_EQ(Str(g_ttlPath), "b c.TTL");
         EXPECT_EQ(g_commandLineTool, 2);
       }},
      {"-Cx -m y.mtl -I set", [] {
         // The blank after the option letter may be left out. "x" and "set" receive a suffix,
         // while "y.mtl" keeps its own.
         EXPECT_EQ(Str(g_ctlPath), "x.CTL");
         EXPECT_EQ(Str(g_mtlPath), "y.mtl");
         EXPECT_EQ(Str(g_iniFileName), "set.INI");
       }},
      // Work forms.
      {"-D(10,20,30,1,2,3)", [] {
         // The first three numbers are the upper corner and the last three the lower one. A box
         // counts as a work from the command line although no path is set.
         EXPECT_EQ(g_workBoxMax[0], 10.0);
         EXPECT_EQ(g_workBoxMax[1], 20.0);
         EXPECT_EQ(g_workBoxMax[2], 30.0);
         EXPECT_EQ(g_workBoxMin[0], 1.0);
         EXPECT_EQ(g_workBoxMin[1], 2.0);
         EXPECT_EQ(g_workBoxMin[2], 3.0);
         EXPECT_EQ(Str(g_workPath), "");
         EXPECT_EQ(g_workFromCommandLine, 1);
       }},
      {"-D block", [] { EXPECT_EQ(Str(g_workPath), "block.DMF"); }},
      {"-DX(1,2,30) w.stl", [] {
         // The two centre values go to the axes other than the swing axis: for X, 1 goes to entry
         // 1 and 2 to entry 2. The angle of 30 degrees is stored as its sine 0.5 and cosine 0.866.
         EXPECT_EQ(g_openForSwing, 1);
         EXPECT_EQ(g_swingAxis, 0);
         EXPECT_EQ(g_swingCentre[1], 1.0);
         EXPECT_EQ(g_swingCentre[2], 2.0);
         EXPECT_NEAR(g_swingSin, 0.5, 1e-12);
         EXPECT_NEAR(g_swingCos, std::sqrt(3.0) / 2.0, 1e-12);
         EXPECT_EQ(Str(g_workPath), "w.stl");
       }},
      {"-dz(4,5,90)w", [] {
         // About Z the centre fills entries 0 and 1. The name may follow the parenthesis directly.
         EXPECT_EQ(g_swingAxis, 2);
         EXPECT_EQ(g_swingCentre[0], 4.0);
         EXPECT_EQ(g_swingCentre[1], 5.0);
         EXPECT_EQ(Str(g_workPath), "w.DMF");
       }},
      {"-DPY101 w.dmf", [] {
         // Y gives orientation 2, and the digits 1, 0, 1 set the three keep flags in the order
         // checked here.
         EXPECT_EQ(g_reversePressOnLoad, 1);
         EXPECT_EQ(g_reversePressOrientation, 2);
         EXPECT_EQ(g_reverseKeepPenki, 1);
         EXPECT_EQ(g_reverseKeepPenColor, 0);
         EXPECT_EQ(g_reverseKeepCutDirection, 1);
         EXPECT_EQ(Str(g_workPath), "w.dmf");
       }},
      {"-DPXw.dmf", [] {
         // The "w" is no digit, so the flags keep their reset value and the file name starts right
         // there.
         EXPECT_EQ(g_reversePressOrientation, 1);
         EXPECT_EQ(g_reverseKeepPenki, 0);
         EXPECT_EQ(Str(g_workPath), "w.dmf");
       }},
      {"-K base", [] { EXPECT_EQ(Str(g_basicModelPath), "base.DMF"); }},
      // Output kinds.
      {"-D w.dmf -X2 p.nc -O out.STL,b2", [] {
         // The kind comes from the suffix and the letters after the comma: .STL alone gives 2,
         // with B 3, with B2 4; .wrl gives 5, with Z 6; .DMF gives 1. The comma part is cut off
         // the path.
         EXPECT_EQ(g_batchSaveKind, 4);
         EXPECT_EQ(Str(g_exportPath), "out.STL");
       }},
      {"-D w.dmf -X2 p.nc -O o.stl,B", [] {
         EXPECT_EQ(g_batchSaveKind, 3);
         EXPECT_EQ(Str(g_exportPath), "o.stl");
       }},
      {"-D w.dmf -X2 p.nc -O o.wrl", [] { EXPECT_EQ(g_batchSaveKind, 5); }},
      {"-D w.dmf -X2 p.nc -O o.wrl,z", [] {
         EXPECT_EQ(g_batchSaveKind, 6);
         EXPECT_EQ(Str(g_exportPath), "o.wrl");
       }},
      {"-D w.dmf -X2 p.nc -O out", [] {
         // Without a suffix the output is a .DMF file.
         EXPECT_EQ(g_batchSaveKind, 1);
         EXPECT_EQ(Str(g_exportPath), "out.DMF");
       }},
      {"-D w.dmf -X1 p.nc -O out.dmf", [] { EXPECT_EQ(g_batchSaveKind, 0); }},  // no run: no output
      // Run steps.
      {"-X5", [] {
         EXPECT_EQ(g_batchStep, 0);  // no NC program
         EXPECT_EQ(g_batchThreadWaiting, 0);
       }},
      {"-X6f p.nc", [] {
         // Step 6 by itself turns the display off and minimizes the window; the f adds the fast
         // run.
         EXPECT_EQ(g_batchStep, 6);
         EXPECT_EQ(g_batchFastRun, 1);
         EXPECT_EQ(g_noDisplay, 1);
         EXPECT_EQ(g_minimized, 1);
       }},
      {"-X 3nf p.nc", [] {
         // A blank may stand before the step number, and the letters may come in either order. The
         // sum of 2 means both flags are set.
         EXPECT_EQ(g_batchStep, 3);
         EXPECT_EQ(g_batchFastRun + g_batchNoPrompt, 2);
       }},
      {"p.nc -x4s ", [] {
         // An s without a number means simulation plug-in 1, and the trailing blank does no harm.
         EXPECT_EQ(g_batchStep, 4);
         EXPECT_EQ(g_batchSimPlugin, 1);
         EXPECT_EQ(g_batchNoPrompt, 0);
       }},
      {"p.nc -X4S2N", [] {
         EXPECT_EQ(g_batchSimPlugin, 2);
         EXPECT_EQ(g_batchNoPrompt, 1);
       }},
      {"p.nc -X4ns3", [] {
         // The plug-in number belongs to the s, so "ns3" and "S2N" both work.
         EXPECT_EQ(g_batchSimPlugin, 3);
         EXPECT_EQ(g_batchNoPrompt, 1);
       }},
      {"p.nc -X4sn", [] { EXPECT_EQ(g_batchSimPlugin, 1); }},
      {"p.nc -X5s3", [] { EXPECT_EQ(g_batchSimPlugin, 3); }},
      {"p.nc -X7", [] {
         EXPECT_EQ(g_batchStep, 7);
         EXPECT_EQ(g_noDisplay, 1);
       }},
      // Report steps.
      {"-V5 -X4 p.nc", [] {
         // Next to run step 4 the requested report step 5 becomes 1. Without a run step, as in the
         // row after this one, it stays 5.
         EXPECT_EQ(g_batchReportStep, 1);
         EXPECT_EQ(g_batchStep, 4);
       }},
      {"-V5 p.nc", [] { EXPECT_EQ(g_batchReportStep, 5); }},
      {"-V6", [] {
         // Unlike a run step, a report step is kept without an NC program, but nothing is left
         // waiting for the batch thread.
         EXPECT_EQ(g_batchReportStep, 6);
         EXPECT_EQ(g_noDisplay, 1);
         EXPECT_EQ(g_batchThreadWaiting, 0);
       }},
      {"-v p.nc", [] { EXPECT_EQ(g_batchReportStep, 1); }},
      // Work operations.
      {"-XR3 -D w.dmf -O x.STL p.nc -X5", [] {
         // The rotation has both its work and its output file, so it is kept; the .STL suffix
         // gives output kind 2.
         EXPECT_EQ(g_batchRotateMode, 3);
         EXPECT_EQ(g_batchSaveKind, 2);
         EXPECT_EQ(g_batchStep, 0);  // the operation forgets the run and the NC program
         EXPECT_EQ(g_ncFromCommandLine, 0);
         EXPECT_EQ(Str(g_ncPath), "");
         EXPECT_EQ(g_noDisplay, 1);
         EXPECT_EQ(g_batchThreadWaiting, 1);
       }},
      {"-XR3 -D w.dmf p.nc -X5", [] {
         EXPECT_EQ(g_batchRotateMode, 0);  // dropped without an output file
         EXPECT_EQ(g_batchSaveKind, 0);
         // Even a dropped operation clears the run step and the NC program.
         EXPECT_EQ(g_batchStep, 0);
         EXPECT_EQ(g_ncFromCommandLine, 0);
       }},
      {"-XMO(1,2,3) -D w -O o", [] {
         // O moves to a target and gives mode 2; S, in the next row, shifts by an amount and gives
         // mode 1. Each fills its own array.
         EXPECT_EQ(g_batchMoveMode, 2);
         EXPECT_EQ(g_moveTarget[0], 1.0);
         EXPECT_EQ(g_moveTarget[1], 2.0);
         EXPECT_EQ(g_moveTarget[2], 3.0);
         EXPECT_EQ(Str(g_workPath), "w.DMF");
         EXPECT_EQ(Str(g_exportPath), "o.DMF");
       }},
      {"-xms(-1,0.5,2) -D w -O o", [] {
         EXPECT_EQ(g_batchMoveMode, 1);
         EXPECT_EQ(g_moveShift[0], -1.0);
         EXPECT_EQ(g_moveShift[1], 0.5);
       }},
      {"-XD-0.5H3K,2.0 -D w.dmf -O o.dmf", [] {
         // Read from left to right: the minus gives side -1, 0.5 is the margin, H clears the
         // normal mode, 3 is the pen, K keeps the old marks, and 2.0 after the comma is the
         // emphasis width.
         EXPECT_EQ(g_batchDifferenceStep, 1);
         EXPECT_EQ(g_differenceSide, -1);
         EXPECT_EQ(g_differenceMargin, 0.5);
         EXPECT_EQ(g_differenceNormalMode, 0);
         EXPECT_EQ(g_differenceWithPen, 1);
         EXPECT_EQ(g_differencePenNo, 3);
         EXPECT_EQ(g_differenceClearOld, 0);
         EXPECT_EQ(g_differenceEmphasisWidth, 2.0);
         EXPECT_EQ(Str(g_workPath), "w.dmf");  // parsing went on after the blank
         EXPECT_EQ(g_batchSaveKind, 1);
       }},
      {"-D w.dmf -O o.dmf -XD+1nP", [] {
         // A plus gives side 1 and N sets the normal mode. P selects no pen, and without K the old
         // marks are cleared.
         EXPECT_EQ(g_differenceSide, 1);
         EXPECT_EQ(g_differenceNormalMode, 1);
         EXPECT_EQ(g_differenceWithPen, 0);
         EXPECT_EQ(g_differenceClearOld, 1);
       }},
      {"-D w.dmf -O o.dmf -XD 2N", [] {  // parsing ends after N: penki
         EXPECT_EQ(g_batchDifferenceStep, 1);
         EXPECT_EQ(g_differenceWithPen, 0);
       }},
      {"-D w.dmf -O o.dmf -XD 2", [] { EXPECT_EQ(g_batchDifferenceStep, 0); }},  // no H or N
      {"-D w.dmf -O o.dmf -XOZ2 1.5 p.nc", [] {
         // Z adds 10 to its digit, so Z2 gives 12; H adds 20, so H3 gives 23 below; N gives 1. The
         // number after the blank is the offset.
         EXPECT_EQ(g_batchOffsetMode, 12);
         EXPECT_FLOAT_EQ(g_offsetValue, 1.5f);
       }},
      {"-XOH3 2.5 -D w.dmf -O o.dmf", [] {
         EXPECT_EQ(g_batchOffsetMode, 23);
         EXPECT_EQ(Str(g_workPath), "w.dmf");
       }},
      {"-D w.dmf -O o.dmf -XON 1 my prog.nc", [] { EXPECT_EQ(g_batchOffsetMode, 1); }},
      {"-XOZ4x -D w.dmf", [] {  // without its trailing blank parsing ends, the work is never read
         EXPECT_EQ(g_batchOffsetMode, 0);  // dropped: no work
         EXPECT_EQ(g_workFromCommandLine, 0);
         EXPECT_FLOAT_EQ(g_offsetValue, 4.0f);
       }},
      {"-XAL m -D w.dmf -O o.dmf", [] {
         // L gives priority -1, and the model name gets the work suffix.
         EXPECT_EQ(g_batchMergePriority, -1);
         EXPECT_EQ(Str(g_mergeModelPath), "m.DMF");
       }},
      {"-D w.dmf -O o.dmf -XPP", [] { EXPECT_EQ(g_batchPaintMode, 1); }},
      {"-D w.dmf -O o.dmf -xpc", [] { EXPECT_EQ(g_batchPaintMode, 2); }},
      {"-D w.dmf -O o.dmf -XP12C", [] { EXPECT_EQ(g_batchPenRemoval, 12); }},
      {"-D w.dmf -O o.dmf -XPAC", [] { EXPECT_EQ(g_batchPenRemoval, 16); }},
      {"-D w.dmf -O o.dmf -XP16C", [] {
         // 16 is the value that A stands for in the row before. Written as a number it is refused,
         // and the display stays on.
         EXPECT_EQ(g_batchPenRemoval, 0);
         EXPECT_EQ(g_noDisplay, 0);  // not an operation
       }},
      // Start point, pitches, processor, font, window.
      {"-S(1.5,-2,3) -P(0.5,0.25) -G2 -F 20 -(10,20,300,400)", [] {
         // Several options on one line, each ended by a blank. The first pitch goes to the work
         // pitch and its setting, the second to the move pitch; the window takes x, y, width and
         // height.
         EXPECT_EQ(g_startPointFromCommandLine, 1);
         EXPECT_EQ(g_toolPosition[0], 1.5);
         EXPECT_EQ(g_toolPosition[1], -2.0);
         EXPECT_EQ(g_toolPosition[2], 3.0);
         EXPECT_EQ(g_workPitch, 0.5);
         EXPECT_EQ(g_workPitchSetting, 0.5);
         EXPECT_EQ(g_movePitch, 0.25);
         EXPECT_EQ(g_idealProcessor, 2);
         EXPECT_EQ(g_commandLineFontHeight, 20);
         EXPECT_EQ(g_windowRectFromCommandLine, 1);
         EXPECT_EQ(g_savedWindowX, 10);
         EXPECT_EQ(g_savedWindowY, 20);
         EXPECT_EQ(g_savedWindowWidth, 300);
         EXPECT_EQ(g_savedWindowHeight, 400);
       }},
      {"-F20x p.nc", [] {  // no blank after the font height: parsing ends
         EXPECT_EQ(g_commandLineFontHeight, 20);
         EXPECT_EQ(g_ncFromCommandLine, 0);
       }},
      {"-(1,2,3,4 p.nc", [] {  // no closing parenthesis: parsing ends
         EXPECT_EQ(g_windowRectFromCommandLine, 0);
         EXPECT_EQ(g_ncFromCommandLine, 0);
       }},
      {"-G -X2 p.nc", [] {  // a missing number reads as 0 and leaves the next option alone
         // After -G the next text is "-X2", which must not be read as a number or swallowed.
         EXPECT_EQ(g_idealProcessor, 0);
         EXPECT_EQ(g_batchStep, 2);
       }},
      // Numbers no integer holds saturate.
      {"-G44444444444444 -F -100000000000 -T a,99999999999 -(10000000000,-10000000000,3,4)", [] {
         // The limits are 2147483647 and its negative counterpart. Wrapped to 32 bits, 10000000000
         // would have become 1410065408 instead of INT32_MAX.
         EXPECT_EQ(g_idealProcessor, INT32_MAX);
         EXPECT_EQ(g_commandLineFontHeight, INT32_MIN);
         EXPECT_EQ(g_commandLineTool, INT32_MAX);
         EXPECT_EQ(g_savedWindowX, INT32_MAX);
         EXPECT_EQ(g_savedWindowY, INT32_MIN);
       }},
  };
  for (const Case& c : cases) {
    // Names the line in a failure message, since all rows share the same loop.
    SCOPED_TRACE(c.line);
    ResetCommandLineState();
    // ResetCommandLineState does not cover this flag, and the lines without display set it.
    g_minimized = 0;
    ParseCommandLine(c.line);
    c.check();
  }
}

TEST_F(CommandLine, AbsolutePathsAreNamesAndSlashOptionsStayOptions) {
  // A slash starts both options and absolute paths. /X6 and /D are read as options, while the full
  // path of p.nc names a file that opens and is taken as a name.
  ParseCommandLine("/X6 /D " + Path("w.dmf") + " " + Path("p.nc") + " /O/out/x.stl");
  EXPECT_EQ(g_batchStep, 6);
  EXPECT_EQ(Str(g_workPath), Path("w.dmf"));
  EXPECT_EQ(Str(g_ncPath), Path("p.nc"));
  EXPECT_EQ(g_ncFromCommandLine, 1);
  EXPECT_EQ(g_batchSaveKind, 0);  // "/O/out/x.stl" is a path (of no file): not an option
  ResetCommandLineState();
  ParseCommandLine("/tmp.nc");  // a root-folder name of no file: an option letter T
  EXPECT_EQ(g_ncFromCommandLine, 0);
}

TEST_F(CommandLine, ArgumentsAreJoinedWithBlanksAndQuotedWhenTheyHoldOne) {
  // The first entry is the program name and is left out of the joined text. A tab inside an
  // argument calls for quotes just as a blank does.
  std::vector<std::string> arguments = {"vornak", "-X6", "-D", "/data/my block.dmf", "a\tb.nc", "-O", "x.dmf"};
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, so that vector must not change while argv is in
  // use.
  for (std::string& a : arguments) argv.push_back(a.data());
  const std::string text = JoinCommandLineArguments(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(text, "-X6 -D \"/data/my block.dmf\" \"a\tb.nc\" -O x.dmf");
  // Parsing the joined text shows that the quotes bring the path with a blank back in one piece.
  ParseCommandLine(text);
  EXPECT_EQ(Str(g_workPath), "/data/my block.dmf");
  EXPECT_EQ(Str(g_exportPath), "x.dmf");
  EXPECT_EQ(JoinCommandLineArguments(1, argv.data()), "");
}

TEST_F(CommandLine, FileTokensTakeTheWorkSuffix) {
  size_t position = 0;
  EXPECT_EQ(ReadCommandLineFileToken("  \"a b\" rest", position), "a b.DMF");
  // The position ends just past the closing quote: two blanks, the opening quote, three characters
  // and the closing quote make 7.
  EXPECT_EQ(position, 7u);
  position = 0;
  // .Stl is known in mixed case, so no suffix is added. The position stops on the blank that ends
  // the name.
  EXPECT_EQ(ReadCommandLineFileToken("m.Stl x", position), "m.Stl");
  EXPECT_EQ(position, 5u);
}

// Each malformed line is parsed from a buffer exactly as long as the text,
// so that the address sanitizer catches any read beyond it.
TEST_F(CommandLine, MalformedLinesReadNothingBeyondTheText) {
  // Options broken off at different points: after the letter, inside a number list, after a comma
  // or within quotes.
  std::vector<std::string> lines = {
      "-S(1,2", "-S(", "-S", "-P(1", "-P(,", "-T a,", "-T", "-D(1,2", "-D(", "\"unclosed name",
      "-D \"unclosed", "-O \"x", "-X", "-X4", "-X4s", "-X4n", "-XD", "-XD+", "-XD1H", "-XD1H3K,", "-XOZ",
      "-XO", "-XA", "-XAH", "-XM", "-XMS(", "-XP", "-XP1", "-XR", "-(", "-(1,2", "-F", "-G", "-V", "-",
      "/", "-DPX1", "-DPX", "-DX(", "-DY(1,2", "-K", "-I", "p.nc -", "   ", "\t", "-T \"a", "my"};
  // The long names are there to overrun any path buffer that is filled without a length check.
  lines.push_back(std::string(10000, 'a'));
  lines.push_back("-O " + std::string(10000, 'b'));
  lines.push_back("-T " + std::string(10000, 'c') + ",1");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 40));
    ResetCommandLineState();
    // The copy has no terminating zero, so the length in the string_view is the sole sign of the
    // end. The loop checks no values; a line passes when parsing returns without a sanitizer
    // report.
    std::unique_ptr<char[]> exact(new char[line.size()]);
    std::memcpy(exact.get(), line.data(), line.size());
    ParseCommandLine(std::string_view(exact.get(), line.size()));
  }
  // What a few of them give.
  ResetCommandLineState();
  ParseCommandLine("-S(1,2");
  // A start point without its closing parenthesis is still taken, and the missing third number
  // reads as 0. The window rectangle is stricter and is dropped in that case.
  EXPECT_EQ(g_startPointFromCommandLine, 1);
  EXPECT_EQ(g_toolPosition[1], 2.0);
  EXPECT_EQ(g_toolPosition[2], 0.0);
  ResetCommandLineState();
  ParseCommandLine("-D \"my block.dmf");
  // An unclosed quote runs to the end of the text, blanks included.
  EXPECT_EQ(Str(g_workPath), "my block.dmf");
  ResetCommandLineState();
  ParseCommandLine("-O " + std::string(10000, 'b'));
  EXPECT_EQ(g_batchSaveKind, 0);  // too long for the output path: not taken, not cut
  EXPECT_EQ(Str(g_exportPath), "");
}

// Plug-in suffixes: a load plug-in's makes a bare name a work (no ".DMF"
// appended to a work token), a save plug-in's sets the output kind 7-9.
TEST_F(CommandLine, PluginSuffixesNameWorksAndOutputKinds) {
  int moduleStandIn = 0;
  // A handle that is not null makes the slot count as loaded, and its suffix list is then
  // searched. Slot 1 loads and slot 2 saves, so the two tables cannot be confused.
  g_loadPlugins[1].module.handle = &moduleStandIn;
  g_savePlugins[2].module.handle = &moduleStandIn;
  std::snprintf(g_loadPluginExtensions[1], PLUGIN_EXTENSION_SIZE, ".xyz");
  std::snprintf(g_savePluginExtensions[2], PLUGIN_EXTENSION_SIZE, ".out");
  ParseCommandLine("w.xyz -X2 p.nc -O r.out -K b.xyz");
  EXPECT_EQ(Str(g_workPath), "w.xyz");
  EXPECT_EQ(g_workFromCommandLine, 1);
  EXPECT_EQ(Str(g_exportPath), "r.out");
  // Save plug-ins take the kinds from 7 up by slot, so slot 2 gives 7 + 2 = 9.
  EXPECT_EQ(g_batchSaveKind, 9);
  EXPECT_EQ(Str(g_basicModelPath), "b.xyz");
  // The slots are global and the handles point to a local variable, so they are cleared before the
  // test returns; the suffixes go too, or later tests would still know them.
  g_loadPlugins[1].module.handle = nullptr;
  g_savePlugins[2].module.handle = nullptr;
  g_loadPluginExtensions[1][0] = g_savePluginExtensions[2][0] = '\0';
}

}  // namespace
