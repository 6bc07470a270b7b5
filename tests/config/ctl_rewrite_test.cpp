/*
 * Checks how tool offsets and work coordinates are saved back into the controller table. A test
 * reads a table, changes the offset arrays in memory, calls a save function and compares the file
 * byte for byte. The save returns 1 on success and -1 on failure. It rewrites the lines of the
 * entries it saves, drops those of zeroed entries, puts new ones at the end and leaves other lines
 * alone. The read has to come first, so that the arrays hold the table's values when the save
 * writes them out.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/ctl_rewrite.h"
#include "config/table_write_time.h"
#include "platform/files.h"
#include "tests/config/ctl_fixture.h"

namespace {

class ConfigCtlRewrite : public CtlFixture {
 protected:
  static std::string Table() { return ReadBytes(TABLE); }
};

TEST_F(ConfigCtlRewrite, RoundTripUnderFanucAAndB) {
  ReadCtl("G10MODE = FANUC-A\nMEMORY H05= 1.0\n");
  g_hOffsetMemory[5] = 10.5f;
  g_hWearMemory[5] = 0.2f;
  // The 1 selects the H offsets, the 0 further down the D offsets. Under FANUC-A only the offset
  // is written, so the wear of 0.2 reads back as 0.
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  EXPECT_EQ(Table(), "G10MODE = FANUC-A\nMEMORY H05= 10.500000\n");
  // The backup holds the bytes from before the save.
  EXPECT_EQ(ReadBytes(std::string(TABLE) + ".bak"), "G10MODE = FANUC-A\nMEMORY H05= 1.0\n");
  ReadControllerTable();
  EXPECT_FLOAT_EQ(g_hOffsetMemory[5], 10.5f);
  EXPECT_EQ(g_hWearMemory[5], 0.0f);

  ReadCtl("G10MODE = FANUC-B\nMEMORY D05= 1.0\n");
  g_dOffsetMemory[5] = 10.5f;
  g_dWearMemory[5] = 0.2f;
  g_dWearMemory[7] = 0.1f;  // offset 0 but a wear: written from FANUC-B on
  ASSERT_EQ(SaveCtlToolOffsets(0), 1);
  EXPECT_EQ(Table(), "G10MODE = FANUC-B\nMEMORY D05= 10.500000,0.200000\nMEMORY D07= 0.000000,0.100000\n");
  ReadControllerTable();
  EXPECT_FLOAT_EQ(g_dOffsetMemory[5], 10.5f);
  EXPECT_FLOAT_EQ(g_dWearMemory[5], 0.2f);
  EXPECT_FLOAT_EQ(g_dWearMemory[7], 0.1f);
}

TEST_F(ConfigCtlRewrite, OtherLinesKeepTheirBytes) {
  // Near misses are mixed in: H1000 is outside the table, and the indented H03 is no key because
  // it does not start its line. They must stay as they are, and kept lines keep their own line
  // ends, CRLF or LF.
  const std::string table =
      "# Mill 3\r\n"
      "PRODUCT = FANUC\r\n"
      "MEMORY D01= 5.000000\r\n"
      "MEMORY H01= 1\r\n"
      "MEMORY F3= 800\r\n"
      "F4= 900\n"
      "MEMORY G54= (1,2,3)\r\n"
      "H02= 7\r\n"
      "MEMORY H1000= 3\r\n"
      "MEMORY H00= 3\r\n"
      "  MEMORY H03= 4\r\n"
      "MEMORY H04= 2\n"
      "\xb9\xa4\xb6\xef\r\n";  // code page 932 bytes, not UTF-8
  ReadCtl(table);
  EXPECT_FLOAT_EQ(g_hOffsetMemory[2], 7.0f);
  g_hOffsetMemory[1] = 2.5f;
  g_hOffsetMemory[2] = 0.0f;  // zeroed: its bare line goes
  g_hOffsetMemory[4] = 0.0f;  // zeroed: its MEMORY line goes
  g_hWearMemory[4] = 0.5f;    // (a wear is not written below FANUC-B)
  // No line holds H120 yet, so a new one is added at the end.
  g_hOffsetMemory[120] = 4.0f;
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  EXPECT_EQ(Table(),
            "# Mill 3\r\n"
            "PRODUCT = FANUC\r\n"
            "MEMORY D01= 5.000000\r\n"
            "MEMORY H01= 2.500000\r\n"
            "MEMORY F3= 800\r\n"
            "F4= 900\n"
            "MEMORY G54= (1,2,3)\r\n"
            "MEMORY H1000= 3\r\n"
            "MEMORY H00= 3\r\n"
            "  MEMORY H03= 4\r\n"
            "\xb9\xa4\xb6\xef\r\n"
            "MEMORY H120= 4.000000\r\n");
  ReadControllerTable();
  EXPECT_EQ(g_hOffsetMemory[2], 0.0f) << "the zeroed bare entry does not come back";
  EXPECT_FLOAT_EQ(g_hOffsetMemory[120], 4.0f);
}

TEST_F(ConfigCtlRewrite, WorkCoordinatesKeepTheirForm) {
  ReadCtl("MEMORY WK0= (1,1,1)\nMEMORY G53= (2,2,2)\nMEMORY G55= (1,2,3)\nMEMORY WK7= (4,5,6)\n"
          "MEMORY WK201= (9,9,9)\nMEMORY G52= (9,9,9)");
  // Row 1 is G54, so G55 is row 2.
  g_workOffsets[2][0] = 10.0f;      // G55, replaced in its form
  g_workOffsets[7][2] = 0.0f;       // still (4, 5, 0)
  g_workOffsets[1][2] = -250.0f;    // new G54
  g_workOffsets[8][0] = 1.5f;       // new WK8
  g_workOffsets[0][0] = 99.0f;      // row 0 is never written
  ASSERT_EQ(SaveCtlWorkCoordinates(), 1);
  EXPECT_EQ(Table(),
            "MEMORY WK0= (1,1,1)\nMEMORY G53= (2,2,2)\n"
            "MEMORY G55= (10.000000,2.000000,3.000000)\n"
            "MEMORY WK7= (4.000000,5.000000,0.000000)\n"
            "MEMORY WK201= (9,9,9)\nMEMORY G52= (9,9,9)\n"
            "MEMORY G54= (0.000000,0.000000,-250.000000)\n"
            "MEMORY WK8= (1.500000,0.000000,0.000000)\n");

  // Under HEIDENHAIN a new row 1 is written as WK1, not as G54. WK7 loses its line because all
  // three of its values are zero.
  ReadCtl("PRODUCT = HEIDENHAIN\nMEMORY WK7= (4,5,6)\n");
  g_workOffsets[7][0] = g_workOffsets[7][1] = g_workOffsets[7][2] = 0.0f;
  g_workOffsets[1][0] = 3.0f;
  ASSERT_EQ(SaveCtlWorkCoordinates(), 1);
  EXPECT_EQ(Table(), "PRODUCT = HEIDENHAIN\nMEMORY WK1= (3.000000,0.000000,0.000000)\n");
}

TEST_F(ConfigCtlRewrite, LastLineWithoutLineEndIsEndedFirst) {
  // The last line takes the CRLF used above it; without a line end, H02 would be glued to H01.
  ReadCtl("PRODUCT = OSP\r\nMEMORY H01= 1");
  g_hOffsetMemory[1] = 2.0f;
  g_hOffsetMemory[2] = 3.0f;
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  EXPECT_EQ(Table(), "PRODUCT = OSP\r\nMEMORY H01= 2.000000\r\nMEMORY H02= 3.000000\r\n");

  // Here the table has no line end to copy, so "\n" is used.
  ReadCtl("PRODUCT = OSP");
  g_dOffsetMemory[3] = 1.0f;
  ASSERT_EQ(SaveCtlToolOffsets(0), 1);
  EXPECT_EQ(Table(), "PRODUCT = OSP\nMEMORY D03= 1.000000\n");
}

TEST_F(ConfigCtlRewrite, TheProgramsOwnRewriteKeepsTheWriteTime) {
  ReadCtl("MEMORY H01= 1\n");
  g_hOffsetMemory[1] = 2.0f;
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  EXPECT_NE(g_ctlWriteTime, 0);
  // The save has to store the new file's time, or the program's own write would look like a change
  // from outside.
  EXPECT_EQ(g_ctlWriteTime, GetTableWriteTime(TABLE));
}

TEST_F(ConfigCtlRewrite, FailuresLeaveTheTableUntouched) {
  // A table that cannot be read: nothing is written.
  ASSERT_NO_FATAL_FAILURE(UseTable("missing.ctl"));
  EXPECT_EQ(SaveCtlToolOffsets(1), -1);
  EXPECT_FALSE(platform::FileExists("missing.ctl.new"));
  EXPECT_FALSE(platform::FileExists("missing.ctl"));
  ASSERT_NO_FATAL_FAILURE(UseTable(TABLE));

  // A write that fails part-way (the file size limit stops the ".new").
  std::string table = "# a table longer than the size limit below\n";
  // Nine lines of 20 bytes and 31 of 21 make 831 bytes, well above the limit of 256.
  for (int n = 1; n <= 40; ++n) table += "MEMORY H" + std::to_string(n) + "= 1.000000\n";
  ReadCtl(table);
  // A marker: a failed save must not replace the older backup.
  ASSERT_NO_FATAL_FAILURE(WriteFile(std::string(TABLE) + ".bak", "old backup\n"));
  for (int n = 1; n <= 40; ++n) g_hOffsetMemory[n] = 2.0f;
  const int64_t readTime = g_ctlWriteTime;

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // save can report.
  void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered, so the process may raise it again without special rights.
  limited.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int32_t result = SaveCtlToolOffsets(1);
  // Restored before the checks, because the limit holds for every file the process writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(Table(), table);
  EXPECT_EQ(ReadBytes(std::string(TABLE) + ".bak"), "old backup\n");
  EXPECT_FALSE(platform::FileExists(std::string(TABLE) + ".new"));
  EXPECT_EQ(g_ctlWriteTime, readTime);
}

TEST_F(ConfigCtlRewrite, StaleNewFileIsNotWrittenThrough) {
  ReadCtl("MEMORY H01= 1\n");
  ASSERT_NO_FATAL_FAILURE(WriteFile("target", "keep\n"));
  ASSERT_TRUE(platform::FileExists("target"));
  // A save that simply opened the ".new" for writing would follow this link and overwrite
  // "target".
  ASSERT_EQ(symlink("target", (std::string(TABLE) + ".new").c_str()), 0);
  g_hOffsetMemory[1] = 2.0f;
  ASSERT_EQ(SaveCtlToolOffsets(1), 1);
  EXPECT_EQ(ReadBytes("target"), "keep\n");
  EXPECT_EQ(Table(), "MEMORY H01= 2.000000\n");
}

}  // namespace
