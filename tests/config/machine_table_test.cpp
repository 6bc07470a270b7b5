/*
 * Checks how the text of a machine table becomes the machine's global settings. Each test writes a
 * table into its own temporary folder, points g_mtlPath at it, runs ReadMachineTable and compares
 * the globals. Those globals outlive a read, so the fixture puts back the state taken at program
 * start before each test. Inside a test, several reads in a row build on one another unless the
 * state is restored by hand, and some expected values depend on that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/machine_table.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "tests/config/absurd_numbers.h"
#include "tests/config/machine_state.h"
#include "tests/platform/temp_folder.h"

namespace {

// Taken before any test runs.
const MachineState PROGRAM_START = MachineState::Take();

class ConfigMtl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    PROGRAM_START.Restore();
  }
  // Runs after a failed ASSERT as well, so a synchronisation module loaded by one test cannot
  // answer for the machine names of the next.
  void TearDown() override { UnloadPluginModules(); }

  void ReadMtl(const std::string& text) {
    // An ASSERT returns only from the function it stands in. Without this wrapper a path that
    // fails in SetMtlPath would still be followed by a read of the old path; the tests wrap
    // ReadMtl for the same reason.
    ASSERT_NO_FATAL_FAILURE(SetMtlPath(temp_.Write("oguma.mtl", text)));
    ReadMachineTable();
  }
  void SetMtlPath(const std::string& path) {
    // Strictly less, because strcpy also writes the terminating null and checks no length itself.
    ASSERT_LT(path.size(), sizeof g_mtlPath);
    std::strcpy(g_mtlPath, path.c_str());
  }
  void ExpectFeedrates(float x, float y, float z) {
    EXPECT_FLOAT_EQ(g_machineMaximumFeedrate[0], x);
    EXPECT_FLOAT_EQ(g_machineMaximumFeedrate[1], y);
    EXPECT_FLOAT_EQ(g_machineMaximumFeedrate[2], z);
  }
  const TempFolder& Temp() const { return temp_; }

 private:
  TempFolder temp_;
};

TEST_F(ConfigMtl, DefaultsBesideTheOneKeyGiven) {
  ASSERT_NO_FATAL_FAILURE(ReadMtl("MAXIMUM FEEDRATE = 5000\n"));
  EXPECT_EQ(g_mtlStatus, 1);
  EXPECT_GT(g_mtlWriteTime, 0);
  ExpectFeedrates(5000, 5000, 5000);
  // A read leaves a rapid it does not name as it was (see RereadKeepsKeysItDoesNotName), so the
  // defaults seen here are those of the program start that SetUp put back.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(g_machineRapid[i], 10000.0f);
    EXPECT_FLOAT_EQ(g_machineRapidAcceleration[i], 0.1f);
    EXPECT_FLOAT_EQ(g_machineAcceleration[i], 0.3f);
  }
  EXPECT_FLOAT_EQ(g_toolChangeTime, 1.0f);
  EXPECT_EQ(g_atcType, ATC_TYPE_DIRECT);
  EXPECT_EQ(g_tCodeFormat, 0);
  EXPECT_STREQ(g_machineName, "");
  EXPECT_EQ(g_attachmentCount, 0);
}

// Lines take effect in file order and the key without an axis writes all three. A Z value given
// first is therefore overwritten: 2000 then 5000 ends as 5000, while 5000 then 2000 leaves 2000 on
// Z alone.
TEST_F(ConfigMtl, MaximumFeedrateInBothOrders) {
  ASSERT_NO_FATAL_FAILURE(ReadMtl("MAXIMUM FEEDRATE = 5000\nMAXIMUM FEEDRATE(Z) = 2000\n"));
  ExpectFeedrates(5000, 5000, 2000);
  ASSERT_NO_FATAL_FAILURE(ReadMtl("MAXIMUM FEEDRATE(Z) = 2000\nMAXIMUM FEEDRATE = 5000\n"));
  ExpectFeedrates(5000, 5000, 5000);
}

TEST_F(ConfigMtl, EveryNumericKey) {
  // The axis values run from 1 to 12 without a repeat, so a key stored in the wrong array or axis
  // shows up as a wrong number. The Z acceleration has its own spelling, MAXIMUM ACCELERATION(Z).
  // The last line must be skipped as a comment, or the X rapid would end as 99 and not 1.
  ASSERT_NO_FATAL_FAILURE(ReadMtl(
      "TOOL CHANGE TIME = 2.5\n"
      "RAPID(X) = 1\nRAPID(Y) = 2\nRAPID(Z) = 3\n"
      "RAPID ACCELERATION(X) = 4\nRAPID ACCELERATION(Y) = 5\nRAPID ACCELERATION(Z) = 6\n"
      "MAXIMUM FEEDRATE(X) = 7\nMAXIMUM FEEDRATE(Y) = 8\nMAXIMUM FEEDRATE(Z) = 9\n"
      "ACCELERATION(X) = 10\nACCELERATION(Y) = 11\nMAXIMUM ACCELERATION(Z) = 12\n"
      "# RAPID(X) = 99\n"));
  EXPECT_FLOAT_EQ(g_toolChangeTime, 2.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(g_machineRapid[i], 1.0f + i);
    EXPECT_FLOAT_EQ(g_machineRapidAcceleration[i], 4.0f + i);
    EXPECT_FLOAT_EQ(g_machineMaximumFeedrate[i], 7.0f + i);
    EXPECT_FLOAT_EQ(g_machineAcceleration[i], 10.0f + i);
  }
}

TEST_F(ConfigMtl, AtcTypes) {
  struct Case {
    const char* line;
    int32_t atcType, tCodeFormat, digits;
  };
  // The row order matters: the state is not restored between rows, and the digits change only when
  // a number follows a comma. The 2 from "T4,2" lasts through the next three rows, then "t,3"
  // makes it 3 for the rest. The T format, in contrast, falls back to 0 in each table that has no
  // T.
  const Case cases[] = {
      {"ATC TYPE = DIRECT T4,2\n", ATC_TYPE_DIRECT, T_CODE_WITH_OFFSET, 2},
      {"ATC TYPE = WAIT2\n", ATC_TYPE_WAIT2, 0, 2},
      {"ATC TYPE = WAIT\n", ATC_TYPE_WAIT, 0, 2},
      {"ATC TYPE = DIRECT t3\n", ATC_TYPE_DIRECT, T_CODE_WITH_OFFSET, 2},  // no comma: digits kept
      {"ATC TYPE = direct t,3\n", ATC_TYPE_DIRECT, T_CODE_WITH_OFFSET, 3},
      {"ATC TYPE = DIRECT\n", ATC_TYPE_DIRECT, 0, 3},
      {"ATC TYPE = CAROUSEL\n", ATC_TYPE_DIRECT, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The WAIT line in front makes a DIRECT result come from the row's own line and not from the
    // reset at the start of a read. For CAROUSEL it shows that an unknown word selects DIRECT and
    // does not keep the type before it.
    ASSERT_NO_FATAL_FAILURE(ReadMtl(std::string("ATC TYPE = WAIT\n") + c.line));
    EXPECT_EQ(g_atcType, c.atcType);
    EXPECT_EQ(g_tCodeFormat, c.tCodeFormat);
    EXPECT_EQ(g_tCodeOffsetDigits, c.digits);
  }
}

// The test synchronisation module serves the machines whose name begins with
// "OGUMA".
TEST_F(ConfigMtl, NameGoesToTheSynchronisationPlugin) {
  ASSERT_NO_FATAL_FAILURE(ReadMtl("NAME = OGUMA MC-500\n"));
  EXPECT_EQ(g_syncMachineSupported, 0) << "no synchronisation module loaded";

  TempFolder modules;
  // Copied into a folder of its own, so that this module is the only one the loader finds there.
  std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/fake_sync_put.so", modules.Join("vksync.so"));
  LoadPluginModulesFrom(modules.Path());
  ASSERT_NE(g_syncPlugin.getName, nullptr);
  ASSERT_NO_FATAL_FAILURE(ReadMtl("NAME = OGUMA MC-500\n"));
  EXPECT_STREQ(g_machineName, "OGUMA MC-500");
  EXPECT_EQ(g_syncMachineSupported, 1);
  // The answer is worked out again at each read: the 1 from the previous name must not stay.
  ASSERT_NO_FATAL_FAILURE(ReadMtl("NAME = OTHER\n"));
  EXPECT_EQ(g_syncMachineSupported, 0);
}

TEST_F(ConfigMtl, SquareAttachment) {
  // Set by hand so that the 0 expected at the end can only come from the read.
  g_currentAttachment.shape = 1;
  ASSERT_NO_FATAL_FAILURE(
      ReadMtl("ATTACHMENT 3 SQUARE 120, 80, 90, 40\nATTACHMENT 12 SQUARE 1, 1\nATTACHMENT 4 ROUND 50, 50\n"));
  // The records are indexed by the attachment's own number, the list below by position in the
  // file. The numbers after SQUARE are width and height pairs, one pair to a step, so four numbers
  // give two steps.
  const AttachmentDefinition& a = g_attachments[3];
  EXPECT_EQ(a.shape, 1);
  EXPECT_EQ(a.steps, 2);
  EXPECT_FLOAT_EQ(a.widths[0], 120.0f);
  EXPECT_FLOAT_EQ(a.heights[0], 80.0f);
  EXPECT_FLOAT_EQ(a.widths[1], 90.0f);
  EXPECT_FLOAT_EQ(a.heights[1], 40.0f);
  // A number beyond the table and another shape only count in the list.
  EXPECT_EQ(g_attachmentCount, 3);
  // Positions start at 1, which leaves 0 free to mean no attachment.
  EXPECT_EQ(g_attachmentNumbers[1], 3);
  EXPECT_EQ(g_attachmentNumbers[2], 12);
  EXPECT_EQ(g_attachmentNumbers[3], 4);
  EXPECT_EQ(g_attachments[4].shape, 0);
  EXPECT_EQ(g_currentAttachment.shape, 0) << "the mounted copy is dropped";
}

TEST_F(ConfigMtl, InitialAttachmentIsAPositionInTheList) {
  // INI ATTACHMENT stands before the rows it refers to, so whether its position exists is known
  // only once the rows are read. Position 2 of the rows 3 and 5 is attachment 5, not attachment 2.
  ASSERT_NO_FATAL_FAILURE(ReadMtl("INI ATTACHMENT 1\nATTACHMENT 3 SQUARE 100, 50\nATTACHMENT 5 SQUARE 80, 40\n"));
  ASSERT_EQ(g_initialAttachment, 1);
  EXPECT_EQ(g_attachmentNumbers[g_initialAttachment], 3);
  ASSERT_NO_FATAL_FAILURE(ReadMtl("INI ATTACHMENT 2\nATTACHMENT 3 SQUARE 100, 50\nATTACHMENT 5 SQUARE 80, 40\n"));
  EXPECT_EQ(g_attachmentNumbers[g_initialAttachment], 5);
  // A position beyond the rows read mounts nothing.
  for (const char* ini : {"INI ATTACHMENT 3\n", "INI ATTACHMENT 11\n", "INI ATTACHMENT -1\n"}) {
    ASSERT_NO_FATAL_FAILURE(ReadMtl(std::string(ini) + "ATTACHMENT 3 SQUARE 100, 50\nATTACHMENT 5 SQUARE 80, 40\n"));
    EXPECT_EQ(g_initialAttachment, 0) << ini;
  }
}

TEST_F(ConfigMtl, EleventhAttachmentEndsTheReading) {
  std::string text;
  // Eleven rows, numbered 0 to 10. The first ten fill positions 1 to 10, so position 10 holds
  // number 9. The eleventh ends the reading: record 10 stays empty and the tool change time behind
  // it is never reached.
  for (int i = 0; i <= 10; ++i) text += "ATTACHMENT " + std::to_string(i) + " SQUARE 10, 10\n";
  ASSERT_NO_FATAL_FAILURE(ReadMtl(text + "TOOL CHANGE TIME = 9\n"));
  EXPECT_EQ(g_attachmentCount, 10);
  EXPECT_EQ(g_attachmentNumbers[10], 9);
  EXPECT_EQ(g_attachments[10].shape, 0);
  EXPECT_FLOAT_EQ(g_toolChangeTime, 1.0f);
}

TEST_F(ConfigMtl, RereadKeepsKeysItDoesNotName) {
  ASSERT_NO_FATAL_FAILURE(
      ReadMtl("RAPID(X) = 20000\nTOOL CHANGE TIME = 3\nATTACHMENT 2 SQUARE 10, 10\nINI ATTACHMENT 1\n"));
  ASSERT_NO_FATAL_FAILURE(ReadMtl("TOOL CHANGE TIME = 4\n"));
  EXPECT_FLOAT_EQ(g_machineRapid[0], 20000.0f);
  EXPECT_FLOAT_EQ(g_toolChangeTime, 4.0f);
  // The list and the initial position start afresh with each table that can be read, unlike the
  // plain settings.
  EXPECT_EQ(g_attachmentCount, 0);
  EXPECT_EQ(g_initialAttachment, 0);
  EXPECT_EQ(g_attachments[2].shape, 1) << "records change only by the rows that name them";
}

TEST_F(ConfigMtl, MissingFileResetsOnlyTheAtcTypeAndTForm) {
  ASSERT_NO_FATAL_FAILURE(
      ReadMtl("ATC TYPE = DIRECT T4,2\nTOOL CHANGE TIME = 3\nATTACHMENT 2 SQUARE 10, 10\nINI ATTACHMENT 1\n"));
  ASSERT_NO_FATAL_FAILURE(SetMtlPath(Temp().Join("missing.mtl")));
  ReadMachineTable();
  EXPECT_EQ(g_mtlStatus, -1);
  EXPECT_EQ(g_mtlWriteTime, 0);
  EXPECT_EQ(g_tCodeFormat, 0);
  // Only the T format is reset; the digit count stays at the 2 of the first table.
  EXPECT_EQ(g_tCodeOffsetDigits, 2);
  EXPECT_FLOAT_EQ(g_toolChangeTime, 3.0f);
  // With no file to read, even the attachment list survives, where an empty table would have
  // cleared it.
  EXPECT_EQ(g_attachmentCount, 1);
  EXPECT_EQ(g_initialAttachment, 1);

  // The first table was DIRECT already and could not show the type being reset, so a WAIT table is
  // read before the file goes missing again.
  ASSERT_NO_FATAL_FAILURE(ReadMtl("ATC TYPE = WAIT\n"));
  ASSERT_NO_FATAL_FAILURE(SetMtlPath(Temp().Join("missing.mtl")));
  ReadMachineTable();
  EXPECT_EQ(g_atcType, ATC_TYPE_DIRECT);
}

// Every numeric key with numbers no field can hold: the attachment numbers
// saturate, numbers the reader cannot read are 0 (and the initial attachment
// outside the list none), and nothing read is converted out of its type's range.
TEST_F(ConfigMtl, AbsurdNumbersSaturateOrReadAsZero) {
  const std::string table =
      "ATC TYPE = DIRECT T@,@\nTOOL CHANGE TIME = @\nRAPID(X) = @\nRAPID ACCELERATION(Y) = @\n"
      "MAXIMUM FEEDRATE = @\nMAXIMUM FEEDRATE(Z) = @\nACCELERATION(X) = @\nMAXIMUM ACCELERATION(Z) = @\n"
      "ATTACHMENT @\nATTACHMENT 1 SQUARE @, @, @, @, @, @, @, @, @, @\nINI ATTACHMENT @\n";
  for (const AbsurdNumber& number : ABSURD_NUMBERS) {
    SCOPED_TRACE(number.text);
    // Values carry over from read to read, so without this a number that was ignored could pass on
    // the result of the one before.
    PROGRAM_START.Restore();
    ASSERT_NO_FATAL_FAILURE(ReadMtl(WithNumber(table, number.text)));
    // The row "ATTACHMENT @" comes first and so takes position 1.
    EXPECT_EQ(g_attachmentNumbers[1], number.floatToI32);
    EXPECT_EQ(g_initialAttachment, 0);
  }
}

}  // namespace
