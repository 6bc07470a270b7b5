/*
 * Checks the search for the NC line that cut a picked cell, with the line coming from the program
 * file or from a reader plug-in. Search puts a line number in g_pickedCellLine and runs the
 * search; the results are read from the info panel's globals, the editor's jump and the virtual
 * clock. The tests share a four-line program with CRLF ends, whose byte counts the expected
 * offsets rest on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/nc_search.h"
#include "app/run_state.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "tests/app/mouse_fixture.h"
#include "view/info_panel.h"
#include "view/view_state.h"

namespace {

class NcSearch : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    MakeWork();
    // Line 2 is longer than any line buffer of old, so that a reader that
    // splits it would count one line too many.
    std::ofstream out(Path("crlf.nc"), std::ios::binary);
    out << "%\r\nG00 X" << std::string(300, '1') << "\r\nG01 X10. Y20. F500\r\nM30\r\n";
    out.close();
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", Path("crlf.nc").c_str());
    g_ncSelected = 1;
    g_editorShowsNc = 0;
  }
  // The plug-in entries point at functions of this test and the run flag is global, so both are
  // cleared and the stream closed before the base class sends its last mouse messages.
  void TearDown() override {
    g_editorPlugin.jump2 = nullptr;
    g_editorShowsNc = 0;
    g_nc.activeReadPlugin = -1;
    g_readPlugins[0] = ReadPluginEntries{};
    g_running = 0;
    CloseNcFile();
    MouseTest::TearDown();
  }
  // The search of line `picked`; the virtual time it took.
  static uint32_t Search(int32_t picked) {
    g_pickedCellLine = picked;
    const uint32_t start = platform::headless::Now();
    SearchPickedNcLine(g_mainWindow);
    return platform::headless::Now() - start;
  }
};

TEST_F(NcSearch, ALineOfACrlfProgramIsShownWithoutItsLineEndAndTheOffsetCountsTheCrs) {
  std::string text;
  uint32_t offset = 0;
  ASSERT_TRUE(ReadNcLineOfFile(g_ncPath, 3, &text, &offset));
  EXPECT_EQ(text, "G01 X10. Y20. F500");
  EXPECT_EQ(offset, 3u + 307u) << "both line ends, CR included";
  EXPECT_FALSE(ReadNcLineOfFile(g_ncPath, 5, &text, &offset));
}

// One line is read first so that the stream stands past its start. A search that read through the
// run's own stream, or rewound it, would change the position compared at the end.
TEST_F(NcSearch, APausedRunsStreamIsLeftWhereItStood) {
  ASSERT_TRUE(OpenNcFile(g_ncPath));
  g_running = 1;
  char line[512];
  ASSERT_NE(std::fgets(line, sizeof line, g_nc.ncFile), nullptr);
  const long at = std::ftell(g_nc.ncFile);
  Search(3);
  EXPECT_STREQ(g_currentNcText, "G01 X10. Y20. F500");
  EXPECT_EQ(g_ncInfoMode, NC_INFO_PICKED_LINE);
  EXPECT_EQ(std::ftell(g_nc.ncFile), at);
}

TEST_F(NcSearch, OffTheWorkNeverCutAndASubMoveLine) {
  Search(-99999999);
  EXPECT_EQ(g_ncInfoMode, NC_INFO_OFF_WORK);
  Search(0);
  EXPECT_EQ(g_ncInfoMode, NC_INFO_NOT_CUT);
  // Sound off: a program line blinks twice (4 x 100 ms), a sub-move's once
  // with the longer first wait (200 + 100 ms).
  EXPECT_EQ(Search(3), 400u);
  EXPECT_EQ(Search(-3), 300u);
  EXPECT_EQ(g_pickedCellLine, -3);
  EXPECT_STREQ(g_currentNcText, "G01 X10. Y20. F500");
}

int32_t g_jumpedTo = -1;
void RecordJump(int32_t* bytes) { g_jumpedTo = *bytes; }

TEST_F(NcSearch, TheByteOffsetReachesTheEditorsJump) {
  g_editorPlugin.jump2 = RecordJump;
  g_editorShowsNc = 1;
  g_jumpedTo = -1;
  Search(4);
  EXPECT_EQ(g_jumpedTo, 3 + 307 + 20);
}

// A reader plug-in whose stream opens once only.
int32_t g_opens = 0;
int32_t g_recordLine = 0;
// The first open sets the count to 0, ready to deliver; a later one sets it to -1, and NextRecord
// then delivers nothing.
void OpenOnce(char*) {
  ++g_opens;
  g_recordLine = g_opens == 1 ? 0 : -1;
}
void CloseStream() {}
// Delivers five records numbered from 1 with the texts REC1 to REC5, then reports the end by
// setting delivered to 0. The other outputs are left as the caller had them.
void NextRecord(int32_t* line, int32_t*, double*, double*, double*, int32_t*, double*, char* text, int32_t*,
                int32_t* delivered) {
  if (g_recordLine < 0 || g_recordLine >= 5) {
    *delivered = 0;
    return;
  }
  *line = ++g_recordLine;
  std::snprintf(text, 16, "REC%d", g_recordLine);
  *delivered = 1;
}

TEST_F(NcSearch, AReaderPluginThatCannotBeReopenedEndsTheRunWithTheMessage) {
  g_readPlugins[0].open = OpenOnce;
  g_readPlugins[0].close = CloseStream;
  g_readPlugins[0].path = NextRecord;
  g_nc.activeReadPlugin = 0;
  g_opens = 0;
  g_running = 1;
  g_runMode = 1;
  g_nc.ncLineNumber = 2;
  platform::headless::ClearRecords();
  Search(3);
  EXPECT_EQ(g_nc.pluginRecordLine, 3);
  EXPECT_EQ(g_running, 0);
  bool reported = false;
  for (const auto& r : platform::headless::ModalRecords())
    reported = reported || r.text.find("The NC data does not exist.") != std::string::npos ||
               r.caption.find("The NC data does not exist.") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
