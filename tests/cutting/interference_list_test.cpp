// Which interferences end the run and which are recorded, the records of
// "interference.txt" byte for byte, and the closing of the lists.
#include "tests/cutting/run_fixture.h"

namespace {

using InterferenceList = RunTest;

// The set kind flags, joined as a record lists them.
std::string SetKinds() {
  std::string kinds;
  // The table's order fixes the order of the joined text, whichever flag was set first. The
  // spellings are compared with the `kinds` column of the cases, so a change here needs the same
  // change there.
  const std::pair<int32_t, const char*> flags[] = {
      {g_interferenceKindRapid, "RAPID(G00)"},  {g_interferenceKindArbor, "ARBOR"},
      {g_interferenceKindOverLength, "OVER LENGTH"}, {g_interferenceKindOverChip, "OVER CHIP"},
      {g_interferenceKindTaper, "TAPER"},       {g_interferenceKindTooFast, "TOO FAST"},
      {g_interferenceKindAttachment, "ATTATCHMENT"}};
  for (const auto& [set, name] : flags) {
    if (set == 0) continue;
    if (!kinds.empty()) kinds += " + ";
    kinds += name;
  }
  return kinds;
}

TEST_F(InterferenceList, ClassificationByLevelsFlagsAndMove) {
  struct Case {
    const char* name;
    // The STOP level is 2 for the tool check, 4 for the arbor and 3 for height and chip; the alarm
    // level is one lower in each.
    int32_t tool, arbor, height, chip;       // check levels
    // In order: taper, attachment, arbor, over length, over chip. The first three are all judged
    // by the arbor level, and of these only the first one hit is named.
    InterferenceHits hits;
    int32_t motion;
    double feed;
    // 0 means the interference is only recorded. 1 is expected in the other rows, also where no
    // kind matched.
    int32_t result;
    const char* kinds;
  };
  // In "STOP with an alarm-level hit" G00 at tool level 2 sets RAPID(G00), but the over-length hit
  // at height level 2 still gives 1: a set kind does not by itself mean 0. A feed equal to the
  // rapid feedrate of 5000 is too fast, 4999 is not.
  const Case cases[] = {
      {"alarm levels end the run", 1, 3, 2, 2, {1, 0, 1, 1, 1}, 1, 100.0, 1, ""},
      {"G00 at alarm level", 1, 0, 0, 0, {0, 0, 0, 0, 0}, 0, 100.0, 1, ""},
      {"feed at rapid at alarm level", 1, 0, 0, 0, {0, 0, 0, 0, 0}, 1, 5000.0, 1, ""},
      {"G00 at STOP", 2, 0, 0, 0, {0, 0, 0, 0, 0}, 0, 100.0, 0, "RAPID(G00)"},
      {"feed at rapid at STOP", 2, 0, 0, 0, {0, 0, 0, 0, 0}, 1, 5000.0, 0, "TOO FAST"},
      {"feed below rapid", 2, 0, 0, 0, {0, 0, 0, 0, 0}, 1, 4999.0, 1, ""},
      {"STOP taper before arbor", 0, 4, 0, 0, {1, 1, 1, 0, 0}, 1, 100.0, 0, "TAPER"},
      {"STOP attachment before arbor", 0, 4, 0, 0, {0, 1, 1, 0, 0}, 1, 100.0, 0, "ATTATCHMENT"},
      {"STOP arbor", 0, 4, 0, 0, {0, 0, 1, 0, 0}, 1, 100.0, 0, "ARBOR"},
      {"STOP over length", 0, 0, 3, 0, {0, 0, 0, 1, 0}, 1, 100.0, 0, "OVER LENGTH"},
      {"STOP over chip", 0, 0, 0, 3, {0, 0, 0, 0, 1}, 1, 100.0, 0, "OVER CHIP"},
      {"every STOP kind", 2, 4, 3, 3, {0, 0, 1, 1, 1}, 0, 100.0, 0, "RAPID(G00) + ARBOR + OVER LENGTH + OVER CHIP"},
      {"STOP with an alarm-level hit", 2, 0, 2, 0, {0, 0, 0, 1, 0}, 0, 100.0, 1, "RAPID(G00)"},
      {"arbor at CUT is off", 0, 2, 0, 0, {1, 1, 1, 0, 0}, 1, 100.0, 1, ""},
      {"STOP level without its hit", 0, 4, 3, 3, {0, 0, 0, 0, 0}, 1, 100.0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the levels, hits and move, so that it cannot undo what the case sets.
    ResetRunState();
    g_pauseOnInterference = 1;
    g_rapidFeedrate = 5000.0;
    g_interferenceCheck = c.tool;
    g_arborCheck = c.arbor;
    g_heightCheck = c.height;
    g_chipCheckMode = c.chip;
    SetInterferenceHits(c.hits);
    g_nc.motionMode = c.motion;
    g_nc.feed = c.feed;
    EXPECT_EQ(ClassifyInterference(), c.result);
    EXPECT_EQ(SetKinds(), c.kinds);
    // State 1 marks a record waiting to be written, so it follows the kinds and not the result.
    EXPECT_EQ(g_interferenceState, c.kinds[0] != '\0' ? 1 : 0);
  }
}

TEST_F(InterferenceList, NoStopLevelEndsTheRun) {
  // The same tool level and motion as "G00 at STOP", which gives 0 when pausing on interference is
  // on.
  g_interferenceCheck = 2;
  g_nc.motionMode = 0;
  EXPECT_EQ(ClassifyInterference(), 1);  // g_pauseOnInterference 0
  EXPECT_EQ(SetKinds(), "");
}

TEST_F(InterferenceList, RecordsOfARunWithAResumeBetween) {
  g_soundOn = 1;
  g_pauseOnInterference = 1;
  g_interferenceCheck = 2;
  g_arborCheck = 4;
  g_nc.motionMode = 0;
  g_arborInterfered = 1;
  // Nonzero beforehand, so that the record's clearing of it shows.
  g_runAlarmState = 4;
  g_toolDialogShown = 1;
  g_toolPanelPaintMode = 0;
  ASSERT_EQ(ClassifyInterference(), 0);
  WriteInterferenceRecord();
  EXPECT_EQ(g_toolPanelPaintMode, 1);  // the tool display redraws the tool in use
  EXPECT_EQ(g_interferenceState, 2);
  EXPECT_EQ(g_runAlarmState, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"hand"});
  // The state is already 2 here, yet the kinds are still set, so the same text is written a second
  // time.
  WriteInterferenceRecord();  // the same block again: one record per call

  uint32_t runTimer = 0;
  PauseRun(window_, &runTimer);
  ResumeRun(window_, runTimer, TIMER_VIEW_SPIN);
  EXPECT_EQ(SetKinds(), "");
  // Resuming has cleared the kinds, so the expected text has no record between the second
  // RAPID(G00) one and TAPER.
  WriteInterferenceRecord();  // nothing pending
  g_arborInterfered = 0;
  g_taperInterfered = 1;
  g_nc.motionMode = 1;
  g_nc.ncLineNumber = 130;
  // The percent sign must reach the file unchanged, which fails if the block text is ever used as
  // a format string.
  snprintf(g_lineBuffer, LINE_BUFFER_MIN_BYTES, "%s", "G01X5.0%\n");
  ASSERT_EQ(ClassifyInterference(), 0);
  WriteInterferenceRecord();
  g_soundOn = 0;
  FinishRun(window_, 0, runTimer, TIMER_VIEW_SPIN);

  // The heading appears once, although the run was paused and resumed between the records. Each
  // record brings its own leading line break.
  EXPECT_EQ(ReadFile(Path("interference.txt")),
            "<<< INTERFERENCE INFORMATION >>>\n--------------"
            "\nRAPID(G00) + ARBOR\n120:G00Z-5.0\n"
            "\nRAPID(G00) + ARBOR\n120:G00Z-5.0\n"
            "\nTAPER\n130:G01X5.0%\n");
  EXPECT_EQ(g_interferenceFile, nullptr);
  EXPECT_EQ(Opened(), std::vector<std::string>{"xdg-open interference.txt"});
  EXPECT_EQ(SetKinds(), "");
}

TEST_F(InterferenceList, ANewRunReplacesTheList) {
  {
    // Leftover text makes the test fail if the list is appended to instead of replaced.
    std::ofstream old(Path("interference.txt"));
    old << "an earlier run\n";
  }
  // State and kind are set by hand, so the record is tested without the classification.
  g_interferenceState = 1;
  g_interferenceKindOverChip = 1;
  WriteInterferenceRecord();
  CloseInterferenceList();
  EXPECT_EQ(ReadFile(Path("interference.txt")),
            "<<< INTERFERENCE INFORMATION >>>\n--------------\nOVER CHIP\n120:G00Z-5.0\n");
}

TEST_F(InterferenceList, AListThatCannotBeCreatedStillEndsTheRecord) {
  // A directory of the same name makes creating the file fail, whatever the user's permissions.
  std::filesystem::create_directory(Path("interference.txt"));
  g_soundOn = 1;
  g_interferenceState = 1;
  g_interferenceKindRapid = 1;
  g_runAlarmState = 4;
  WriteInterferenceRecord();
  EXPECT_EQ(g_interferenceFile, nullptr);
  // The state, alarm and sound must change as after a written record, although there is no file.
  EXPECT_EQ(g_interferenceState, 2);
  EXPECT_EQ(g_runAlarmState, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"hand"});
  // Closing has to cope with a null file and must not open a viewer for it.
  CloseInterferenceList();
  EXPECT_TRUE(Opened().empty());
}

TEST_F(InterferenceList, NoDisplayClosesTheListsWithoutOpeningThem) {
  g_noDisplay = 1;
  g_checkRadiusOffsetList = 2;
  g_interferenceState = 1;
  g_interferenceKindTooFast = 1;
  WriteInterferenceRecord();
  // FinishRun takes over this handle: it closes the file and nulls the pointer, so the test must
  // not close it again.
  g_alarmFile = fopen(Path("alarm.txt").c_str(), "w");
  FinishRun(window_, 0, TIMER_RUN, TIMER_VIEW_SPIN);
  EXPECT_EQ(g_interferenceFile, nullptr);
  EXPECT_EQ(g_alarmFile, nullptr);
  EXPECT_TRUE(Opened().empty());
  // The list is still written in full; only the viewer is left out.
  EXPECT_EQ(ReadFile(Path("interference.txt")),
            "<<< INTERFERENCE INFORMATION >>>\n--------------\nTOO FAST\n120:G00Z-5.0\n");
}

}  // namespace
