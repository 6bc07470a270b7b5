// The cutting-information report: its name, the template copy with every
// key against a report written by hand, the fixed text, APPEND and NEW, a
// report that cannot be created, and the open with the default program.
#include <cstdio>
#include <string>
#include <vector>

#include "config/controller_settings.h"
#include "nc/cutting_report.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/nc/check_fixture.h"

namespace {

// Runs each report inside the test folder, which is made the current folder, and collects the
// program starts so that a test can see which file would be opened.
class NcReport : public CheckFixture {
 protected:
  void SetUp() override {
    CheckFixture::SetUp();
    // The current folder belongs to the whole process, so it is noted before the change and put
    // back in TearDown.
    savedFolder_ = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(Folder().Path()));
    g_programDir[0] = '\0';
    g_verifyDir[0] = '\0';
    std::snprintf(g_verifySuffix, sizeof g_verifySuffix, "txt");
    // Mode 2 names the report after the program and creation mode 0 replaces an existing report;
    // tests that need something else change these after SetUp.
    g_namingModeVerify = 2;
    g_createModeVerify = 0;
    platform::SetProgramStartRecorder([this](const platform::ProgramStart& s) { starts_.push_back(s); });
  }
  void TearDown() override {
    platform::SetCurrentFolder(savedFolder_);
    CheckFixture::TearDown();
  }

  static std::string ReportPath() {
    char path[512];
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
    // functions.
    EXPECT_TRUE(MakeCuttingReportPath(path, sizeof path));
    return path;
  }

  // Writes the report of the program at name under the current totals.
  std::string Report(const std::string& name, int32_t unattended = 0) {
    // The path has to be set first: in mode 2 both the writer and ReportPath derive the report
    // name from it.
    SetNcPath(Folder().Join(name));
    WriteCuttingInformationReport(platform::kNoWindow, unattended);
    return ReadBytes(ReportPath());
  }

  std::vector<platform::ProgramStart> starts_;
  std::string savedFolder_;
};

TEST_F(NcReport, NamesByNamingMode) {
  // Mode 1 uses the fixed name verify in g_verifyDir, whatever the program is called. Backslashes
  // come out as slashes.
  g_namingModeVerify = 1;
  std::snprintf(g_verifyDir, sizeof g_verifyDir, "rep\\out");
  std::snprintf(g_verifySuffix, sizeof g_verifySuffix, "csv");
  EXPECT_EQ(ReportPath(), "rep/out/verify.csv");

  g_namingModeVerify = 2;
  std::snprintf(g_verifySuffix, sizeof g_verifySuffix, "txt");
  // The extension is cut only at a dot after the last separator, so the dot in folder a.b
  // survives, and "part." loses just its dot.
  const struct {
    const char* nc;
    const char* report;
  } cases[] = {
      {"nc/part.nc", "nc/part_verify.txt"},    {"nc/a.b/part", "nc/a.b/part_verify.txt"},
      {"nc\\a.b\\part", "nc/a.b/part_verify.txt"}, {"nc/part.", "nc/part_verify.txt"},
      {"part", "part_verify.txt"},             {"E:\\nc\\part.nc", "E:/nc/part_verify.txt"},
  };
  for (const auto& c : cases) {
    SetNcPath(c.nc);
    EXPECT_EQ(ReportPath(), c.report) << c.nc;
  }
}

TEST_F(NcReport, DurationText) {
  // 3725 s is 1 * 3600 + 2 * 60 + 5. Hours do not wrap at a day and take a third digit from 100
  // on; the leading space belongs to the text.
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {{0, " 00:00:00"}, {3725, " 01:02:05"}, {99 * 3600 + 59, " 99:00:59"}, {100 * 3600 + 5, " 100:00:05"}};
  for (const auto& c : cases) {
    const std::string path = Folder().Join("hms.txt");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    WriteDurationHms(file, c.seconds);
    std::fclose(file);
    EXPECT_EQ(ReadBytes(path), c.text);
  }
}

// Results of a data check as the report prints them.
void SetResults() {
  g_usedDNumbers[1] = g_usedDNumbers[12] = 1;
  g_toolUsed[3] = 1;
  for (int g : {0, 1, 54, 55}) g_nc.usedGCodes[g] = 1;
  for (int m : {3, 30}) g_nc.usedMCodes[m] = 1;
  // The fractions are chosen to show the rounding. The parts 10.4 and 20.4 print as 10 and 20 and
  // the total as 30, although 30.8 would round to 31, so the printed sum agrees with its parts.
  // Times behave alike: 3600 + 184 = 3784.
  g_rapidPathLength = 10.4;
  g_feedPathLength = 20.4;
  g_rapidLikeLength = 12.6;
  g_cuttingLength = 18.2;
  g_rapidLikeTime = 3725.0;
  g_cuttingTime = 59.0;
  g_rapidTime = 3600.4;
  g_feedTime = 184.4;
  const double pathMax[3] = {1.5, 2.25, -0.125}, pathMin[3] = {-1.5, -2.0, -30.0};
  for (int k = 0; k < 3; ++k) {
    g_pathMax[k] = pathMax[k];
    g_pathMin[k] = pathMin[k];
    // The cutting extents keep their start values, as if nothing had been cut, and the report
    // prints them as they are.
    g_cutMax[k] = -EXTENT_START;
    g_cutMin[k] = EXTENT_START;
  }
  // Feeds, spindle speed and machine rapids are cut off, not rounded: 1200.9 prints as 1200 and
  // 99.99 as 99.
  g_maxFeed = 1200.9;
  g_maxCuttingFeed = 800.5;
  g_minFeed = 99.99;
  g_maxSpindleSpeed = 12000.7;
  g_machineRapid[0] = 10000.0f;
  g_machineRapid[1] = 20000.0f;
  g_machineRapid[2] = 5000.5f;
  g_nc.ncLineNumber = 1234;
  // Entry 1 is printed by $G54 and entry 7 by $WK7.
  g_workOffsets[1][0] = 1.0f;
  g_workOffsets[1][1] = 2.0f;
  g_workOffsets[1][2] = 3.0f;
  g_workOffsets[7][0] = -1.5f;
  g_workOffsets[7][2] = 100.0f;
}

TEST_F(NcReport, TemplateWithEveryKey) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
  SetResults();
  // The 42 bytes are what $SIZE has to print.
  const std::string program = Folder().Write("part.nc", std::string(42, 'x'));
  // Besides the valid keys, the template holds the edge cases: keys in lower case, $LEN1 beside
  // the shorter $LEN, CRLF, a lone $, and a last line without a line end. Unknown or out-of-range
  // keys such as $X and $WK300 vanish while the text around them stays, so "$G5x" leaves "x".
  Folder().Write("verify_form.def",
                 "NC $NC\r\n"
                 "Codes D:$DCODE H:$HCODE T:$TCODE\n"
                 "G:$GCODEW|$GCODE M:$MCODE\n"
                 "Rapid $TIMR, cut $TIMF, all$tim ($TIM1 +$TIM2)\n"
                 "Length $LEN ($len1 + $LEN2) r $LENR f $LENF\n"
                 "Time $TIME ($TIME1 + $TIME2) r $TIMER f $TIMEF\n"
                 "Max $MAXX $MAXY $MAXZ cut $MAXX2 $MAXY2 $MAXZ2\n"
                 "Min $MINX $MINY $MINZ cut $MINX2 $MINY2 $MINZ2\n"
                 "Feeds $MAXF $MAXF2 $MINF S$MAXS\n"
                 "Rapid $RAPIDFEEDRATE $RAPIDFX $RAPIDFY $RAPIDFZ\n"
                 "Size $SIZE lines $LINES\n"
                 "Work $G54/ $G5x $G52; $WK7 rest $WK300 $WK.\n"
                 "Drop $X here, end $\n"
                 "Last $LEN");
  // No H number was marked as used, hence None. The FANUC $GCODEW lists the work system codes 54
  // and 55, which $GCODE then leaves out.
  const std::string expected =
      "NC " + program + "\n" +
      "Codes D:01,12 H:None T:03\n"
      "G:54,55|00,01 M:03,30\n"
      "Rapid  01:02:05, cut  00:00:59, all 01:03:04 ( 01:00:00 + 00:03:04)\n"
      "Length      30 (     10 +      20) r      13 f      18\n"
      "Time    3784 (   3600 +     184) r    3725 f      59\n"
      "Max     1.500     2.250    -0.125 cut -9999999.000 -9999999.000 -9999999.000\n"
      "Min    -1.500    -2.000   -30.000 cut 9999999.000 9999999.000 9999999.000\n"
      "Feeds    1200     800      99 S   12000\n"
      "Rapid NO   10000   20000    5000\n"
      "Size        42 lines     1234\n"
      "Work (    1.000,    2.000,    3.000)/ x ; (   -1.500,    0.000,  100.000) rest  .\n"
      "Drop  here, end \n"
      "Last      30\n";
  EXPECT_EQ(Report("part.nc"), expected);
  ASSERT_EQ(starts_.size(), 1u);
  // The report path is the last argument of the one program started.
  EXPECT_EQ(starts_[0].arguments.back(), Folder().Join("part_verify.txt"));
}

TEST_F(NcReport, WorkSystemKeyOutsideFanucIsGCode) {
  ASSERT_NO_FATAL_FAILURE(ReadCtl("PRODUCT = OSP\n"));
  ASSERT_NE(g_controllerProduct, PRODUCT_FANUC);
  g_nc.usedGCodes[54] = 1;
  // Outside FANUC the key read is $GCODE and the W is plain text, which gives 54W.
  Folder().Write("verify_form.def", "$GCODEW\n");
  EXPECT_EQ(Report("p.nc"), "54W\n");
}

TEST_F(NcReport, TemplateInCodePage932AndProgramFolder) {
  std::string japanese;
  ASSERT_TRUE(platform::Utf8ToCp932("加工時間 $TIME\r\n", japanese));
  const std::string programFolder = Folder().Join("prog");
  ASSERT_TRUE(platform::MakeFolder(programFolder));
  std::snprintf(g_programDir, sizeof g_programDir, "%s/", programFolder.c_str());
  // The template lies only in the program folder set in g_programDir. It is read as code page 932,
  // while the report comes out in UTF-8.
  Folder().Write("prog/verify_form.def", japanese);
  // 2.5 prints as 3, so a half goes up.
  g_feedTime = 2.5;
  EXPECT_EQ(Report("p.nc"), "加工時間       3\n");
}

TEST_F(NcReport, FixedTextWithoutTemplate) {
  // No template is written in this test, so the writer falls back to its built-in text, whose
  // second line names the missing file.
  SetResults();
  const std::string english =
      "<<< \"" + Folder().Join("p.nc") + "\" Cutting Information >>>\n" +
      "※:\"verify_form.def\" is not found.\n"
      "Length of Rapid Path:     10\n"
      "Length of Feed Path:     20\n"
      "Time:   3784\n"
      "Maximum X:    1.500 ,Y:    2.250 ,Z:   -0.125\n"
      "Minimum X:   -1.500 ,Y:   -2.000 ,Z:  -30.000\n";
  EXPECT_EQ(Report("p.nc"), english);
  // The second report replaces the first, so only the Japanese text is left to compare.
  g_languageEnglish = 0;
  const std::string japanese =
      "<<< \"" + Folder().Join("p.nc") + "\" の加工情報出力 >>>\n" +
      "※:\"verify_form.def\"が見つかりません。一部適当に出力しておきます。\n"
      "早送り長さ:     10\n"
      "切削送り長さ:     20\n"
      "全加工時間:   3784\n"
      "最大 X:    1.500 ,Y:    2.250 ,Z:   -0.125\n"
      "最小 X:   -1.500 ,Y:   -2.000 ,Z:  -30.000\n";
  EXPECT_EQ(Report("p.nc"), japanese);
}

TEST_F(NcReport, AppendOrNew) {
  Folder().Write("verify_form.def", "T$TIME\n");
  g_feedTime = 1.0;
  EXPECT_EQ(Report("p.nc"), "T      1\n");
  // Mode 1 adds to the existing report and mode 0 starts it afresh. The feed time differs in each
  // run, so the lines can be told apart.
  g_createModeVerify = 1;
  g_feedTime = 2.0;
  EXPECT_EQ(Report("p.nc"), "T      1\nT      2\n");
  g_createModeVerify = 0;
  EXPECT_EQ(Report("p.nc"), "T      2\n");
}

TEST_F(NcReport, UnattendedReportIsNotOpened) {
  // With the unattended flag the report is still written, but no program is started to show it.
  Report("p.nc", 1);
  EXPECT_TRUE(platform::FileExists(Folder().Join("p_verify.txt")));
  EXPECT_TRUE(starts_.empty());
}

TEST_F(NcReport, ReportThatCannotBeCreatedWritesNothing) {
  g_namingModeVerify = 1;
  // Two folder levels are missing, so the file cannot be created. The writer must not make the
  // folders itself.
  const std::string dir = Folder().Join("missing/deeper");
  std::snprintf(g_verifyDir, sizeof g_verifyDir, "%s", dir.c_str());
  SetNcPath(Folder().Join("p.nc"));
  WriteCuttingInformationReport(platform::kNoWindow, 0);
  std::vector<std::string> boxes;
  // Other kinds of modal record are passed over; exactly one message box is expected.
  for (const auto& r : platform::headless::ModalRecords()) {
    if (r.kind == platform::headless::ModalKind::MessageBox) boxes.push_back(r.text);
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"Write protect"}));
  EXPECT_FALSE(platform::FolderExists(Folder().Join("missing")));
  EXPECT_TRUE(starts_.empty());
}

}  // namespace
