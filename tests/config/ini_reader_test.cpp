/*
 * Checks how a settings file ends up in the global settings. A typical test writes the text of a
 * file into the private folder of its fixture, runs the reader and compares the globals it filled.
 * Those globals outlive a read, and some of them, when already set, count as given on the command
 * line and block their keys, so tests return to the start-up state wherever an earlier read could
 * interfere. The suite names are aliases of one fixture and merely group the tests. The closing
 * tests work on the whole set of settings, once through the text dump and once with numbers too
 * large for their types.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_state.h"
#include "app/status_bar.h"
#include "config/log.h"
#include "config/tool_records.h"
#include "tests/config/absurd_numbers.h"
#include "tests/config/dump/settings_dump.h"
#include "tests/config/ini_fixture.h"
#include "view/info_panel.h"

namespace {

using ConfigIniLookup = IniTest;
using ConfigIniValues = IniTest;
using ConfigIniChecks = IniTest;
using ConfigIniColors = IniTest;
using ConfigIniPaths = IniTest;
using ConfigIniEditors = IniTest;
using ConfigIniSync = IniTest;
using ConfigIniDefaults = IniTest;

std::string N(double value) { return platform::FormatC("%.17g", value); }

// ---- Where the settings file is found ------------------------------------

TEST_F(ConfigIniLookup, CurrentFolderThenProgramFolderThenNone) {
  // A name of this test alone, so that parallel tests never see the file
  // placed in the program folder.
  std::string name = platform::FormatC("lookup-%d.ini", static_cast<int>(getpid()));
  // The reader takes the name to look for from this global, so it has to be set before the first
  // read.
  std::strcpy(g_iniFileName, name.c_str());
  std::string programCopy = platform::ProgramFolder() + "/" + name;

  // The file exists in neither folder yet. The path then names the place in the program folder
  // where it would have been, and the settings take their defaults.
  ReadIniSettings();
  EXPECT_EQ(std::string(g_iniPath), programCopy) << "none: the program folder's missing file";
  EXPECT_EQ(g_saveLevel, 1);
  EXPECT_EQ(std::string(g_currentDir), Folder() + "/");
  EXPECT_EQ(std::string(g_programDir), platform::ProgramFolder() + "/");
  EXPECT_EQ(std::string(g_programPath), platform::ProgramPath());

  // The path is absolute, so this copy lands in the program folder and not in the test's own one.
  ASSERT_NO_FATAL_FAILURE(WriteFile(programCopy, "[DMFdata]\nSAVE_LEVEL=2\n"));
  ReadIniSettings();
  EXPECT_EQ(std::string(g_iniPath), programCopy);
  EXPECT_EQ(g_saveLevel, 2);

  // Both copies exist now and carry different levels, so reading 3 instead of 2 proves that the
  // current folder is searched first.
  ASSERT_NO_FATAL_FAILURE(WriteFile(name, "[DMFdata]\nSAVE_LEVEL=3\n"));
  ReadIniSettings();
  EXPECT_EQ(std::string(g_iniPath), InFolder(name));
  EXPECT_EQ(g_saveLevel, 3);
  // The program folder isn't part of the temporary folder, so its copy has to be removed by hand.
  platform::RemoveFile(programCopy);
}

TEST_F(ConfigIniLookup, FindsNameDifferingInCaseAndHelpPage) {
  // The reader looks for the lower-case name; the path it reports must carry the spelling found on
  // disk.
  ASSERT_NO_FATAL_FAILURE(WriteFile("VORNAK.INI", "[DMFdata]\nSAVE_LEVEL=2\n"));
  ReadIniSettings();
  EXPECT_EQ(std::string(g_iniPath), InFolder("VORNAK.INI"));
  EXPECT_EQ(g_saveLevel, 2);
  // No help page exists in the current folder at this point, so the path points into the program
  // folder. Once the page is created below, the relative path wins.
  EXPECT_EQ(std::string(g_helpPath), std::string(g_programDir) + "HELP/index.htm");

  ASSERT_TRUE(platform::MakeFolder("HELP"));
  ASSERT_NO_FATAL_FAILURE(WriteFile("HELP/index.htm", "<html></html>"));
  ReadIniSettings();
  EXPECT_EQ(std::string(g_helpPath), "HELP/index.htm");
}

// ---- The value grammar across the sections --------------------------------

struct ValueCase {
  const char* ini;                    // the file
  // A function and not a value, because the global has to be looked at after the file of this case
  // has been read.
  std::function<std::string()> get;  // the setting
  std::string expected;
};

TEST_F(ConfigIniValues, WordAndNumberCases) {
  // Each row is a whole settings file, so what it leaves out is at its default. Where a row reads
  // two settings, their texts are joined: "31" for HEIGHT CHECK=STOP means a check mode of 3 and a
  // pause flag of 1. Numbers are read from the beginning of the value, so "3x" gives 3 and "abc"
  // gives 0. Values outside the permitted range fall back, as SAVE_LEVEL=4 does to 1 and EXPAND
  // RATE=0 to 5, while 99999999999 is held at 2147483647, the largest 32-bit integer.
  const std::vector<ValueCase> cases = {
      // A present empty value is empty, not the default.
      {"[Define]\nSOUND=\n", [] { return N(g_soundOn); }, "1"},
      {"[Define]\nSOUND=off\n", [] { return N(g_soundOn); }, "0"},
      {"[Define]\nSOUND=YES\n", [] { return N(g_soundOn); }, "1"},
      {"[Define]\nMAX MAGAZINE=\n", [] { return N(g_maxMagazine); }, "0"},
      {"[Define]\nMAX MAGAZINE=abc\n", [] { return N(g_maxMagazine); }, "0"},
      {"[Define]\nMAX MAGAZINE=-5\n", [] { return N(g_maxMagazine); }, "0"},
      {"[Define]\nMAX MAGAZINE= 12 tools\n", [] { return N(g_maxMagazine); }, "12"},
      {"", [] { return N(g_maxMagazine); }, "200"},
      {"[ExecEditor]\nEXEC_MACRO_NO=99999999999\n", [] { return N(g_execMacroNo); }, "2147483647"},
      // Quotes are removed; words match by their beginning in any case.
      {"[OUTPUTdata]\nVERIFY SUFFIX=\"doc\"\n", [] { return std::string(g_verifySuffix); }, "doc"},
      {"[DMFdata]\nSHARE MODE=yes please\n", [] { return N(g_shareMode); }, "1"},
      {"[DMFdata]\nSHARE MODE=Y\n", [] { return N(g_shareMode); }, "0"},
      {"[dmfdata]\nshare mode='YES'\n", [] { return N(g_shareMode); }, "1"},
      {"[DMFdata]\nSAVE_LEVEL=3x\n", [] { return N(g_saveLevel); }, "3"},
      {"[DMFdata]\nSAVE_LEVEL=4\n", [] { return N(g_saveLevel); }, "1"},
      {"[DMFdata]\nDATA_LEVEL=4\n", [] { return N(g_keepLineNumberLayer) + N(g_keepBackupLayers); }, "00"},
      {"[DMFdata]\nDATA_LEVEL=5\n", [] { return N(g_keepLineNumberLayer) + N(g_keepBackupLayers); }, "11"},
      {"[DMFdata]\nDATA_LEVEL=2\n", [] { return N(g_keepLineNumberLayer) + N(g_keepBackupLayers); }, "01"},
      {"[DMFdata]\nDATA_LEVEL=3\n", [] { return N(g_keepLineNumberLayer) + N(g_keepBackupLayers); }, "10"},
      {"[DMFdata]\nSTL FILTER=on\n", [] { return N(g_stlFilter); }, "1"},
      {"[DMFdata]\nSTL FILTER=1\n", [] { return N(g_stlFilter); }, "0"},
      {"[DMFdata]\nSYNC DISPLAY=10\nSHARE MODE=NO\n", [] { return N(g_syncDisplay); }, "0"},
      {"[DMFdata]\nSYNC DISPLAY=10\nSHARE MODE=YES\n", [] { return N(g_syncDisplay); }, "10"},
      {"[DMFdata]\nINITIAL SIZE=(1,2,3)\n",
       [] { return N(g_workBoxMin[2]) + "/" + N(g_workBoxMax[0]) + "/" + N(g_workBoxMax[2]); }, "3/0/0"},
      {"[DMFdata]\nINITIAL SIZE=( -1.5, 2 ,3,4e1,50,60)\n",
       [] { return N(g_workBoxMin[0]) + "/" + N(g_workBoxMin[1]) + "/" + N(g_workBoxMax[0]); }, "-1.5/2/40"},
      {"[DMFdata]\nINITIAL SIZE=5,6,7,8,9,10\n", [] { return N(g_workBoxMin[0]) + "/" + N(g_workBoxMax[2]); },
       "5/10"},
      {"[OUTPUTdata]\nCREATE MODE(LENGTH)=append\n", [] { return N(g_createModeLength); }, "1"},
      {"[OUTPUTdata]\nCREATE MODE(LENGTH)=APPE\n", [] { return N(g_createModeLength); }, "0"},
      {"[OUTPUTdata]\nCREATE MODE(VERIFY)=APPEN\n", [] { return N(g_createModeVerify); }, "1"},
      {"[OUTPUTdata]\nNAMING MODE(VERIFY)=NO\n", [] { return N(g_namingModeVerify); }, "1"},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=NO\n", [] { return N(g_namingModeLength); }, "0"},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=auto\n", [] { return N(g_namingModeLength); }, "2"},
      {"[OUTPUTdata]\nTarget_LOGdir=logs\n", [] { return std::string(g_logFolder); }, "logs"},
      {"[Optimize]\nOPT-CUT=YES\n", [] { return N(g_optCut); }, "1"},
      {"[Optimize]\nOPT-CUT=ESCAPE\n", [] { return N(g_optCut); }, "2"},
      {"[Optimize]\nOPT-AIRCUT=xyz\n", [] { return N(g_optAircut); }, "3"},
      {"[Optimize]\nCUT-DATA=BINARY-OPEN\n", [] { return N(g_cutData); }, "4"},
      {"[Optimize]\nCUT-DATA=BINARY\n", [] { return N(g_cutData); }, "3"},
      {"[Optimize]\nCUT-DATA=TEXT\n", [] { return N(g_cutData); }, "2"},
      {"[Optimize]\nV-APPROACH=2.5\n", [] { return N(g_vApproach); }, "0"},
      {"[Optimize]\nOPT-NC SUFFIX=abcdefghijkl\n", [] { return std::string(g_optNcSuffix); }, "abcdefghi"},
      {"[Optimize]\nESCAPE-HEIGHT=h=4.5\n", [] { return N(g_escapeHeight); }, "4.5"},
      // "進捗" is 6 bytes: 23 bytes hold seven such characters and a half.
      {"[Define]\nPROGRESS NAME=進捗進捗進捗進捗\n", [] { return std::string(g_progressName); }, "進捗進捗進捗進"},
      {"[Define]\nHEIGHT CHECK=YES\n", [] { return N(g_heightCheck); }, "2"},
      {"[Define]\nHEIGHT CHECK=STOP\n", [] { return N(g_heightCheck) + N(g_pauseOnInterference); }, "31"},
      {"[Define]\nCHIP-W CHECK=OUTPUT\n", [] { return N(g_chipCheckMode) + N(g_pauseOnInterference); }, "10"},
      {"[Define]\nSTOP KEY=ctrl\n", [] { return N(g_stopKey); }, "17"},
      {"[Define]\nSTOP KEY=F12\n", [] { return N(g_stopKey); }, "17"},
      {"[Define]\nSTOP KEY=space\n", [] { return N(g_stopKey); }, "32"},
      {"[Define]\nESCAPE KEY=BREAK\n", [] { return N(g_escapeKey); }, "3"},
      {"[Define]\nESCAPE KEY=pause\n", [] { return N(g_escapeKey); }, "19"},
      {"[Define]\nVOLUME UNIT=mm3\n", [] { return N(g_volumeUnit); }, "0"},
      {"[Define]\nVOLUME UNIT=m3\n", [] { return N(g_volumeUnit); }, "1"},
      {"[Define]\nRAPID FEEDRATE=NO\n", [] { return N(g_rapidFeedrate); }, "999999999"},
      {"[Define]\nRAPID FEEDRATE=  5000.5mm\n", [] { return N(g_rapidFeedrate); }, "5000.5"},
      {"[Define]\nTOOL CLEARANCE=0.5\n", [] { return N(g_toolClearance) + "/" + N(g_toolClearanceValue); }, "2/0.5"},
      {"[Define]\nARBOR CLEARANCE=YES\n", [] { return N(g_arborClearance); }, "1"},
      {"[Define]\nBASIC AXIS=OFF\n", [] { return N(g_basicAxis); }, "0"},
      {"[Define]\nPROGRESS BAR=ON\n", [] { return N(g_progressBar); }, "1"},
      {"[Define]\nUPDATE=full\n", [] { return N(g_fitOnResize); }, "1"},
      {"[Define]\nPERSPECTIVE=OFF\n", [] { return N(g_perspective); }, "0"},
      {"[Define]\nDISPLAY GUIDANCE=maybe\n", [] { return N(g_displayGuidance); }, "2"},
      {"[Define]\nCOLOR MODE=CUT\n", [] { return N(g_colorMode); }, "1"},
      {"[Define]\nTOOL-TOP COLOR MODE=PEN COLOR\n", [] { return N(g_toolTopColorMode); }, "0"},
      {"[Define]\nTOOL BASE POINT=F-CENTER\n", [] { return N(g_toolBasePoint); }, "2"},
      {"[Define]\nNEW CONTROL POINT=specify\n", [] { return N(g_initialControlPointMode); }, "2"},
      {"[Define]\nTARGET AREA=(1,2,3)\n",
       [] { return N(g_targetArea) + "/" + N(g_targetAreaValues[2]) + "/" + N(g_targetAreaValues[5]); }, "1/3/0"},
      {"[Define]\nCONTROL POINT=(1.5,-2,3)\n",
       [] { return N(g_toolPosition[0]) + "/" + N(g_toolPosition[1]) + "/" + N(g_toolPosition[2]); }, "1.5/-2/3"},
      {"[Define]\nSPECIFIED POINT=(7)\n", [] { return N(g_specifiedPoint[0]) + "/" + N(g_specifiedPoint[2]); },
       "7/0"},
      {"[Define]\nWORK MARGIN(Y)=(0.25)\n", [] { return N(g_workMargin[1]); }, "0.25"},
      {"[Define]\nANGLE-A=  1.5e1x\n", [] { return N(g_angleA) + "/" + N(g_initialAngleA); }, "15/15"},
      {"[Define]\nANGLE-B=1e999\n", [] { return N(g_angleB); }, "0"},
      {"[Define]\nEXPAND RATE=0\n", [] { return N(g_expandRate); }, "5"},
      {"[Define]\nEXPAND RATE=-2.5\n", [] { return N(g_expandRate); }, "5"},
      {"[Define]\nEXPAND RATE=2.5\n", [] { return N(g_expandRate); }, "2.5"},
      {"[Define]\nTHIN COUNT=1\n", [] { return N(g_thinCount); }, "5"},
      {"[Define]\nTHIN COUNT=3\n", [] { return N(g_thinCount); }, "3"},
      {"[Define]\nTHIN X-EDGE=CUT\nTHIN Y-EDGE=added\n", [] { return N(g_thinXEdgeAdd) + N(g_thinYEdgeAdd); },
       "01"},
      {"[Mouse]\nMOVE SWITCH=rbuttondown\n", [] { return N(g_moveSwitch); }, "1"},
      {"[Mouse]\nMOVE SWITCH=LEFT\n", [] { return N(g_moveSwitch); }, "0"},
      {"[Mouse]\nWHEEL ZOOM=reverse\n", [] { return N(g_wheelZoomReverse); }, "1"},
      {"[Sync]\nSYNC MODE=SYNCHRO\nSYNC TOTAL=2\n", [] { return N(g_syncMode); }, "1"},
      {"[Sync]\nSYNC MODE=MAPFILE\n", [] { return N(g_syncMode); }, "2"},
      {"[Sync]\nSYNC NO=3\nSYNC TOTAL=4\n", [] { return N(g_syncNo); }, "2"},
      {"[Sync]\nSYNC NO=-3\n", [] { return N(g_syncNo); }, "0"},
      {"[Save]\nSHOW=\nVIEW_T=2x\n", [] { return N(g_savedShowCmd) + "/" + N(g_toolDialogShown); }, "1/2"},
      {"[Save]\nX=10\nWIDE=800\n", [] { return N(g_savedWindowX) + "/" + N(g_savedWindowY) + "/" + N(g_savedWindowWidth); },
       "10/-1/800"},
  };
  for (const ValueCase& c : cases) {
    // Without the reset a pitch read by an earlier case would pass for a command-line value and
    // block its key, and the result would depend on the order of the rows.
    ResetStartUpState();
    ASSERT_NO_FATAL_FAILURE(ReadIni(c.ini));
    // The file text is added to the message because one loop runs all the cases and the line
    // number alone wouldn't tell them apart.
    EXPECT_EQ(c.get(), c.expected) << c.ini;
  }
}

TEST_F(ConfigIniValues, Cp932FileIsConverted) {
  // "進捗" in code page 932.
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nPROGRESS NAME=\x90\x69\x92\xBB\n"));
  // The four bytes in the file must arrive as the six bytes of the same two characters in UTF-8,
  // the encoding the other texts of these tests use.
  EXPECT_EQ(std::string(g_progressName), "進捗");
}

// ---- Checks, pitches, threads ---------------------------------------------

TEST_F(ConfigIniChecks, InterferenceTimesArborCheck) {
  // A null value leaves the key out of the file. The second number is the arbor check that
  // INTERFERENCE implies when ARBOR CHECK has no valid word of its own.
  struct Preset {
    const char* value;
    int32_t interference, arbor;
  };
  // Leaving INTERFERENCE out must give the same result as YES, so the last two presets have equal
  // numbers.
  const Preset presets[] = {{"NO", 0, 1}, {"TOOL", 1, 1}, {"ARBOR", 0, 3}, {"STOP", 2, 3}, {"YES", 1, 3}, {nullptr, 1, 3}};
  struct Arbor {
    const char* value;
    int32_t arbor;  // -1: the preset of INTERFERENCE
  };
  // An unknown word such as NG is treated like a missing key: both leave the preset in force
  // instead of turning the check off.
  const Arbor arbors[] = {{"NO", 0},  {"OUTPUT", 1}, {"CUT", 2},      {"YES", 3},
                          {"STOP", 4}, {"NG", -1},    {nullptr, -1}};
  // All 42 combinations of the 6 presets and 7 arbor values are read, because the two keys act on
  // the same setting and the pause flag depends on both.
  for (const Preset& p : presets) {
    for (const Arbor& a : arbors) {
      std::string ini = "[Define]\n";
      if (p.value) ini += std::string("INTERFERENCE=") + p.value + "\n";
      if (a.value) ini += std::string("ARBOR CHECK=") + a.value + "\n";
      ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
      // A valid ARBOR CHECK wins over the preset. INTERFERENCE=TOOL alone gives 1, but together
      // with ARBOR CHECK=NO it gives 0.
      int32_t arbor = a.arbor >= 0 ? a.arbor : p.arbor;
      SCOPED_TRACE(ini);
      EXPECT_EQ(g_interferenceCheck, p.interference);
      EXPECT_EQ(g_arborCheck, arbor);
      // Either check at its stop level is enough to pause: INTERFERENCE=STOP with ARBOR CHECK=NO
      // still sets the flag, through the first condition alone.
      EXPECT_EQ(g_pauseOnInterference, p.interference == 2 || arbor == 4 ? 1 : 0);
    }
  }
}

TEST_F(ConfigIniChecks, Pitches) {
  // The first two members are the raw texts of the keys and the rest is what the read must leave
  // behind. A cell count of -1 means that the count isn't checked, since the work pitch is fixed
  // in that case.
  struct Case {
    const char* work;
    const char* move;
    double workPitch, movePitch;
    int32_t autoWork, cells, autoMove;
  };
  // AUTO for the work pitch leaves it at 1.0 and may carry a cell count, 20000 when it is missing
  // or negative. AUTO for the move pitch carries a factor on the work pitch: "0.5" with "AUTO2"
  // gives 0.5 * 2 = 1.0. A missing or negative factor counts as 1. Fixed pitches that are zero,
  // negative or not a number become 1.0.
  const Case cases[] = {
      {"AUTO", "AUTO0.5", 1.0, 0.5, 1, 20000, 1},
      {"AUTO50000", "AUTO", 1.0, 1.0, 1, 50000, 1},
      {"AUTO-3", "AUTO-2", 1.0, 1.0, 1, 20000, 1},
      {"0.5", "AUTO2", 0.5, 1.0, 0, -1, 1},
      {"0", "0", 1.0, 1.0, 0, -1, 0},
      {"-1", "-1", 1.0, 1.0, 0, -1, 0},
      {"abc", "0.25", 1.0, 0.25, 0, -1, 0},
  };
  for (const Case& c : cases) {
    // A pitch that is already set counts as given on the command line, so the result of the
    // previous case has to be cleared or this case's keys would be skipped.
    ResetStartUpState();
    ASSERT_NO_FATAL_FAILURE(ReadIni(std::string("[Define]\nPITCH(WORK)=") + c.work + "\nPITCH(MOVE)=" + c.move + "\n"));
    SCOPED_TRACE(std::string(c.work) + " " + c.move);
    EXPECT_DOUBLE_EQ(g_workPitch, c.workPitch);
    EXPECT_DOUBLE_EQ(g_workPitchSetting, c.workPitch);
    EXPECT_DOUBLE_EQ(g_movePitch, c.movePitch);
    EXPECT_EQ(g_autoWorkPitch, c.autoWork);
    if (c.cells > 0) {
      EXPECT_EQ(g_autoPitchCells, c.cells);
    }
    EXPECT_EQ(g_autoMovePitch, c.autoMove);
  }

  // Pitches from the command line skip both keys; AUTO scales the command line's work pitch.
  ResetStartUpState();
  // Setting the global after the reset and before the read imitates the command line. The key's 5
  // must then be ignored, and AUTO3 works from 0.2, which in doubles gives 0.6000000000000001.
  g_workPitch = 0.2;
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nPITCH(WORK)=5\nPITCH(MOVE)=AUTO3\n"));
  EXPECT_DOUBLE_EQ(g_workPitch, 0.2);
  EXPECT_DOUBLE_EQ(g_movePitch, 0.6000000000000001);
  ResetStartUpState();
  // The move pitch is protected by its own value in the same way, so the 5 in the file must not
  // replace 0.7.
  g_movePitch = 0.7;
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nPITCH(MOVE)=5\n"));
  EXPECT_DOUBLE_EQ(g_movePitch, 0.7);
}

TEST_F(ConfigIniChecks, Threads) {
  struct Case {
    const char* threadnc;
    const char* multi;
    int32_t bands, workers, offsetWorkers;
  };
  // The rows assume 8 processors. For threadnc, YES takes one band per processor, and the workers
  // are one fewer than the bands, but never below 0: 4 gives 3 and 0 gives 0. Both keys are capped
  // at 256, so 100000 gives 256 bands and 255 workers. A negative or unreadable threadnc means no
  // bands, while MULTI THREAD has a lower limit of 1.
  const Case cases[] = {
      {"4", "3", 4, 3, 3},       {"YES", "ON", 8, 7, 8},  {"NO", "NO", 0, 0, 1},
      {"0", "0", 0, 0, 1},       {"abc", "abc", 0, 0, 1}, {"-4", "off", 0, 0, 1},
      {"100000", "5000", 256, 255, 256},
  };
  for (const Case& c : cases) {
    ResetStartUpState();
    // The forced count has to be set before GetProcessorInfo, and both before the read, because
    // YES and ON take their 8 from it. TearDown removes the forced count again.
    platform::SetProcessorCountForTests(8);
    GetProcessorInfo();
    ASSERT_NO_FATAL_FAILURE(
        ReadIni(std::string("[Define]\nthreadnc=") + c.threadnc + "\nMULTI THREAD=" + c.multi + "\n"));
    SCOPED_TRACE(std::string(c.threadnc) + " " + c.multi);
    EXPECT_EQ(g_threadNc, c.bands);
    EXPECT_EQ(g_threadNcWorkers, c.workers);
    EXPECT_EQ(g_multiThread, c.offsetWorkers);
  }
  // The defaults, and a processor count below 1 counted as 1.
  ResetStartUpState();
  // The default of MULTI THREAD is the processor count, so a count of 0 would leave no thread at
  // all if it weren't raised to 1.
  g_cpuCount = 0;
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  EXPECT_EQ(g_threadNc, 0);
  EXPECT_EQ(g_multiThread, 1);
}

// ---- Colours and light ---------------------------------------------------

TEST_F(ConfigIniColors, ColorsAndLightVector) {
  // Red is the lowest byte of a colour, then green, then blue. Each number wraps at 256, so 300 is
  // stored as 300 - 256 = 44, and numbers missing from the brackets count as 0, which makes (10)
  // plain 10.
  ASSERT_NO_FATAL_FAILURE(ReadIni(
      "[Define]\nWORK COLOR=white\nPEN1 COLOR=(300,0,0)\nPEN2 COLOR=(10)\nPEN3 COLOR=Black\n"
      "PEN4 COLOR=(-1,256.9,1e12)\nPEN5 COLOR=WHITE please\nWORK COLOR2=(1,2,3)\n"));
  EXPECT_EQ(g_penColors[0], 0xFFFFFFu);
  EXPECT_EQ(g_penColors[1], 44u);
  EXPECT_EQ(g_penColors[2], 10u);
  EXPECT_EQ(g_penColors[3], 0u);
  // -1 wraps to 255, and 256.9 loses its fraction and wraps to 0. The huge third number goes
  // through fmod because it doesn't fit 32 bits; 1e12 is a multiple of 256, so it also leaves 0.
  EXPECT_EQ(g_penColors[4], 255u | 0u << 8 | (static_cast<uint32_t>(std::fmod(1e12, 256.0)) << 16));
  EXPECT_EQ(g_penColors[5], 0u) << "WHITE counts only as the whole text";
  EXPECT_EQ(g_changeColors[0], 1u | 2u << 8 | 3u << 16) << "CHANGE1 missing: WORK COLOR2";
  EXPECT_EQ(g_changeColors[1], 191u | 95u << 8 | 191u << 16);

  // The word NO must act like a missing CHANGE1 COLOR and let WORK COLOR2 through; the read after
  // it shows that a real colour takes precedence over WORK COLOR2.
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nCHANGE1 COLOR=NO\nWORK COLOR2=(4,5,6)\n"));
  EXPECT_EQ(g_changeColors[0], 4u | 5u << 8 | 6u << 16);
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nCHANGE1 COLOR=(7,8,9)\nWORK COLOR2=(4,5,6)\n"));
  EXPECT_EQ(g_changeColors[0], 7u | 8u << 8 | 9u << 16);
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  // With both keys absent the built-in colour returns, so nothing is left over from the three
  // reads before.
  EXPECT_EQ(g_changeColors[0], 255u | 128u << 8 | 255u << 16);

  struct Light {
    const char* value;
    double x, y, z, azimuth, polar;
  };
  // Each of two equal components of a unit vector, as in (1,1,0) divided by its length, the square
  // root of 2.
  const double r = std::sqrt(0.5);
  // The vector is brought to length 1, and a zero vector, which has no direction, becomes (0,0,1).
  // The azimuth runs from the x axis towards y, so (0,-1,1) lies at 270 with a polar angle of 45.
  // Straight down is expected to have polar angle 0 as well, so there just the sign of z tells it
  // from straight up.
  const Light lights[] = {
      {"(1,1,0)", r, r, 0, 45, 90},
      {"(0,-1,1)", 0, -r, r, 270, 45},
      {"(0,0,0)", 0, 0, 1, 0, 0},
      {"(0,0,-2)", 0, 0, -1, 0, 0},
  };
  for (const Light& l : lights) {
    ASSERT_NO_FATAL_FAILURE(ReadIni(std::string("[Define]\nLIGHT VECTOR=") + l.value + "\n"));
    SCOPED_TRACE(l.value);
    EXPECT_NEAR(g_lightVector[0], l.x, 1e-12);
    EXPECT_NEAR(g_lightVector[1], l.y, 1e-12);
    EXPECT_NEAR(g_lightVector[2], l.z, 1e-12);
    EXPECT_NEAR(g_lightAzimuth, l.azimuth, 1e-9);
    // arcsin is steep near 90 degrees: a unit vector's rounding shows there.
    EXPECT_NEAR(g_lightPolarAngle, l.polar, 1e-5);
  }
}

// ---- Tables, models, editors ---------------------------------------------

TEST_F(ConfigIniPaths, TablesAndBasicModel) {
  ASSERT_TRUE(platform::MakeFolder("ttl"));
  ASSERT_TRUE(platform::MakeFolder("tools"));
  ASSERT_TRUE(platform::MakeFolder("models"));
  // The table is placed in ttl alone. The folder tools stays empty, which lets the test tell a
  // path that was found from one that was merely built from its parts.
  ASSERT_NO_FATAL_FAILURE(WriteFile("ttl/a.ttl", ""));
  ASSERT_NO_FATAL_FAILURE(WriteFile("models/m.dmf", ""));
  // The tool table name contains a separator and the controller table name doesn't, which sends
  // them down different search routes. BASIC MODEL is present but empty, so the model has to come
  // from BASIC DMF.
  const std::string ini =
      "[Table]\nTarget_TTLdir=" + InFolder("ttl") + "\nTOOL_TABLE=tools\\a.ttl\nCONTROLLER_TABLE=c.ctl\n"
      "[DMFdata]\nTarget_DMFdir=" + InFolder("models") + "\nBASIC MODEL=\nBASIC DMF=m.dmf\n";
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  EXPECT_EQ(std::string(g_ttlPath), InFolder("tools/a.ttl")) << "a name with a separator: the current folder";
  EXPECT_EQ(std::string(g_ctlPath), std::string(g_programDir) + "c.ctl") << "found nowhere";
  EXPECT_EQ(std::string(g_mtlPath), std::string(g_programDir) + "oguma.mtl");
  EXPECT_EQ(g_basicModelSet, 1);
  // A bare model name is looked up in the folder given by Target_DMFdir, where m.dmf was created
  // above.
  EXPECT_EQ(std::string(g_basicModelPath), InFolder("models/m.dmf"));

  // A command-line table name skips the key but is still resolved from its folder.
  ResetStartUpState();
  // The tool table needs this flag to be kept, while the basic model is kept because its path
  // isn't empty. Both are set after the reset and before the read, as the program's start would
  // do.
  g_ttlFromCommandLine = 1;
  std::strcpy(g_ttlPath, "a.ttl");
  std::strcpy(g_basicModelPath, "other.dmf");
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  // The bare name is found in the folder given by Target_TTLdir. The model below exists nowhere
  // and so ends up as a path in the program folder.
  EXPECT_EQ(std::string(g_ttlPath), InFolder("ttl/a.ttl"));
  EXPECT_EQ(std::string(g_basicModelPath), std::string(g_programDir) + "other.dmf");

  // Names as long as the key allows never overflow the paths.
  ResetStartUpState();
  std::string longName(300, 'n');
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Table]\nTOOL_TABLE=" + longName + "\n[DMFdata]\nBASIC MODEL=" + longName + "\n"));
  // Less than the buffer size, not equal to it, because the terminating zero needs a byte too.
  EXPECT_LT(std::strlen(g_ttlPath), sizeof g_ttlPath);
  EXPECT_LT(std::strlen(g_basicModelPath), sizeof g_basicModelPath);
  EXPECT_EQ(g_basicModelSet, 1);

  ResetStartUpState();
  // With BASIC MODEL empty and no BASIC DMF to fall back on, no model is set.
  ASSERT_NO_FATAL_FAILURE(ReadIni("[DMFdata]\nBASIC MODEL=\n"));
  EXPECT_EQ(g_basicModelSet, 0);
  EXPECT_EQ(std::string(g_basicModelPath), "");
}

TEST_F(ConfigIniEditors, InheritProgramAndPluginEntries) {
  // The controller, tool and definition editors have no key here and take over EXEC_PROGRAM. The
  // key for the machine table editor is present without a value, and that must not be treated as
  // missing.
  ASSERT_NO_FATAL_FAILURE(ReadIni("[ExecEditor]\nEXEC_PROGRAM=hidemaru\nEXEC_MTL_EDITOR=\nEXEC_MON_EDITOR=viewer\n"));
  EXPECT_EQ(std::string(g_ctlEditor), "hidemaru");
  EXPECT_EQ(std::string(g_ttlEditor), "hidemaru");
  EXPECT_EQ(std::string(g_defEditor), "hidemaru");
  EXPECT_EQ(std::string(g_execMtlEditor), "") << "present and empty";
  EXPECT_EQ(std::string(g_execMonEditor), "viewer");
  EXPECT_EQ(g_editorKind, 0);

  // There is no reset before this read, so the result also shows that the program of the first
  // file doesn't survive as a default.
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  EXPECT_EQ(std::string(g_execProgram), "notepad");
  EXPECT_EQ(std::string(g_execIniEditor), "notepad");
  EXPECT_EQ(std::string(g_execOption), "%1");

  // Static, because the lambdas below capture nothing and can therefore write only to variables
  // that exist without a capture.
  static std::string program, option;
  g_editorPlugin.execProgram = [](char* text) { program = text; };
  g_editorPlugin.execOption = [](char* text) { option = text; };
  ASSERT_NO_FATAL_FAILURE(ReadIni("[ExecEditor]\nEXEC_PROGRAM=vi\nEXEC_OPTION=+%2 %1\n"));
  // A plugin that provides the program entry switches the kind to 99, and both entries are then
  // handed the texts read from the file.
  EXPECT_EQ(g_editorKind, 99);
  EXPECT_EQ(program, "vi");
  EXPECT_EQ(option, "+%2 %1");

  // The reset also drops the plugin entries set above. With the option entry alone put back, the
  // test can tell which of the two decides the kind.
  ResetStartUpState();
  g_editorPlugin.execOption = [](char* text) { option = std::string("only ") + text; };
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  EXPECT_EQ(g_editorKind, 0) << "only the program entry makes the kind 99";
  // The entry is called even though the file is empty, and it receives the default option "%1".
  EXPECT_EQ(option, "only %1");
}

TEST_F(ConfigIniEditors, ToolArraysFollowMaxMagazine) {
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nMAX MAGAZINE=40\n"));
  EXPECT_EQ(g_maxMagazine, 40);
  // An assertion and not an expectation, since the checks below index the array and can't go on
  // without it. A maximum of 40 means 41 slots, numbered 0 to 40.
  ASSERT_NE(g_toolDefinitions, nullptr);
  // Slot 40 exists and starts empty.
  EXPECT_EQ(g_toolDefinitions[40].present, 0);
  EXPECT_FALSE(g_toolDefinitions[40].name.has_value());
  EXPECT_EQ(g_toolPen[40], 0);
  // The arrays belong to the globals and not to the fixture, so they are given back here before
  // the next test.
  FreeToolArrays();
}

// ---- Synchronisation and no-display mode --------------------------------

TEST_F(ConfigIniSync, GroupMustFitTheBlock) {
  struct Case {
    const char* ini;
    int32_t mode, total, index;
  };
  // A group is valid with a total of 1 to 8 and a number within that total; otherwise SYNC falls
  // back to mode 0. The total is stored in one byte, so 300 appears as 300 - 256 = 44. The number
  // is stored counting from zero, so 8 becomes 7. The number 258 wraps to index 1, which would fit
  // a total of 2, yet the mode must still be 0. MAPFILE keeps its mode whatever the total is.
  const Case cases[] = {
      {"SYNC MODE=SYNC\nSYNC TOTAL=300\nSYNC NO=1\n", 0, 44, 0},
      {"SYNC MODE=SYNC\nSYNC TOTAL=8\nSYNC NO=8\n", 1, 8, 7},
      {"SYNC MODE=SYNC\nSYNC TOTAL=9\nSYNC NO=1\n", 0, 9, 0},
      {"SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=3\n", 0, 2, 2},
      {"SYNC MODE=SYNC\nSYNC TOTAL=0\n", 0, 0, 0},
      {"SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=258\n", 0, 2, 1},
      {"SYNC MODE=MAPFILE\nSYNC TOTAL=0\n", 2, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(ReadIni(std::string("[Sync]\n") + c.ini));
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(g_syncMode, c.mode);
    EXPECT_EQ(g_syncTotal, c.total);
    EXPECT_EQ(g_syncNo, c.index);
  }
  // The name is cut to 35 bytes, and the dots and slashes in it are kept as plain text.
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Sync]\nSHARE NAME=../../etc/a-name-longer-than-thirty-five-bytes\n"));
  EXPECT_EQ(std::string(g_syncMappingName), "../../etc/a-name-longer-than-thirty");
}

TEST_F(ConfigIniSync, NoDisplayForcesPanelsOff) {
  const std::string ini =
      "[Define]\nTOOL DISPLAY=ON\nPATH(RESULT)=YES\nPROGRESS BAR=NO\n[Save]\nVIEW_T=1\n";
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  EXPECT_EQ(g_toolDisplay, 1);
  EXPECT_EQ(g_pathResult, 1);
  EXPECT_EQ(g_progressBar, 0);
  EXPECT_EQ(g_toolDialogShown, 1);
  // The flag is set after the first read, so the same file is seen with and without a display. It
  // must override the file in both directions: the panels and the path go off, while the progress
  // bar goes on although the file says NO.
  g_noDisplay = 1;
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  EXPECT_EQ(g_toolDisplay, 0);
  EXPECT_EQ(g_pathResult, 0);
  EXPECT_EQ(g_progressBar, 1);
  EXPECT_EQ(g_toolDialogShown, 0);
}

TEST_F(ConfigIniValues, CommandLineValuesSkipTheirKeys) {
  const std::string ini =
      "[DMFdata]\nINITIAL SIZE=(1,1,1,2,2,2)\n[Define]\nCONTROL POINT=(5,5,5)\nOFFSET VALUE=9\n"
      "[Save]\nX=1\nY=2\nHEIGHT=3\nWIDE=4\nSHOW=3\n";
  // Each flag protects a group of keys: the work box, the start point, and the position and size
  // of the window. The offset has no flag of its own here; a batch offset mode of 2 makes its key
  // be skipped.
  g_workFromCommandLine = g_startPointFromCommandLine = g_windowRectFromCommandLine = 1;
  g_batchOffsetMode = 2;
  // The values differ from those in the file and from zero, so neither an overwrite nor a reset
  // could go unnoticed.
  g_workBoxMin[0] = -7;
  g_toolPosition[0] = -8;
  g_offsetValue = 1.5f;
  g_savedWindowX = 300;
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  EXPECT_EQ(g_workBoxMin[0], -7);
  EXPECT_EQ(g_toolPosition[0], -8);
  EXPECT_EQ(g_offsetValue, 1.5f);
  EXPECT_EQ(g_savedWindowX, 300);
  EXPECT_EQ(g_savedShowCmd, 3) << "SHOW is read whatever the command line gave";

  // The reset clears the flags, and the same file then fills every setting that was protected
  // before. This rules out that the keys were skipped for another reason, such as a misspelt name.
  ResetStartUpState();
  ASSERT_NO_FATAL_FAILURE(ReadIni(ini));
  EXPECT_EQ(g_workBoxMin[0], 1);
  EXPECT_EQ(g_toolPosition[0], 5);
  EXPECT_EQ(g_offsetValue, 9.0f);
  EXPECT_EQ(g_savedWindowX, 1);
  EXPECT_EQ(g_savedWindowHeight, 3);
}

// ---- Layout and defaults --------------------------------------------------

TEST_F(ConfigIniDefaults, PanelLayoutIsFixed) {
  // The layout sets the other edges of the panel, so an unusual number is put here to show that
  // the bottom is left alone.
  g_infoPanelRect.bottom = 555;
  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  // The rows are stacked without gaps: seven rows of 15 from 333 end at 333 + 105 = 438, the
  // bottom of the last cell checked next.
  EXPECT_EQ(g_workInfoRows[0].top, 333);
  EXPECT_EQ(g_workInfoCells[6].bottom, 438);
  EXPECT_EQ(g_workInfoCells[6].left, 65);
  EXPECT_EQ(g_measuredDataLabelCells[0].right, 135) << "row 0 is a heading across the panel";
  EXPECT_EQ(g_measuredDataValueCells[11].top, 315);
  EXPECT_EQ(g_measuredDataValueCells[11].bottom, 330);
  EXPECT_EQ(g_controlPointMinusButtons[2].top, 67);
  EXPECT_EQ(g_controlPointValueCells[2].bottom, 82);
  EXPECT_EQ(g_syncPutRect.left, 103);
  EXPECT_EQ(g_infoPanelRect.right, 140);
  EXPECT_EQ(g_infoPanelRect.bottom, 555) << "the bottom follows the window";
  // The first part of the status bar ends at 140, level with the right edge of the panel.
  EXPECT_EQ(g_statusBarParts[0], 140);
  EXPECT_EQ(g_statusBarParts[1], 190);
}

// Every line but the settings file's own name.
std::string DumpWithoutIniPath() {
  // Two reads that find their file in different places always differ in the path line; without it
  // the dumps can be compared as a whole.
  std::string dump = SettingsDumpText();
  std::string kept;
  size_t at = 0;
  while (at < dump.size()) {
    // Every line of a dump ends in a line break, so the search succeeds for each start position
    // inside the text.
    size_t end = dump.find('\n', at);
    std::string line = dump.substr(at, end - at + 1);
    // Searching backwards from position 0 can match only at the start of the line, so a value
    // containing the same words doesn't drop its line.
    if (line.rfind("g_iniPath = ", 0) != 0) kept += line;
    at = end + 1;
  }
  return kept;
}

TEST_F(ConfigIniDefaults, ShippedFileReadsAsNoFile) {
  // The default thread count follows the processors, so a forced count makes both dumps agree on
  // any machine and allows the exact check for 6 below.
  platform::SetProcessorCountForTests(6);
  GetProcessorInfo();
  // The program folder holds the shipped settings file: read a name found nowhere.
  std::strcpy(g_iniFileName, platform::FormatC("absent-%d.ini", static_cast<int>(getpid())).c_str());
  ReadIniSettings();
  // Makes sure that the baseline really comes from a read without a file; otherwise the comparison
  // would prove nothing about the defaults.
  ASSERT_FALSE(platform::FileExists(g_iniPath));
  // The file name is one of the dumped settings, so it has to be back at its usual value before
  // the first dump is taken.
  std::strcpy(g_iniFileName, "vornak.ini");
  std::string noFile = DumpWithoutIniPath();

  std::string shipped = ReadFile(std::string(VORNAK_SOURCE_DIR) + "/data/vornak.ini");
  ResetStartUpState();
  // The reset returns the globals to their start-up state, so the count is set again to match the
  // first read.
  g_cpuCount = 6;
  ASSERT_NO_FATAL_FAILURE(ReadIni(shipped));
  // Confirms that the copy in the test folder was read and not the one in the program folder.
  ASSERT_EQ(std::string(g_iniPath), InFolder("vornak.ini"));
  // The one intended difference: the shipped move pitch follows the work pitch.
  std::string expected = noFile;
  // The assertion inside the lambda leaves only the lambda when the text isn't found; the
  // comparison further down then fails as well.
  auto replace = [&expected](const std::string& from, const std::string& to) {
    size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("g_autoMovePitch = 0\n", "g_autoMovePitch = 1\n");
  replace("g_movePitchFactor = 0\n", "g_movePitchFactor = 1\n");
  EXPECT_EQ(DumpWithoutIniPath(), expected);
  // Two equal dumps could both be wrong, so a few defaults are also checked against fixed lines.
  EXPECT_NE(noFile.find("g_multiThread = 6\n"), std::string::npos);
  EXPECT_NE(noFile.find("g_penColors[0] = (127,127,255)\n"), std::string::npos);
  EXPECT_NE(noFile.find("g_execSelfOption = /X2 sample.nc\n"), std::string::npos);
}

// The shipped settings file with every number of every value replaced by
// numbers no setting can hold: every setting is read without a number
// converted out of its type's range, and a huge MAX MAGAZINE keeps the most
// slots this system keeps instead of claiming gigabytes.
TEST_F(ConfigIniValues, AbsurdNumbersInEveryValueAreReadWithinTheirTypes) {
  std::istringstream shipped(ReadFile(std::string(VORNAK_SOURCE_DIR) + "/data/vornak.ini"));
  // Matches an optional minus sign, digits and a decimal part as one number, so -1.5 becomes a
  // single mark and (127,127,255) becomes (@,@,@).
  const std::regex number(R"(-?[0-9]*\.?[0-9]+)");
  std::string table;
  for (std::string line; std::getline(shipped, line);) {
    // Only the part after the equals sign is changed. Keys such as PEN1 COLOR contain digits
    // themselves and would no longer be recognised.
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      line = line.substr(0, equals + 1) + std::regex_replace(line.substr(equals + 1), number, "@");
    table += line + "\n";
  }
  // Guards against a table in which hardly anything was replaced, with which the loop below would
  // pass without testing much.
  ASSERT_GT(std::count(table.begin(), table.end(), '@'), 100);
  for (const AbsurdNumber& value : ABSURD_NUMBERS) {
    SCOPED_TRACE(value.text);
    // The values of the previous round would otherwise remain, and the pitches among them would
    // block their keys.
    ResetStartUpState();
    ASSERT_NO_FATAL_FAILURE(ReadIni(WithNumber(table, value.text)));
    // True for a text made of digits alone. One with a sign, a point or an exponent is read
    // differently by the integer settings and isn't expected to reach the limit.
    const bool hugeInteger = std::string(value.text).find_first_not_of("0123456789") == std::string::npos;
    // Comparing the two truth values checks both directions: a huge whole number must end exactly
    // at the limit, and any other text must not.
    EXPECT_EQ(g_maxMagazine == MAX_MAGAZINE_LIMIT, hugeInteger);
    EXPECT_LE(g_maxMagazine, MAX_MAGAZINE_LIMIT);
    // The arrays must have been allocated even at the largest size, so the limit has to stay at a
    // number of slots that memory can hold.
    EXPECT_NE(g_toolPen, nullptr);
  }
}

}  // namespace
