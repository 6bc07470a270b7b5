#include <cstdio>
#include <string>

#include "cut_data_decoder.h"
#include "cutting/output_names.h"
#include "opt_nc_fixture.h"

namespace {

using CutDataText = OptNcTest;
using CutDataBinary = OptNcTest;
using CutDataNames = OptNcTest;
using cut_data_test::DecodeCutData;

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02X ", c);
    out += two;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// The text form: the start line, a step with its number in its move, a
// NURBS step, a step that cut nothing; the amount even under TORQUE.
TEST_F(CutDataText, Lines) {
  g_optNc = 0;
  g_cutData = 1;
  g_vValue = 1;
  g_cutTorque = 7.0;
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  OpenNcOutputs();
  G92(0, 0, 10);
  Step({.x = 12.5, .y = 3, .z = -1, .line = 120, .feed = 800.7, .amount = 0.25,
        .direction = CUT_DIRECTION_UP, .number = 3});
  Step({.x = 13, .y = 3, .z = -1, .motion = 132, .line = 121, .feed = 800, .amount = 0.25});
  AirStep(13, 3, 5, 122);
  CloseNcOutputs();
  EXPECT_EQ(ReadFile(Path("CUTDATA.TXT")),
            "%\n"
            "G92X0.000000Y0.000000Z10.000000\n"
            "N120(0003)G01X12.500000Y3.000000Z-1.000000F800(U0.250000F1200)\n"
            "N121(0001)NURBSX13.000000Y3.000000Z-1.000000F800(A0.250000F1200)\n"
            "N122(0001)G00X13.000000Y3.000000Z5.000000(N)\n"
            "%\n");
}

// The binary form: the start block from the G92 point, a first record with
// its line, motion and feed, a repeated step as two zero bytes, a step in the
// air with direction 255; amounts are the torque under TORQUE.
TEST_F(CutDataBinary, RecordsCarryWhatChanged) {
  g_optNc = 0;
  g_cutData = 3;
  g_vValue = 1;
  UsePlainTable(800.0f, 10.0f, 1200.0f);
  g_toolPosition[0] = 1, g_toolPosition[1] = 2, g_toolPosition[2] = 3;
  OpenNcOutputs();
  G92(0, 0, 10);
  g_cutTorque = 2.0;
  const StepValues cut{.x = 1, .y = 0, .z = 10, .line = 5, .feed = 800, .amount = 0.5};
  Step(cut);
  Step(cut);
  g_cutTorque = 0.0;
  AirStep(1, 0, 15, 5);
  CloseNcOutputs();
  const std::string bytes = ReadFile(Path("CUTDATA.BIN"));
  ASSERT_EQ(bytes.size(), 12u + 24u + 2u + 20u);
  EXPECT_EQ(Hex(bytes.substr(0, 12)), "00 00 00 00 00 00 00 00 00 00 20 41");  // 0, 0, 10.0f
  // Masks, then line, motion, X, feed, direction, amount (the torque), chosen feed.
  EXPECT_EQ(Hex(bytes.substr(12, 24)),
            "CE 03 05 00 00 00 01 00 00 80 3F 20 03 00 00 00 00 00 00 40 B0 04 00 00");
  EXPECT_EQ(Hex(bytes.substr(36, 2)), "00 00");
  const auto decoded = DecodeCutData(bytes, 1);
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.records.size(), 3u);
  const auto& air = decoded.records[2];
  EXPECT_EQ(air.mask[0], 0x04 | 0x20 | 0x40 | 0x80);
  EXPECT_EQ(air.mask[1], 0x03);
  EXPECT_EQ(air.direction, 255);
  EXPECT_EQ(air.motion, 0);
  EXPECT_EQ(air.z, 15.0f);
  EXPECT_EQ(air.amount, 0.0f);
  EXPECT_EQ(air.feed, 1000u);
  EXPECT_EQ(air.chosenFeed, 1000u);  // an escape step keeps the NC feed
  EXPECT_EQ(decoded.records[0].chosenFeed, 1200u);
}

// Without a G92 the start block is the tool position at the opening; a tool
// change is a tool field.
TEST_F(CutDataBinary, StartAtTheOpeningAndToolChange) {
  g_optNc = 0;
  g_cutData = 4;
  g_toolPosition[0] = 1, g_toolPosition[1] = 2, g_toolPosition[2] = 3;
  OpenNcOutputs();
  g_activeToolNo = 7;
  Step({.x = 1, .y = 2, .z = 3, .line = 0, .feed = 0});
  CloseNcOutputs();
  const auto decoded = DecodeCutData(ReadFile(Path("CUTDATA.BIN")), 1);
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.start[2], 3.0f);
  ASSERT_EQ(decoded.records.size(), 1u);
  // Line 0 and feed 0 are no change; the motion always is.
  EXPECT_EQ(decoded.records[0].mask[0], 0x01 | 0x04 | 0x80);
  EXPECT_EQ(decoded.records[0].tool, 7);
}

TEST_F(CutDataNames, Table) {
  struct Case {
    const char* ncPath;
    int32_t automatic;
    int32_t cutData;  // 0: the optimised program's name
    const char* name;
  };
  const std::string longTitle(70, 'A');
  const std::string longPath = "/nc/" + longTitle + ".NC";
  const std::string longName = std::string(64, 'A') + ".ONC";
  const Case cases[] = {
      {"/nc/PART.NC", 0, 0, "OPTNC.NC"},
      {"/nc/PART.NC", 0, 1, "CUTDATA.TXT"},
      {"/nc/PART.NC", 0, 2, "CUTDATA.TXT"},
      {"/nc/PART.NC", 0, 3, "CUTDATA.BIN"},
      {"/nc/PART.NC", 0, 4, "CUTDATA.BIN"},
      {"/nc/PART.NC", 1, 3, "PART.BIN"},
      {"/nc/PART.NC", 1, 1, "PART.TXT"},
      {"/nc/a.b.nc", 1, 0, "a.ONC"},
      {"C:\\nc\\part.nc", 1, 0, "part.ONC"},
      {"/nc.d/PROG", 1, 0, "PROG.ONC"},
      {"/nc.d/PROG", 1, 2, "PROG.TXT"},
      {longPath.c_str(), 1, 0, longName.c_str()},
  };
  for (const Case& c : cases) {
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", c.ncPath);
    char name[128];
    if (c.cutData == 0) MakeOptNcFileName(name, sizeof name, c.automatic);
    else MakeCutDataFileName(name, sizeof name, c.automatic, c.cutData);
    EXPECT_STREQ(name, c.name) << c.ncPath << " " << c.automatic << " " << c.cutData;
  }
}

}  // namespace
