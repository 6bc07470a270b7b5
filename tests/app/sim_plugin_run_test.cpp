// The simulator plug-in run with the recording module: the order of its
// calls, which motions go whole and which as G01 chords, its answers, what it
// is handed of the work and the tool, and how the run starts and ends.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/function_keys.h"
#include "config/plugins.h"
#include "config/tool_table.h"
#include "run_fixture.h"
#include "tests/nc/fake_plugins.h"

namespace {

constexpr uint32_t CMD_SIM_0 = CMD_SIM_PLUGIN_BASE;

class SimPluginRun : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    plugins_.Load("fake_sim_record", "vksim");
    g_contactToolNo = -1;
  }
  void TearDown() override {
    g_keepLineNumberLayer = 1;
    RunTest::TearDown();
  }

  // Loads a module build as slot 0 afresh, with an empty call log.
  void Reload(const std::string& module) {
    plugins_.Load(module, "vksim");
    std::filesystem::remove(plugins_.Folder() + "/calls.txt");
  }
  // Runs the program with the module in slot 0 (the command returns at the run's end).
  void Simulate(const std::string& program, const std::string& script = "") {
    plugins_.Script(script);
    WriteProgram(program);
    Post(CMD_SIM_0);
  }
  // The entries called, without their arguments.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const std::string& call : plugins_.Calls("vksim:")) {
      const std::string entry = call.substr(6, call.find(' ') == std::string::npos ? std::string::npos : call.find(' ') - 6);
      if (entry != "UNLOAD") names.push_back(entry);
    }
    return names;
  }
  struct Motion {
    int line, code;
    double start[3], end[3], centre[3];
    int plane;
  };
  std::vector<Motion> Motions() const {
    std::vector<Motion> motions;
    for (const std::string& call : plugins_.Calls("vksim:CUTWORK ")) {
      Motion m{};
      std::istringstream in(call.substr(14));
      in >> m.line >> m.code;
      for (double& v : m.start) in >> v;
      for (double& v : m.end) in >> v;
      for (double& v : m.centre) in >> v;
      in >> m.plane;
      motions.push_back(m);
    }
    return motions;
  }
  // The motion codes handed over, in order, as "0,1,1".
  std::string Codes() const {
    std::string codes;
    for (const Motion& m : Motions()) codes += (codes.empty() ? "" : ",") + std::to_string(m.code);
    return codes;
  }

  FakePlugins plugins_;
};

const char* const kToolChange =
    "%\nG90 G00 Z40.\nX10. Y10.\nG01 Z15. F500.\nX30.\nG00 Z40.\nT3 M06\nX10. Y30.\nG01 Z15.\nX30.\nG00 Z40.\nM30\n%\n";

TEST_F(SimPluginRun, CallsComeInTheFamilysOrderAndThePluginsCutShows) {
  g_workState = 1;
  Simulate(kToolChange);
  const std::vector<std::string> entries = Entries();
  const std::vector<std::string> head = {"PARAMETER", "PATHTYPE", "GETWORK", "START", "GETTOOL", "GETTOOLLEN", "GETARBOR",
                                         "CUTWORK"};
  ASSERT_GE(entries.size(), head.size() + 4);
  EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + head.size()), head);
  EXPECT_EQ(entries.back(), "END");
  // The tool change hands the three tool entries over again, once.
  size_t changes = 0;
  for (size_t i = head.size(); i + 2 < entries.size(); ++i) {
    if (entries[i] == "GETTOOL") {
      ++changes;
      EXPECT_EQ(entries[i + 1], "GETTOOLLEN");
      EXPECT_EQ(entries[i + 2], "GETARBOR");
    }
  }
  EXPECT_EQ(changes, 1u);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_activeToolNo, 3);
  EXPECT_TRUE(AlarmCaptions().empty()) << LastAlarm();
  // The module lowered what lies within the tool's radius to the motion's Z.
  EXPECT_EQ(HeightAt(20.0, 10.0), 15.0f);
  EXPECT_EQ(HeightAt(20.0, 30.0), 15.0f);
  EXPECT_EQ(HeightAt(20.0, 20.0), 20.0f);
  EXPECT_EQ(g_workState, 2);
  // The tool handed over is tool 2's FLAT 12, then tool 3's BULL 16.
  const std::vector<std::string> tools = plugins_.Calls("vksim:GETTOOL ");
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].rfind("vksim:GETTOOL 2 12.000", 0), 0u) << tools[0];
  EXPECT_NE(tools[1].find(" 16.000 2.000"), std::string::npos) << tools[1];
  EXPECT_EQ(g_toolDefinitions[2].dims[0], 12.0f) << "the module wrote through its copy only";
}

TEST_F(SimPluginRun, ACancelBeforeTheProgramEndsTheRunAtOnce) {
  struct Case {
    const char* script;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"PARAMETER 0\n", {"PARAMETER"}},
      {"GETWORK = 0\n", {"PARAMETER", "PATHTYPE", "GETWORK"}},
      {"START 0\n", {"PARAMETER", "PATHTYPE", "GETWORK", "START", "END"}},
  };
  for (const Case& c : cases) {
    Reload("fake_sim_record");
    Simulate(kToolChange, c.script);
    EXPECT_EQ(Entries(), c.entries) << c.script;
    EXPECT_EQ(g_runMode, 0) << c.script;
    EXPECT_EQ(HeightAt(20.0, 10.0), 20.0f);
  }
}

TEST_F(SimPluginRun, WhatGoesWholeAndWhatAsChords) {
  struct Case {
    const char* module;
    const char* pathType;
    const char* moves;  // after a rapid to X10 Y10 Z30
    const char* codes;  // the motion codes handed over after that rapid
  };
  const Case cases[] = {
      {"fake_sim_record", "", "G00 X10.1 Y10.1\n", "1"},             // |dx| = |dy| = 0.1: a chord
      {"fake_sim_record", "", "G00 X10.1001\n", "0"},                // more than 0.1: whole, as G00
      {"fake_sim_record", "", "G01 Z25. F500.\n", "1"},              // a pure Z plunge: one call
      {"fake_sim_record", "", "G00 X10.05 Z25.\n", "1,1,1,1,1,1"},    // G00 descent: G01 chords of the pitch
      {"fake_sim_minimal", "", "G17 G03 X20. Y10. Z25. I5. J0. F500.\nG18 G02 X30. Z30. I5. K0.\n", "3,2"},
      {"fake_sim_record", "PATHTYPE 0 1 1\n", "G17 G03 X12. Y10. I1. J0. F500.\n", "1,1,1,1"},
      {"fake_sim_record", "PATHTYPE 1 0 1\n", "G18 G03 X12. Z30. I1. K0. F500.\nG17 G03 X14. I1. J0.\n", "1,1,1,1,3"},
      {"fake_sim_record", "PATHTYPE 1 1 0\n", "G17 G03 X12. Y10. Z27. I1. J0. F500.\nG03 X14. I1. J0.\n",
       "1,1,1,1,1,3"},
  };
  for (const Case& c : cases) {
    Reload(c.module);
    Simulate(std::string("%\nG90 G00 X10. Y10. Z30.\n") + c.moves + "M30\n%\n", c.pathType);
    const std::string codes = Codes();
    ASSERT_EQ(codes.rfind("0", 0), 0u) << c.moves;
    EXPECT_EQ(codes.substr(std::min<size_t>(2, codes.size())), c.codes) << c.moves;
  }
}

TEST_F(SimPluginRun, ChordsEndExactlyAtTheMoveAndALineCarriesTheLastArcsCentre) {
  Simulate("%\nG90 G00 X10. Y10. Z30.\nG00 X10.05 Z25.3\nG17 G03 X20. Y10. I5. J0. F500.\nG01 X30.\nM30\n%\n");
  const std::vector<Motion> m = Motions();
  ASSERT_EQ(m.size(), 8u);  // the rapid, 5 chords, the arc, the line
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(m[k].code, 1);
    EXPECT_DOUBLE_EQ(m[k].start[2], m[k - 1].end[2]) << "a chord starts where the last one ended";
  }
  EXPECT_DOUBLE_EQ(m[5].end[0], 10.05);
  EXPECT_DOUBLE_EQ(m[5].end[2], 25.3);
  EXPECT_EQ(m[6].code, 3);
  EXPECT_NEAR(m[6].centre[0], 15.05, 1e-9);
  EXPECT_NEAR(m[7].centre[0], 15.05, 1e-9);
  EXPECT_DOUBLE_EQ(m[7].centre[1], 10.0);
  EXPECT_EQ(m[7].plane, 17);
}

TEST_F(SimPluginRun, ANurbsCurveGoesAsChordsOfItsSpans) {
  // Two spans of a degree-1 curve, 4.5 and 4.0 mm long: 5 and 4 chords at the 1 mm pitch.
  Simulate("%\nG90 G00 X10. Y10. Z30.\nG01 Z25. F300.\nG06.2 P2 K0. X10. Y10. Z25.\nK0. X14.5\nK1. Y14.\nK2.\nK2.\n"
           "M30\n%\n");
  const std::vector<Motion> m = Motions();
  ASSERT_EQ(m.size(), 11u);  // the rapid, the plunge, 9 chords
  for (size_t k = 2; k < m.size(); ++k) {
    EXPECT_EQ(m[k].code, 1);
    EXPECT_DOUBLE_EQ(m[k].start[0], m[k - 1].end[0]);
    EXPECT_DOUBLE_EQ(m[k].start[1], m[k - 1].end[1]);
  }
  EXPECT_DOUBLE_EQ(m[6].end[0], 14.5);
  EXPECT_DOUBLE_EQ(m[6].end[1], 10.0);
  EXPECT_DOUBLE_EQ(m.back().end[0], 14.5);
  EXPECT_DOUBLE_EQ(m.back().end[1], 14.0);
}

TEST_F(SimPluginRun, TheAnswersEndTheRunWithTheirAlarm) {
  struct Case {
    std::string script;
    std::string alarm;  // "" for none
    bool toolAtStart;
  };
  const Case cases[] = {
      {"CUTWORK 0\n", "", false},
      {"CUTWORK 1\nCUTWORK -3\n", "tool length", true},
      {"CUTWORK -50\n", "", true},
      {"CUTWORK " + std::to_string(INT_MIN) + "\n", "", true},
  };
  for (const Case& c : cases) {
    Reload("fake_sim_record");
    platform::headless::ClearRecords();
    g_contactToolNo = -1;
    Simulate(kToolChange, c.script);
    EXPECT_EQ(g_runMode, 0);
    const std::vector<std::string> alarms = AlarmCaptions();
    if (c.alarm.empty()) {
      EXPECT_TRUE(alarms.empty()) << c.script << LastAlarm();
    } else {
      ASSERT_EQ(alarms.size(), 1u) << c.script;
      EXPECT_NE(alarms[0].find(c.alarm), std::string::npos) << alarms[0];
      EXPECT_EQ(platform::headless::ModalRecords().back().text, g_ncPath);
    }
    EXPECT_EQ(plugins_.Count("vksim:END"), 1u);
    if (c.toolAtStart) {
      EXPECT_EQ(g_contactToolNo, 2) << c.script;
      EXPECT_DOUBLE_EQ(g_toolPosition[2], g_nc.programStartPoint[2]);
    } else {
      EXPECT_EQ(g_contactToolNo, -1);
    }
  }
}

TEST_F(SimPluginRun, NcErrorsAndAMissingStartCodeGiveTheirAlarm) {
  Simulate("%\nG90 G00 X10. Y10. Z30.\nG01 X2000000. F500.\nX20.\nM30\n%\n");
  ASSERT_EQ(AlarmCaptions().size(), 1u);
  EXPECT_EQ(g_nc.ncError, NC_ERROR_MOVE_RANGE);
  EXPECT_EQ(plugins_.Count("vksim:CUTWORK"), 1u) << "the run ends at the move out of range";
  platform::headless::ClearRecords();
  Reload("fake_sim_record");
  Simulate("G90 G00 X10. Y10. Z30.\nM30\n");
  ASSERT_EQ(AlarmCaptions().size(), 1u);
  EXPECT_EQ(g_nc.ncError, NC_ERROR_NO_START_CODE);
  EXPECT_EQ(plugins_.Count("vksim:CUTWORK"), 0u) << "nothing before the start code is handed over";
}

TEST_F(SimPluginRun, TheWorkIsHandedOverAsItIsAndCannotBeResized) {
  g_keepLineNumberLayer = 0;
  Simulate("%\nG90 G00 X10. Y10. Z40.\nM30\n%\n", "GETWORK 5 1\n");
  const std::vector<std::string> work = plugins_.Calls("vksim:GETWORK ");
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0], "vksim:GETWORK 40.000 40.000 20.000 0.000 0.000 0.000 1.000 41 41 heights attributes -");
  EXPECT_EQ(g_workNx, 41);
}

TEST_F(SimPluginRun, HeightsTheModuleLeavesEqualKeepTheWorkState) {
  g_workState = 1;
  Simulate("%\nG90 G00 X10. Y10. Z40.\nX30.\nM30\n%\n");  // above the work: nothing is lowered
  EXPECT_EQ(g_workState, 1);
  EXPECT_GE(plugins_.Count("vksim:CUTWORK"), 1u);
}

TEST_F(SimPluginRun, F8StartsTheRunOnceAndNotDuringAnotherRun) {
  WriteProgram(kToolChange);
  plugins_.Script("");
  PlaceToolAbove();
  platform::headless::KeyDown(g_mainWindow, platform::KeyF8);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(plugins_.Count("vksim:END"), 1u);
  EXPECT_EQ(g_runMode, 0);
  g_runMode = 1;  // a normal run in progress
  platform::headless::KeyDown(g_mainWindow, platform::KeyF8);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(plugins_.Count("vksim:PARAMETER"), 1u);
  g_runMode = 0;
}

}  // namespace
