/*
 * Checks what reading a controller table leaves in the program's global settings. A test hands
 * table text to ReadCtl, which writes it into the test's private current folder, reads it and
 * returns a text dump of the settings. The test then looks at the globals themselves or at the
 * dump lines that differ from an empty table's. The globals outlive a read and a few of them are
 * not reset by the next one, so ResetKeptState has to stand between tables that must not see each
 * other's values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "nc/nc_state.h"
#include "platform/files.h"
#include "tests/config/absurd_numbers.h"
#include "tests/config/ctl_fixture.h"
#include "tests/config/dump/controller_dump.h"

namespace {

using Lines = std::set<std::string>;

// Empty fixtures: they only split the tests into two suites, so that a gtest filter can run the
// axis tests on their own.
class ConfigCtl : public CtlFixture {};
class ConfigAxis : public CtlFixture {};

// One table and its whole effect on the dump. An empty set says that the text must change nothing,
// which is how misspelled keys and ignored numbers are checked.
struct SingleLineCase {
  const char* table;
  Lines changed;  // the dump lines that differ from an empty table's
};

TEST_F(ConfigCtl, SingleLineTables) {
  const std::string defaults = DefaultDump();
  // Some values are derived. The clearance index is the G number less 70, so G73 fills entry 3 and
  // G89 entry 19 of the 20. The half increment for UNIT = 0.0001 is 0.0001 / 2 = 0.00005. OPTIONAL
  // BLOCK SKIP = 1, -1, 12, 9 sets entries 1 and 9 and drops the two numbers outside 0 to 9. The
  // colour 2.9 is cut to 2. An unknown word can still change a setting: DECIMAL POINT = MAYBE
  // gives 2.
  const SingleLineCase cases[] = {
      {"PRODUCT = OSP\n", {"g_controllerProduct = 1"}},
      {"PRODUCT = HEIDENHAIN\n", {"g_controllerProduct = 11"}},
      {"PRODUCT = FANUC\n", {}},
      {"PRODUCT = SIEMENS\n", {}},
      {"product = osp\n", {"g_controllerProduct = 1"}},
      {"UNIT = 1/100\n", {"g_ncUnit = 100"}},
      {"UNIT = 0.0001\n", {"g_ncUnit = 10000", "g_halfIncrement = 5.0000000000000002e-05"}},
      {"UNIT = .01\n", {"g_ncUnit = 100"}},
      {"UNIT = 1/10\n", {}},
      {"UNIT (DEG) = 1/100000\n", {}},
      {"UNIT(DEG) = 1/100000\n", {"g_unitDeg = 100000"}},
      {"UNIT(SCALE) = .00001\n", {"g_unitScale = 100000"}},
      {"RETURN LEVEL = R-POINT\n", {"g_returnLevel = 0"}},
      {"RETURN LEVEL = G98\n", {}},
      {"G73 CLEARANCE = 2.5\n", {"g_cycleClearance = 0,0,0,2.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}},
      {"G89 CLEARANCE = 1\n", {"g_cycleClearance = 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"}},
      {"G7A CLEARANCE = 2.5\n", {}},
      {"G73 = 2.5\n", {}},
      {"OPTIONAL BLOCK SKIP\n",
       {"g_optionalBlockSkip = 1,0,0,0,0,0,0,0,0,0", "g_optionalBlockSkipAny = 1"}},
      {"OPTIONAL BLOCK SKIP = 12\n", {}},
      {"OPTIONAL BLOCK SKIP = 1, -1, 12, 9\n",
       {"g_optionalBlockSkip = 0,1,0,0,0,0,0,0,0,1", "g_optionalBlockSkipAny = 1"}},
      {"DECIMAL POINT = NORMAL\n", {"g_decimalPoint = 3"}},
      {"DECIMAL POINT = MAYBE\n", {"g_decimalPoint = 2"}},
      {"G00MODE = ASYNC2\n", {"g_g00Mode = 2"}},
      {"G00MODE = ASYNC\n", {"g_g00Mode = 1"}},
      {"FEEDRATE = AUTO2\n", {"g_feedrateMode = 3"}},
      {"INITIAL PLANE = G18\n", {"g_initialPlane = 18", "g_planeCode = 18"}},
      {"CHECK RADIUS OFFSET = STOP+LIST\n", {"CHECK RADIUS OFFSET stop,list,penki,any = 1,1,0,1"}},
      {"CHECK RADIUS OFFSET = OPEN PENKI\n", {"CHECK RADIUS OFFSET stop,list,penki,any = 0,2,0,1"}},
      {"CHECK RADIUS OFFSET = ALL+PENKI\n", {"CHECK RADIUS OFFSET stop,list,penki,any = 0,0,1,1"}},
      {"CHECK CHAR = \"GXYZ\" x\n", {"g_checkChar = \"GXYZ\""}},
      {"NAME COLOR = 1, 2.9, 3, 4, 5, 6\n", {"NAME COLOR = 1,2,3,4,5,6"}},
      {"SCALE EFFECT(Y) = OFF\n", {"g_scaleEffect = 1,0,1"}},
      {"SCALE EFFECT(y) = OFF\n", {}},
      {"SCALE(Z) = 0.5\n", {"g_scale = 1,1,0.5"}},
      {"EOR = %\n", {"g_eorChar = '%'"}},
      {"EOR %\n", {}},
      {"EOR =\n", {}},
      {"CYCLE(D) = 3\n", {"g_cycleG73D = 3", "g_cycleG83D = 3"}},
      {"CYCLE(K0) = IGNORE\n", {"g_cycleK0Ignore = 1"}},
      {"CONCAVE-ARC FEED = KEEP\n", {"g_concaveArcFeed = 0"}},
      {"STOP OPTION = DEFINE\n", {"g_stopOption = 4"}},
      {" PRODUCT = OSP\n", {}},  // keys only at the line start
  };
  for (const SingleLineCase& c : cases) {
    SCOPED_TRACE(c.table);
    // Without this, CYCLE(D) = 3 would stay in g_cycleG73D and g_cycleG83D and show up as a change
    // in the cases after it.
    ResetKeptState();
    // Both sides are sets, so the order of the dump does not matter, and an unexpected side effect
    // fails the case just as a missing change does.
    EXPECT_EQ(ChangedLines(defaults, ReadCtl(c.table)), c.changed);
  }
}

TEST_F(ConfigCtl, MemoryLines) {
  const std::string defaults = DefaultDump();
  const std::string dump = ReadCtl(
      "MEMORY H05= 10.5\n"
      "MEMORY H06= 10.500000,0.100000\n"
      "MEMORY H07= 2 0.25\n"
      "MEMORY H105= 3\n"
      "MEMORY G54= (1,2,3)\n"
      "MEMORY WK7= (4,5,6)\n"
      "MEMORY G53= (7,8,9)\n"
      "D07= 2.5\n"
      "h08= 1.25,0.5\n"
      "memory d09 = 4\n"
      "MEMORY F3= 800\n"
      "D 10= 5\n"            // bare only with the number right after the letter
      "MEMORY H1000= 9\n"    // outside the tables
      "MEMORY H-1= 9\n"
      "MEMORY WK201= (1,1,1)\n"
      "MEMORY G52= (1,1,1)\n"
      "MEMORY X5= 1\n"
      "MEMORY H=\n");
  // G53 lands in row 0, G54 in row 1 and WKn in row n. A second number, after a comma or a blank,
  // is the wear. What is absent counts too: numbers outside the tables, an unknown letter, a
  // missing number and the bare "D 10" must add no line. 0.1 shows as 0.100000001 because it is
  // held as a float.
  const Lines expected = {"H5 = 10.5,0",  "H6 = 10.5,0.100000001", "H7 = 2,0.25", "H8 = 1.25,0.5",
                          "H105 = 3,0",   "D7 = 2.5,0",            "D9 = 4,0",    "F3 = 800",
                          "WK0 = 7,8,9",  "WK1 = 1,2,3",           "WK7 = 4,5,6"};
  EXPECT_EQ(ChangedLines(defaults, dump), expected);
}

TEST_F(ConfigCtl, ReplaceRules) {
  std::string table;
  // One rule more than the 30 that are kept, so A31 must be dropped.
  for (int n = 1; n <= 31; ++n) table += "REPLACE \"A" + std::to_string(n) + "\" \"B" + std::to_string(n) + "\"\n";
  table += "REPLACE \"\" \"\"\n";
  ReadCtl(table);
  ASSERT_EQ(g_replaceRuleCount, 30);
  EXPECT_STREQ(g_replaceFrom[0], "A1");
  EXPECT_EQ(g_replaceFromLength[0], 2);
  EXPECT_STREQ(g_replaceTo[29], "B30");
  EXPECT_EQ(g_replaceToLength[29], 3);

  // Four lines give three rules: the line without quotes is skipped, while a pair with one empty
  // side still counts. The empty side is stored as a null pointer, not as an empty string, so code
  // that walks the rules has to allow for null on either side.
  ReadCtl("REPLACE \"G05.1\" \"\"\nREPLACE \"\" \"X\"\nREPLACE no quotes\nREPLACE \"(\" \" (\"\n");
  ASSERT_EQ(g_replaceRuleCount, 3);
  EXPECT_STREQ(g_replaceFrom[0], "G05.1");
  EXPECT_EQ(g_replaceTo[0], nullptr);
  EXPECT_EQ(g_replaceToLength[0], 0);
  EXPECT_EQ(g_replaceFrom[1], nullptr);
  EXPECT_STREQ(g_replaceTo[1], "X");
  EXPECT_STREQ(g_replaceTo[2], " (");

  // TearDown frees the rules once more after this, so the call has to leave a state that can be
  // freed again.
  FreeControllerReplaceRules();
  EXPECT_EQ(g_replaceRuleCount, 0);
  EXPECT_EQ(g_replaceFrom[0], nullptr);
}

TEST_F(ConfigCtl, StopWords) {
  // Built from the stored length, so a wrong length fails the comparison as well as wrong bytes
  // do.
  auto word = [](int n) { return std::string(g_stopCharacters[n], g_stopCharacterLengths[n]); };
  // Commas and blanks both separate words. The second line has no "=", so M01 is not taken.
  ReadCtl("STOP CHARACTER = M00, M30 T\nSTOP CHARACTER M01\n");
  ASSERT_EQ(g_stopCharacterCount, 3);
  EXPECT_EQ(word(0), "M00");
  EXPECT_EQ(word(1), "M30");
  EXPECT_EQ(word(2), "T");

  // Over 10 bytes: cut, on a character boundary for the 3-byte kana.
  ReadCtl("STOP CHARACTER = ABCDEFGHIJKLM\tあいうえ\n");
  // The first word has 13 bytes and is cut to 10. The four kana take 12 bytes; a cut at 10 would
  // split the fourth, so three of them, 9 bytes, are kept.
  ASSERT_EQ(g_stopCharacterCount, 2);
  EXPECT_EQ(word(0), "ABCDEFGHIJ");
  EXPECT_EQ(word(1), "あいう");

  std::string many = "STOP CHARACTER =";
  // 21 words, one more than are kept, so W21 is dropped.
  for (int n = 1; n <= 21; ++n) many += " W" + std::to_string(n);
  ReadCtl(many + "\n");
  ASSERT_EQ(g_stopCharacterCount, 20);
  EXPECT_EQ(word(19), "W20");
}

TEST_F(ConfigCtl, WaitMCodes) {
  // A name belongs to the code before it: 100 takes fileA, while 101 has no name after it and gets
  // the default "waitfile".
  ReadCtl("WAIT M-CODE = 100, fileA, 101\n");
  ASSERT_EQ(g_waitMCodeCount, 2);
  EXPECT_EQ(g_waitMCodes[0], 100);
  EXPECT_STREQ(g_waitFileNames[0], "fileA");
  EXPECT_EQ(g_waitMCodes[1], 101);
  EXPECT_STREQ(g_waitFileNames[1], "waitfile");

  // No code comes before "name first", so it is dropped. The blanks around the second name are
  // trimmed and the rest is cut to 14 characters, which ends it at "long name of t".
  ReadCtl("WAIT M-CODE = name first, 200 , long name of the file  \n");
  ASSERT_EQ(g_waitMCodeCount, 1);
  EXPECT_EQ(g_waitMCodes[0], 200);
  EXPECT_STREQ(g_waitFileNames[0], "long name of t");

  std::string many = "WAIT M-CODE = 1";
  for (int n = 2; n <= 11; ++n) many += ", " + std::to_string(n);
  ReadCtl(many + ", late\n");
  ASSERT_EQ(g_waitMCodeCount, 10);
  EXPECT_EQ(g_waitMCodes[9], 10);
  EXPECT_STREQ(g_waitFileNames[9], "waitfile");  // the name after the 11th code is not the 10th's
}

// Reading a WAIT M-CODE line deletes the files it names, so the test needs a private current
// folder, and names that lead out of it must not be taken.
TEST_F(ConfigCtl, WaitFilesOfTheCurrentFolderAreDeleted) {
  // Inside the current folder: stale wait files, a folder named like one.
  ASSERT_NO_FATAL_FAILURE(WriteFile("fileA", "x"));
  // Codes without an accepted name fall back to this default name, so this file is deleted too.
  ASSERT_NO_FATAL_FAILURE(WriteFile("waitfile", "x"));
  ASSERT_TRUE(platform::MakeFolder("dirwait"));
  // Outside it: a file that names with folders would reach.
  const std::string outside = std::filesystem::path(Folder()).parent_path().string() + "/x";
  ASSERT_NO_FATAL_FAILURE(WriteFile(outside, "x"));
  ASSERT_TRUE(platform::IsAbsolutePath(outside));
  // "../x" starts with a number character, so it is an M code (0), never a name.
  ReadCtl("WAIT M-CODE = 100, fileA, 101, 102, a/../../x, 103, C:\\x, 104, dirwait, ../x, 105, " + outside + "\n");
  // The codes in order are 100, 101, 102, 103, 104, 0 and 105. The 0 from "../x" takes an entry of
  // its own, so 105 is found at index 6.
  ASSERT_EQ(g_waitMCodeCount, 7);
  EXPECT_STREQ(g_waitFileNames[0], "fileA");
  EXPECT_STREQ(g_waitFileNames[2], "waitfile") << "a name with a folder is not taken";
  EXPECT_STREQ(g_waitFileNames[3], "waitfile") << "a name with a drive and a backslash is not taken";
  EXPECT_STREQ(g_waitFileNames[4], "dirwait");
  EXPECT_EQ(g_waitMCodes[5], 0);
  EXPECT_STREQ(g_waitFileNames[6], "waitfile") << "an absolute name is not taken";
  EXPECT_FALSE(platform::FileExists("fileA"));
  EXPECT_FALSE(platform::FileExists("waitfile"));
  // A folder's name is accepted as a wait file name, but the delete must take files only.
  EXPECT_TRUE(platform::FolderExists("dirwait"));
  EXPECT_TRUE(platform::FileExists(outside));
  // It lies beside the test's folder, not in it, so it is removed here by hand.
  platform::RemoveFile(outside);
}

TEST_F(ConfigCtl, SecondReadKeepsNameAndKeptSettings) {
  // The table mixes two kinds of setting. The name, the tolerance, the angle, G73_D, G83_D and F3
  // outlast the next read; H01 and PRODUCT fall back to 0 and FANUC.
  ReadCtl("NAME(MAX20) = MILL-1 (FANUC)\nR-TOLERANCE = 0.01\nSMOOTH ANGLE = 5\nG73_D = 2\nG83_D = 3\n"
          "MEMORY F3= 800\nMEMORY H01= 5\nPRODUCT = OSP\n");
  ASSERT_NE(g_controllerName, nullptr);
  EXPECT_EQ(std::string(g_controllerName, g_controllerNameLength), "MILL-1 (FANUC)");
  ReadCtl("UNIT = 1/10000\n");
  EXPECT_EQ(std::string(g_controllerName, g_controllerNameLength), "MILL-1 (FANUC)");
  EXPECT_FLOAT_EQ(g_rTolerance, 0.01f);
  EXPECT_FLOAT_EQ(g_smoothAngle, 5.0f);
  EXPECT_FLOAT_EQ(g_cycleG73D, 2.0f);
  EXPECT_FLOAT_EQ(g_cycleG83D, 3.0f);
  EXPECT_FLOAT_EQ(g_feedrateTable[3], 800.0f);
  EXPECT_EQ(g_hOffsetMemory[1], 0.0f);
  EXPECT_EQ(g_controllerProduct, PRODUCT_FANUC);

  // A longer name replaces it at its own length.
  const std::string longName(200, 'N');
  // MAX20 is only part of the key and sets no limit: all 200 characters are kept.
  ReadCtl("NAME(MAX20)=" + longName + "\n");
  EXPECT_EQ(std::string(g_controllerName, g_controllerNameLength), longName);
}

TEST_F(ConfigCtl, MissingFileResetsAndRecomputesThePlaneCodes) {
  const std::string defaults = DefaultDump();
  ReadCtl("X-CODE = Y\nY-CODE = X\nCHAR(Z) = W\nMEMORY H01= 5\nREPLACE \"A\" \"B\"\n");
  // With X and Y swapped the XY plane becomes Y, X, which is G17 the other way round, hence -17.
  EXPECT_EQ(g_planeCodeXY, -17);
  EXPECT_EQ(g_nc.planeCode, -17);  // the plane axes were selected after the mapping
  EXPECT_EQ(g_ctlStatus, 1);

  ASSERT_NO_FATAL_FAILURE(UseTable("missing.ctl"));
  // None of the keys read before sets a kept value, so the failed read alone has to bring back the
  // defaults.
  ReadControllerTable();
  EXPECT_EQ(g_ctlStatus, -1);
  EXPECT_EQ(g_ctlWriteTime, 0);
  const Lines changed = ChangedLines(defaults, ControllerDumpText());
  EXPECT_EQ(changed, Lines{"g_ctlStatus = -1"});
  EXPECT_EQ(g_planeCodeXY, 17);
  EXPECT_EQ(g_planeCodeZX, 18);
  EXPECT_EQ(g_planeCodeYZ, 19);
  EXPECT_STREQ(g_axisLabels[2], "\tZ");
  EXPECT_EQ(g_nc.planeCode, 17);
}

TEST_F(ConfigCtl, ShippedTableReadsToTheDefaults) {
  const std::string defaults = DefaultDump();
  // VORNAK_SOURCE_DIR must be a string literal, as it is joined to the path at compile time.
  ASSERT_NO_FATAL_FAILURE(UseTable(VORNAK_SOURCE_DIR "/data/hanuc.ctl"));
  ReadControllerTable();
  // A value in the shipped table that differs from the built-in default has to be listed here, or
  // the test fails.
  const Lines expected = {"g_eorChar = '%'", "H1 = 100,0", "H2 = 85.5,0", "D1 = 5,0", "D2 = 3,0",
                          "WK1 = 0,0,-250"};
  EXPECT_EQ(ChangedLines(defaults, ControllerDumpText()), expected);
}

struct AxisCase {
  const char* keys;
  int32_t codes[3];    // XY, ZX, YZ
  int32_t indices[3];  // first, second, tool axis
  const char* wordLetters;  // of the machine X, Y, Z axes
};

TEST_F(ConfigAxis, MappingCases) {
  // The codes can be worked out from the word letters. For "XZY" the XY plane carries X, Z, which
  // is ZX (18) reversed, so -18; ZX carries Y, X, so -17; YZ carries Z, Y, so -19. The indices of
  // that case follow its first code: Z and X span the plane and Y is the tool axis, so 2, 0, 1.
  const AxisCase cases[] = {
      {"", {17, 18, 19}, {0, 1, 2}, "XYZ"},
      // Both machine X and Y answer to X; no table sets the indices, so they stay.
      {"X-CODE = Y\n", {-19, 18, -18}, {0, 1, 2}, "XXZ"},
      {"X-CODE = Y\nY-CODE = X\n", {-17, -19, -18}, {0, 1, 2}, "YXZ"},
      {"Z-CODE = -Z\n", {17, -18, -19}, {0, 1, 2}, "XYZ"},
      {"Y-CODE = Z\nZ-CODE = Y\n", {-18, -17, -19}, {2, 0, 1}, "XZY"},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.keys);
    ReadCtl(c.keys);
    EXPECT_EQ(g_planeCodeXY, c.codes[0]);
    EXPECT_EQ(g_planeCodeZX, c.codes[1]);
    EXPECT_EQ(g_planeCodeYZ, c.codes[2]);
    EXPECT_EQ(g_planeAxisIndex1, c.indices[0]);
    EXPECT_EQ(g_planeAxisIndex2, c.indices[1]);
    EXPECT_EQ(g_toolAxisIndex, c.indices[2]);
    // The closing zero lets the three letters be compared as one string.
    const char letters[4] = {g_axisWordLetterX, g_axisWordLetterY, g_axisWordLetterZ, '\0'};
    EXPECT_STREQ(letters, c.wordLetters);
  }
}

TEST_F(ConfigAxis, LettersAndLabels) {
  // CHAR(X) sets the axis character and its label, Y-CODE the letter an axis answers to. So the
  // label of X shows U while its word letter is Y.
  ReadCtl("CHAR(X) = U\nY-CODE = -X\n");
  EXPECT_EQ(g_axisCharX, 'U');
  EXPECT_STREQ(g_axisLabels[0], "\tU");
  EXPECT_STREQ(g_axisLabels[1], "\tY");
  // Y-CODE -X: the machine X axis takes the letter Y and its centre letter J, reversed.
  EXPECT_EQ(g_axisWordLetterX, 'Y');
  EXPECT_EQ(g_arcCentreLetterX, 'J');
  EXPECT_EQ(g_axisSignY, 1);
  EXPECT_EQ(g_arcCentreLetterY, 'J');
}

// Every numeric key of the table with numbers no field can hold: the colours
// saturate at the i32 limits, numbers the reader cannot read are 0, and
// nothing read is converted out of its type's range.
TEST_F(ConfigCtl, AbsurdNumbersSaturateOrReadAsZero) {
  // The '@' stands in keys as well as in values: "MEMORY H@= @" becomes "MEMORY H1e26= 1e26", so
  // the number is tried as a table index too.
  const std::string table =
      "NAME COLOR = @, @, @, @, @, @\nUNIT = @\nUNIT(DEG) = @\nUNIT(SCALE) = @\nR-TOLERANCE = @\n"
      "SMOOTH ANGLE = @\nOPTIONAL BLOCK SKIP = @, @\nSTOP CHARACTER = M@, @\nWAIT M-CODE = @, waitfile, @\n"
      "CYCLE(D) = @\nG73_D = @\nG83_D = @\nG73 CLEARANCE = @\nG83 CLEARANCE = @\nG@ CLEARANCE = @\n"
      "SCALE(X) = @\nSCALE(Y) = @\nSCALE(Z) = @\nROTATION ANGLE = @\nINITIAL PLANE = @\n"
      "MEMORY H01= @\nMEMORY H@= @\nMEMORY D02= (@,@)\nMEMORY D@= @\nMEMORY F@= @\nMEMORY G54= (@,@,@)\n"
      "MEMORY G5@= (@,@,@)\nMEMORY WK@= (@,@,@)\nMEMORY WK1= (@,@,@)\nH@= @\nD@= @\nF@= @\nEOR = @\n";
  for (const AbsurdNumber& number : ABSURD_NUMBERS) {
    SCOPED_TRACE(number.text);
    ResetKeptState();
    // The dump is not used: apart from the colours, the test only asks that the read and the dump
    // get through.
    ReadCtl(WithNumber(table, number.text));
    for (int32_t component : {g_nameTextRed, g_nameTextGreen, g_nameTextBlue, g_nameBackRed, g_nameBackGreen,
                              g_nameBackBlue})
      EXPECT_EQ(component, number.floatToI32);
  }
}

}  // namespace
