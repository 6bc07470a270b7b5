/*
 * Saves the work, a grid of heights with optional attribute and line number layers, to DMF files,
 * loads it back and checks both the bytes on disk and the globals that describe the work. Most
 * tests make a work, write it, read or patch the file at fixed byte offsets and load the result.
 * The work, the save and data levels and the integer switch are globals, so they must be set
 * before the call that uses them. A load that is refused has to leave the present work untouched,
 * and a save that fails has to leave the old file in place.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../platform/temp_folder.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"
#include "work/work_load.h"
#include "platform/system_info.h"
#include "work_fixture.h"

namespace {

class DmfTest : public WorkFixture {
 protected:
  TempFolder folder_;
  std::string Path(const char* name) const { return folder_.Join(name); }
};

// The source folder comes from the build as a string, so the fixtures are found whatever the
// working directory is.
std::string Fixture(const char* name) {
  return std::string(VORNAK_SOURCE_DIR) + "/tests/work/fixtures/" + name;
}

// Copies the bytes because a field in the string need not be aligned for an int32_t. The offset is
// not checked; four bytes must follow it.
int32_t I32At(const std::string& bytes, size_t offset) {
  int32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}
template <typename T>
void Patch(std::string& bytes, size_t offset, T value) {
  // The type of value decides how many bytes are overwritten. Integer and float fields therefore
  // name it explicitly, while a plain literal such as 10.0009 is a double and replaces eight
  // bytes.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Level 1 keeps both optional layers, 2 just the backup layers, 3 just the line numbers, and any
// other level neither.
void SetDataLevel(int level) {
  g_keepLineNumberLayer = level == 1 || level == 3;
  g_keepBackupLayers = level == 1 || level == 2;
}

// Varies differently along x and y, so exchanged axes or a shifted row change the data.
double Wavy(int ix, int iy) { return 3.0 + std::sin(ix * 0.7) * 2.0 - iy * 0.125; }

// The 172 bytes of a uniform block of nx x ny nodes at pitch 1 from (0, 0),
// 5 mm high on a bottom at 0.
std::string UniformDmf(int32_t nx, int32_t ny) {
  std::string bytes = "VORNAK          ";
  // Appends the raw bytes of the value, so the literal types fix the layout: 16 bytes of tag, 12
  // doubles up to 112, three integers up to 124, three doubles up to 148, two integers up to 156.
  // One float height and a 12-byte trailer then make 172.
  auto put = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) put(d);
  for (int32_t i : {nx, ny, 2}) put(i);
  for (double d : {1.0, 1.0, 0.0}) put(d);
  for (int32_t i : {0, 1}) put(i);
  put(5.0f);
  for (int32_t i : {0, 1}) put(i);
  put(0.0f);
  return bytes;
}

// ---- Sizes and layer codes ------------------------------------------------------

TEST_F(DmfTest, BlockIsStoredAsOneNode) {
  SetBox(0, 0, 0, 20, 10, 5);
  ASSERT_EQ(DefineBlockWork(), 1);
  // A block stores a single node: 172 bytes with the height alone, one more for an attribute, four
  // more for a line number. The save levels 0 and 7 lie outside 1 to 3 and act like level 1.
  const struct { int saveLevel; size_t size; int32_t layerCode; } cases[] = {
      {1, 172, 0}, {2, 173, 1}, {3, 177, 5}, {0, 172, 0}, {7, 172, 0}};
  for (const auto& c : cases) {
    g_saveLevel = c.saveLevel;
    ASSERT_EQ(WriteWorkDmf(Path("block.dmf").c_str()), 1u);
    const std::string bytes = ReadBytes(Path("block.dmf"));
    EXPECT_EQ(bytes.size(), c.size) << c.saveLevel;
    EXPECT_EQ(I32At(bytes, 148), c.layerCode);
    EXPECT_EQ(I32At(bytes, 152), 1);  // uniform
    EXPECT_EQ(bytes.substr(0, 16), "VORNAK          ");
  }
}

TEST_F(DmfTest, GridSizeFollowsSaveLevelAndDataLevel) {
  // layer code by SAVE_LEVEL (rows 1-3) and DATA_LEVEL (columns 1-4)
  const int32_t expected[3][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {5, 1, 5, 1}};
  for (int dataLevel = 1; dataLevel <= 4; ++dataLevel) {
    ResetWork();
    // Set before the work is made, so that the new work is created under this data level.
    SetDataLevel(dataLevel);
    MakeShapedWork(7, 5, Wavy);
    const uint64_t n = g_workCellCount;
    for (int saveLevel = 1; saveLevel <= 3; ++saveLevel) {
      SCOPED_TRACE(testing::Message() << "save " << saveLevel << " data " << dataLevel);
      g_saveLevel = saveLevel;
      ASSERT_EQ(WriteWorkDmf(Path("grid.dmf").c_str()), 1u);
      const std::string bytes = ReadBytes(Path("grid.dmf"));
      // Save level 3 asks for line numbers, but at data levels 2 and 4 the work has none, so the
      // code falls back from 5 to 1.
      const int32_t code = expected[saveLevel - 1][dataLevel - 1];
      EXPECT_EQ(I32At(bytes, 148), code);
      EXPECT_EQ(I32At(bytes, 152), 0);
      // For 7 x 5 = 35 nodes this gives 168 + 140 = 308 bytes for code 0, 343 with attributes and
      // 483 with line numbers as well.
      EXPECT_EQ(bytes.size(), 168 + 4 * n + (code > 0 ? n : 0) + (code > 1 ? 4 * n : 0));
    }
  }
}

TEST_F(DmfTest, SaveWithoutAWorkIsRefused) {
  EXPECT_EQ(WriteWorkDmf(Path("none.dmf").c_str()), 0u);
  // The refusal must come before the file is created, or an empty file would remain.
  EXPECT_FALSE(std::filesystem::exists(Path("none.dmf")));
}

// ---- Integer heights ------------------------------------------------------------

TEST_F(DmfTest, IntegerHeightsRoundHalfAwayFromZero) {
  // One node at 12.3456, the other three at -0.0004. In units of 0.001 these are 12345.6 and -0.4,
  // stored as 12346 and 0, and the bottom at -1234.6 becomes -1235.
  MakeShapedWork(2, 2, [](int ix, int iy) { return ix + iy == 0 ? 12.3456 : -0.0004; });
  g_workBottomZ = g_workOrigin[2] = -1.2346;
  g_valueTypeInt = 1;
  ASSERT_EQ(WriteWorkDmf(Path("int.dmf").c_str()), 1u);
  const std::string bytes = ReadBytes(Path("int.dmf"));
  // The unit in the file is the f32 value nearest to 0.001, widened to a double. The bits are
  // compared because the double 0.001 is a different number.
  EXPECT_EQ(std::bit_cast<uint64_t>(0.0010000000474974513), [&] {
    uint64_t unit;
    std::memcpy(&unit, bytes.data() + 140, 8);
    return unit;
  }());
  EXPECT_EQ(I32At(bytes, 156), 12346);
  EXPECT_EQ(I32At(bytes, 160), 0);
  EXPECT_EQ(I32At(bytes, bytes.size() - 4), -1235);  // the bottom, divided in f64

  // The switch is turned off before loading: whether the heights are integers has to come from the
  // file, not from the present setting.
  g_valueTypeInt = 0;
  ASSERT_EQ(LoadDmfWork(Path("int.dmf").c_str()), DmfLoadResult::Loaded);
  EXPECT_EQ(g_dmfIntegerHeights, 1);
  EXPECT_FLOAT_EQ(g_workHeights[0], 12.346f);
  // Stricter than the check above, which accepts neighbouring floats: the loaded height must be
  // exactly the stored integer times the unit in single precision.
  EXPECT_EQ(g_workHeights[0], 12346.0f * 0.001f);  // the f32 product
  EXPECT_EQ(g_workHeights[1], 0.0f);
  EXPECT_EQ(g_workBottomZ, static_cast<double>(-1235.0f * 0.001f));
  // An exact half, so it tells rounding away from zero from rounding to even, which would give -2.
  EXPECT_EQ(DmfHeightToInteger(-2.5f, 1.0f), -3);
  // The quotient lies far outside the integer range and is held at its limit; converting such a
  // float directly would be undefined behaviour.
  EXPECT_EQ(DmfHeightToInteger(1e30f, 0.001f), INT32_MAX);
}

// ---- Hand-made fixtures -----------------------------------------------------------

TEST_F(DmfTest, RotatedFixtureWithLineLayerKeptOrSkipped) {
  for (int keepLines = 1; keepLines >= 0; --keepLines) {
    SCOPED_TRACE(keepLines ? "line layer kept" : "line layer not kept");
    ResetWork();
    // Set before the load, which decides by it whether the line layer of the file is kept.
    g_keepLineNumberLayer = keepLines;
    ASSERT_EQ(LoadDmfWork(Fixture("rotated_with_lines.dmf").c_str()), DmfLoadResult::Loaded);
    EXPECT_EQ(g_workNx, 3);
    EXPECT_EQ(g_workNy, 2);
    EXPECT_EQ(g_workPitch, 0.5);
    EXPECT_EQ(g_workOrigin[0], 12.5);
    EXPECT_EQ(g_workOrigin[1], -7.25);
    EXPECT_EQ(g_workOrigin[2], -2.75);  // from the trailer
    EXPECT_EQ(g_workBottomZ, -2.75);
    EXPECT_EQ(g_workBoxMin[2], -2.75);
    // Origin plus pitch times one less than the node count: 12.5 + 2 * 0.5 = 13.5, and along y
    // -7.25 + 0.5 = -6.75. The rotation of the file is kept in g_dmfTransform and does not enter
    // these extents.
    EXPECT_EQ(g_workGridMax[0], 13.5);
    EXPECT_EQ(g_workGridMax[1], -6.75);
    EXPECT_EQ(g_workGridMax[2], 6.25);
    EXPECT_EQ(g_workBoxMax[2], 6.25);
    EXPECT_EQ(g_workState, 2u);
    EXPECT_EQ(g_dmfTransform[1], -1.0);
    EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + 6),
              (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.25f}));
    EXPECT_EQ(std::vector<uint8_t>(g_workAttributes, g_workAttributes + 6),
              (std::vector<uint8_t>{0x80, 0x02, 0x41, 0x30, 0x01, 0xFF}));
    if (keepLines) {
      EXPECT_EQ(std::vector<int32_t>(g_workLineNumbers, g_workLineNumbers + 6),
                (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
    } else {
      // The file does have the layer. It has to be passed over without an allocation, and the
      // values read around it must still be right.
      EXPECT_EQ(g_workLineNumbers, nullptr);
    }
  }
}

TEST_F(DmfTest, UniformIntegerFixture) {
  // The tool in use is made current for the file's pitch: its holder widened.
  g_maxMagazine = 5;
  AllocateToolArrays();
  g_toolDefinitions[3] = ToolDefinition{1, TOOL_KIND_FLAT, {10.0f, 0, 0, 0, 0, 0, 0, 30.0f}, {}};
  g_toolLengths[3] = ToolLength{TOOL_LENGTH_LENGTH2, {50.0f, 20.0f, 5.0f, 0, 0, 20.0f}};
  g_arborClearance = 2;
  g_arborClearanceValue = 1.0;
  g_activeToolNo = 3;
  // Emptied so that the diameter 10 found after the load can only come from the tool being made
  // current again.
  g_currentTool = ToolDefinition{};
  MakeShapedWork(4, 3, Wavy);
  // A mark that must be gone after the load, as the file brings no line numbers.
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workLineNumbers[i] = 9;
  ASSERT_EQ(LoadDmfWork(Fixture("integer_uniform.dmf").c_str()), DmfLoadResult::Loaded);
  EXPECT_EQ(g_currentTool.dims[0], 10.0f);
  // The holder diameter 20 grows by the clearance of 1.0 on both sides: 20 + 2 * 1.0 = 22.
  EXPECT_EQ(g_currentToolLength.values[5], 22.0f);
  g_arborClearance = 0;
  FreeToolArrays();
  EXPECT_EQ(g_workState, 1u);
  EXPECT_EQ(g_workOrigin[0], 1.0);
  EXPECT_EQ(g_workGridMax[0], 1.75);
  EXPECT_EQ(g_dmfZUnit, 0.01f);
  EXPECT_EQ(g_dmfIntegerHeights, 1);
  // The bottom is computed in single precision and then widened, so the expected value takes the
  // same path; -5.0 worked out in doubles need not match it bit for bit.
  EXPECT_EQ(g_workBottomZ, static_cast<double>(-500.0f * 0.01f));
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    ASSERT_EQ(g_workHeights[i], 1234.0f * 0.01f);
    ASSERT_EQ(g_workAttributes[i], 0x04);
    ASSERT_EQ(g_workLineNumbers[i], 0);  // absent in the file: cleared
  }
  // In share mode a loaded block is a full grid.
  ResetWork();
  g_shareMode = 1;
  ASSERT_EQ(LoadDmfWork(Fixture("integer_uniform.dmf").c_str()), DmfLoadResult::Loaded);
  // The same file gives state 1 without share mode, where the block counts as uniform.
  EXPECT_EQ(g_workState, 2u);
}

// ---- Round trips ------------------------------------------------------------------

TEST_F(DmfTest, SaveLoadSaveIsByteIdentical) {
  for (int shaped = 0; shaped <= 1; ++shaped)
    for (int integer = 0; integer <= 1; ++integer)
      for (int saveLevel = 1; saveLevel <= 3; ++saveLevel) {
        SCOPED_TRACE(testing::Message() << "shaped " << shaped << " int " << integer << " level "
                                        << saveLevel);
        ResetWork();
        g_valueTypeInt = integer;
        g_saveLevel = saveLevel;
        if (shaped) {
          MakeShapedWork(9, 6, Wavy, 0.25);
        } else {
          SetBox(-3, 4, -2, 5, 9, 7.125);
          ASSERT_EQ(DefineBlockWork(), 1);
        }
        ASSERT_EQ(WriteWorkDmf(Path("first.dmf").c_str()), 1u);
        ASSERT_EQ(LoadDmfWork(Path("first.dmf").c_str()), DmfLoadResult::Loaded);
        EXPECT_EQ(g_workState, shaped ? 2u : 1u);
        ASSERT_EQ(WriteWorkDmf(Path("second.dmf").c_str()), 1u);
        // The first save may round the heights to whole units. After loading, a second save must
        // find the same integers again, so any drift in head, layers or trailer shows up as a
        // differing byte.
        EXPECT_EQ(ReadBytes(Path("first.dmf")), ReadBytes(Path("second.dmf")));
      }
}

// ---- Refused heads ----------------------------------------------------------------

// The shaped work of MakeShapedWork(6, 4, Wavy) as it was made.
class DmfRefusalTest : public DmfTest {
 protected:
  void SetUp() override {
    DmfTest::SetUp();
    MakeShapedWork(6, 4, Wavy);
    heights_.assign(g_workHeights, g_workHeights + g_workCellCount);
    // Keeps the address as well as the values: a work that was released and rebuilt with equal
    // heights would pass a comparison of values alone.
    layer_ = g_workHeights;
  }
  void ExpectWorkKept() const {
    EXPECT_EQ(g_workNx, 6);
    EXPECT_EQ(g_workNy, 4);
    EXPECT_EQ(g_workPitch, 1.0);
    EXPECT_EQ(g_workState, 2u);
    EXPECT_EQ(g_workOrigin[0], 10.0);
    EXPECT_EQ(g_workHeights, layer_);
    EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + g_workCellCount), heights_);
  }
  std::vector<float> heights_;
  const float* layer_ = nullptr;
};

TEST_F(DmfRefusalTest, BadFilesAreRefusedWithTheirFaultAndTheWorkStays) {
  // Level 3 writes every layer, so the good file has 168 + 9 * 24 = 384 bytes.
  g_saveLevel = 3;
  ASSERT_EQ(WriteWorkDmf(Path("good.dmf").c_str()), 1u);
  const std::string good = ReadBytes(Path("good.dmf"));
  g_valueTypeInt = 1;
  ASSERT_EQ(WriteWorkDmf(Path("integer.dmf").c_str()), 1u);
  const std::string integer = ReadBytes(Path("integer.dmf"));
  const size_t trailer = good.size() - 4;  // the bottom Z
  struct Case {
    const char* name;
    std::string bytes;
    DmfFault fault;
  };
  // Takes the file by value, so each case changes its own copy and the good file stays as it was.
  auto patched = [](std::string bytes, auto apply) {
    apply(bytes);
    return bytes;
  };
  // Each case spoils one thing and names the fault expected. A file of exactly 156 bytes, where
  // the heights would begin, still counts as a cut head. Setting nx to 7 claims 28 nodes, which
  // need 420 bytes of the 384 there. A unit of 1e300 is finite as a double but infinite in f32,
  // and 1e-300 becomes 0 there.
  const Case cases[] = {
      {"empty", "", DmfFault::HeadCut},
      {"head cut", good.substr(0, 100), DmfFault::HeadCut},
      {"head only", good.substr(0, 156), DmfFault::HeadCut},
      {"trailer missing", good.substr(0, good.size() - 1), DmfFault::BodyCut},
      {"nx 1", patched(good, [](std::string& b) { Patch<int32_t>(b, 112, 1); }), DmfFault::NodeCount},
      {"ny 0", patched(good, [](std::string& b) { Patch<int32_t>(b, 116, 0); }), DmfFault::NodeCount},
      {"ny negative", patched(good, [](std::string& b) { Patch<int32_t>(b, 116, -6); }), DmfFault::NodeCount},
      {"nx larger than the file", patched(good, [](std::string& b) { Patch<int32_t>(b, 112, 7); }),
       DmfFault::BodyCut},
      {"oversized", patched(good, [](std::string& b) {
         // This claims 4e18 nodes. At 9 bytes each that is 3.6e19, more than 64 bits can hold, so
         // a size computed by plain multiplication would wrap and might seem to fit.
         Patch<int32_t>(b, 112, 2000000000);
         Patch<int32_t>(b, 116, 2000000000);
       }), DmfFault::BodyCut},
      {"pitch 0", patched(good, [](std::string& b) { Patch<double>(b, 132, 0.0); }), DmfFault::Pitch},
      {"pitch negative", patched(good, [](std::string& b) { Patch<double>(b, 132, -1.0); }), DmfFault::Pitch},
      {"pitch NaN", patched(good, [](std::string& b) { Patch<double>(b, 132, NAN); }), DmfFault::Pitch},
      {"pitch infinite", patched(good, [](std::string& b) { Patch<double>(b, 132, INFINITY); }), DmfFault::Pitch},
      {"unit NaN", patched(good, [](std::string& b) { Patch<double>(b, 140, NAN); }), DmfFault::ZUnit},
      {"unit beyond f32", patched(integer, [](std::string& b) { Patch<double>(b, 140, 1e300); }), DmfFault::ZUnit},
      {"unit 0 in f32", patched(integer, [](std::string& b) { Patch<double>(b, 140, 1e-300); }), DmfFault::ZUnit},
      {"origin X infinite", patched(good, [](std::string& b) { Patch<double>(b, 16 + 8 * 9, INFINITY); }),
       DmfFault::Transform},
      {"rotation NaN", patched(good, [](std::string& b) { Patch<double>(b, 16 + 8 * 4, NAN); }),
       DmfFault::Transform},
      {"d11 -inf", patched(good, [](std::string& b) { Patch<double>(b, 16 + 8 * 11, -INFINITY); }),
       DmfFault::Transform},
      {"far corner beyond the doubles", patched(good, [](std::string& b) {
         // Origin and pitch are each finite, but the far corner, 1.7e308 + 5 * 1e308, overflows.
         Patch<double>(b, 16 + 8 * 9, 1.7e308);
         Patch<double>(b, 132, 1e308);
       }), DmfFault::Extent},
      {"uniform 2", patched(good, [](std::string& b) { Patch<int32_t>(b, 152, 2); }), DmfFault::Flags},
      {"uniform -1", patched(good, [](std::string& b) { Patch<int32_t>(b, 152, -1); }), DmfFault::Flags},
      {"layer code -1", patched(good, [](std::string& b) { Patch<int32_t>(b, 148, -1); }), DmfFault::Flags},
      {"height NaN", patched(good, [](std::string& b) { Patch<float>(b, 156 + 4 * 7, NAN); }), DmfFault::Height},
      {"last height +inf", patched(good, [](std::string& b) { Patch<float>(b, 156 + 4 * 23, INFINITY); }),
       DmfFault::Height},
      {"height -inf", patched(good, [](std::string& b) { Patch<float>(b, 156, -INFINITY); }), DmfFault::Height},
      {"bottom NaN", patched(good, [&](std::string& b) { Patch<float>(b, trailer, NAN); }), DmfFault::Height},
      {"integer height beyond f32", patched(integer, [](std::string& b) {
         // The unit 1e30 is valid in f32 and so is the integer, but their product 2e39 exceeds the
         // largest float, so the fault lies with the height and not with the unit.
         Patch<double>(b, 140, 1e30);
         Patch<int32_t>(b, 156, 2000000000);
       }), DmfFault::Height},
  };
  g_workAllocationHook = CountingAllocationHook;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder_.Write("bad.dmf", c.bytes);
    DmfFault fault = DmfFault::None;
    EXPECT_EQ(LoadDmfWork(file.c_str(), &fault), DmfLoadResult::Refused);
    EXPECT_EQ(fault, c.fault);
    ExpectWorkKept();
    // The comparison with the work reports such files as unreadable. For files whose only fault is
    // a height, nothing is expected of it here.
    if (c.fault != DmfFault::Height) {
      EXPECT_EQ(CheckDmfMatchesWork(file.c_str()), 1);
    }
  }
  // Counted over all the refusals above: each must be decided before any layer is allocated. The
  // loads below come after this check because a successful one may allocate.
  EXPECT_EQ(g_allocationLog.Total(), 0);
  // The magic is not checked.
  EXPECT_EQ(LoadDmfWork(folder_.Write("magic.dmf", "XXXXXX" + good.substr(6)).c_str()),
            DmfLoadResult::Loaded);
  // A file that cannot be opened is told apart from one that was opened and refused.
  EXPECT_EQ(LoadDmfWork(Path("missing.dmf").c_str()), DmfLoadResult::NotOpened);
}

// A 172-byte uniform block may claim any grid: one that needs more than the
// memory available is refused before the work is released.
TEST_F(DmfRefusalTest, UniformFileClaimingAHugeGridLeavesTheWork) {
  // 60000 x 60000 is 3.6e9 nodes, beyond a signed 32-bit count, claimed by a file whose size is
  // perfectly consistent because a uniform block stores one node.
  std::string block = UniformDmf(60000, 60000);
  ASSERT_EQ(block.size(), 172u);
  const std::string huge = folder_.Write("huge.dmf", block);
  g_workAllocationHook = CountingAllocationHook;
  platform::SetAvailableMemoryKbForTests(4.0 * 1024 * 1024);  // 60000 x 60000 nodes need about 60 GB
  EXPECT_EQ(LoadDmfWork(huge.c_str()), DmfLoadResult::TooLarge);
  ExpectWorkKept();
  // The refusal must come from comparing the need with the available memory, not from an
  // allocation that fails.
  EXPECT_EQ(g_allocationLog.Total(), 0);
  // 2000 x 2000 nodes (about 72 MB) fit 100 MB, not 64 MB.
  Patch<int32_t>(block, 112, 2000);
  Patch<int32_t>(block, 116, 2000);
  const std::string large = folder_.Write("large.dmf", block);
  platform::SetAvailableMemoryKbForTests(64.0 * 1024);
  EXPECT_EQ(LoadDmfWork(large.c_str()), DmfLoadResult::TooLarge);
  ExpectWorkKept();
  // The same file now passes, which shows that the limit follows the available memory and not the
  // size of the grid.
  platform::SetAvailableMemoryKbForTests(100.0 * 1024);
  ASSERT_EQ(LoadDmfWork(large.c_str()), DmfLoadResult::Loaded);
  EXPECT_EQ(g_workCellCount, 4000000u);
  EXPECT_EQ(g_workState, 1u);
}

TEST_F(DmfTest, FileCutAfterTheHeadFailsTheLoad) {
  MakeShapedWork(6, 4, Wavy);
  ASSERT_EQ(WriteWorkDmf(Path("cut.dmf").c_str()), 1u);
  ASSERT_NE(OpenDmfForRead(Path("cut.dmf").c_str()), nullptr);
  double origin[3];
  int32_t nx = 0, ny = 0;
  ASSERT_EQ(ReadDmfHeader(origin, &nx, &ny), 1);
  // The header reader stops after the tag, the transform and the three integers: 16 + 96 + 12 =
  // 124. The grid readers go on from there with the pitches.
  EXPECT_EQ(std::ftell(g_dmfFile), 124);
  // Cuts the file while it is open. The 24 heights fill the bytes 156 to 251, so 200 lies among
  // them: the head is whole and the heights are not.
  ASSERT_EQ(truncate(Path("cut.dmf").c_str(), 200), 0);
  EXPECT_EQ(ReadDmfGridIntoWork(), 0);
  std::vector<float> heights(24);
  double pitch = 0.0;
  EXPECT_EQ(ReadDmfGrid(6, 4, &pitch, heights.data()), 0);
  CloseDmf();
}

TEST_F(DmfTest, ReadDmfGridReadsHeightsOfAnyGrid) {
  MakeShapedWork(5, 3, Wavy, 0.5);
  g_saveLevel = 3;
  ASSERT_EQ(WriteWorkDmf(Path("model.dmf").c_str()), 1u);
  const std::vector<float> saved(g_workHeights, g_workHeights + 15);
  ASSERT_NE(OpenDmfForRead(Path("model.dmf").c_str()), nullptr);
  double origin[3];
  int32_t nx = 0, ny = 0;
  ASSERT_EQ(ReadDmfHeader(origin, &nx, &ny), 1);
  std::vector<float> heights(15);
  double pitch = 0.0;
  EXPECT_EQ(ReadDmfGrid(4, 3, &pitch, heights.data()), 0);  // not the file's grid
  // The refused call before this one must not spoil the open file, since the right grid is read
  // next without opening it again.
  ASSERT_EQ(ReadDmfGrid(5, 3, &pitch, heights.data()), 1);
  CloseDmf();
  EXPECT_EQ(pitch, 0.5);
  EXPECT_EQ(heights, saved);
}

// Full grids of random heights, f32 and integer, written by hand at sizes
// that fill no whole read piece: every height loaded is the file's value
// (bit for bit, integers times the unit in f32), the grid maximum the
// highest; one NaN or +inf anywhere refuses the file.
TEST_F(DmfTest, RandomGridsLoadEveryHeightAsWritten) {
  // A fixed seed, so a failing trial comes back on the next run with the same library.
  std::mt19937 random(21);
  std::uniform_int_distribution<int32_t> size(2, 300), raw(INT32_MIN, INT32_MAX);
  std::uniform_real_distribution<float> height(-50.0f, 50.0f);
  for (int32_t trial = 0; trial < 12; ++trial) {
    const bool integer = trial % 2 == 1;
    // The integer trials alternate between 0.001 and -0.25. The negative unit turns the order of
    // the heights round, so the grid maximum has to be found after scaling.
    const float unit = trial % 4 == 1 ? 0.001f : -0.25f;
    // The first trial is fixed at 16384 x 3, a row longer than any random size gives; the later
    // ones draw both sides from 2 to 300.
    const int32_t nx = trial == 0 ? 16384 : size(random), ny = trial == 0 ? 3 : size(random);
    std::string bytes = "VORNAK          ";
    auto put = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0}) put(d);
    for (int32_t i : {nx, ny, 2}) put(i);
    for (double d : {0.5, 0.5, integer ? static_cast<double>(unit) : 0.0}) put(d);
    for (int32_t i : {0, 0}) put(i);
    std::vector<float> expected;
    for (int64_t n = 0; n < static_cast<int64_t>(nx) * ny; ++n) {
      // Both formats are carried as 32 raw bits, so one loop writes either of them without a
      // conversion.
      const int32_t value = integer ? raw(random) : std::bit_cast<int32_t>(height(random));
      put(value);
      // The integer is rounded to a float before it is multiplied. Large values lose low bits in
      // that step, and the loader must lose the same ones for the bytes to agree.
      expected.push_back(integer ? static_cast<float>(value) * unit : std::bit_cast<float>(value));
    }
    for (int32_t i : {0, 1}) put(i);
    put(integer ? int32_t{-4} : std::bit_cast<int32_t>(-60.0f));
    SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + (integer ? " integer" : " f32"));
    ASSERT_EQ(LoadDmfWork(folder_.Write("random.dmf", bytes).c_str()), DmfLoadResult::Loaded);
    ASSERT_EQ(g_workCellCount, expected.size());
    EXPECT_EQ(std::memcmp(g_workHeights, expected.data(), expected.size() * sizeof(float)), 0);
    EXPECT_EQ(g_workGridMax[2], *std::max_element(expected.begin(), expected.end()));
    const size_t bad = 156 + 4 * std::uniform_int_distribution<size_t>(0, expected.size() - 1)(random);
    // Any 32-bit pattern is a valid integer, so only float heights can be spoiled with a NaN or an
    // infinity.
    if (!integer) {
      for (float poison : {NAN, INFINITY}) {
        std::string spoiled = bytes;
        Patch<float>(spoiled, bad, poison);
        DmfFault fault = DmfFault::None;
        EXPECT_EQ(LoadDmfWork(folder_.Write("spoiled.dmf", spoiled).c_str(), &fault), DmfLoadResult::Refused);
        EXPECT_EQ(fault, DmfFault::Height);
      }
    }
  }
}

// ---- Comparison with the work ---------------------------------------------------------

TEST_F(DmfTest, CheckDmfMatchesWork) {
  MakeShapedWork(6, 4, Wavy, 0.5);
  ASSERT_EQ(WriteWorkDmf(Path("same.dmf").c_str()), 1u);
  const std::string same = ReadBytes(Path("same.dmf"));
  // Writes a changed copy of the saved file and returns its path, so each comparison differs from
  // the work in the patched fields alone.
  auto variant = [&](const char* name, auto apply) {
    std::string bytes = same;
    apply(bytes);
    return folder_.Write(name, bytes);
  };
  EXPECT_EQ(CheckDmfMatchesWork(Path("same.dmf").c_str()), 0);
  // The origin is compared with a tolerance of about 0.001: 10.0009 against 10 still matches,
  // 10.0011 does not, and the same holds downwards for y with 19.9989 against 20.
  EXPECT_EQ(CheckDmfMatchesWork(variant("x9.dmf", [](std::string& b) { Patch(b, 88, 10.0009); }).c_str()), 0);
  EXPECT_EQ(CheckDmfMatchesWork(variant("x11.dmf", [](std::string& b) { Patch(b, 88, 10.0011); }).c_str()), 2);
  EXPECT_EQ(CheckDmfMatchesWork(variant("y11.dmf", [](std::string& b) { Patch(b, 96, 19.9989); }).c_str()), 2);
  // 4 x 6 has as many nodes as 6 x 4, so the two counts must be compared separately and not by
  // their product.
  EXPECT_EQ(CheckDmfMatchesWork(variant("nx.dmf", [](std::string& b) {
              Patch<int32_t>(b, 112, 4);
              Patch<int32_t>(b, 116, 6);
            }).c_str()), 3);
  // The pitch is held far tighter than the origin: a difference of 1e-7 is already a mismatch.
  EXPECT_EQ(CheckDmfMatchesWork(variant("pitch.dmf", [](std::string& b) { Patch(b, 132, 0.5000001); }).c_str()), 4);
  // The head holds two pitches and only the second, at 132, is compared, so a wrong first one goes
  // unnoticed.
  EXPECT_EQ(CheckDmfMatchesWork(variant("pitch1.dmf", [](std::string& b) { Patch(b, 124, 7.0); }).c_str()), 0);
  EXPECT_EQ(CheckDmfMatchesWork(Path("missing.dmf").c_str()), 1);
}

// ---- Failing saves --------------------------------------------------------------------

struct FailingWrites {
  static inline size_t bytesLeft = 0;  // what the disk still takes
  static inline int error = ENOSPC;
  static inline int emptyWrites = 0;   // writes that write nothing before the disk takes more
  // Keeps the contract of fwrite: it writes the whole items that fit, returns their number and
  // sets errno when that is short. With 100 bytes left and items of 8 bytes, 12 items are written.
  // An empty write returns 0 and leaves errno alone.
  static size_t Write(const void* items, size_t size, size_t count, FILE* stream) {
    if (emptyWrites > 0) {
      --emptyWrites;
      return 0;
    }
    const size_t fits = std::min(count, bytesLeft / size);
    const size_t written = std::fwrite(items, size, fits, stream);
    bytesLeft -= written * size;
    if (written < count) errno = error;
    return written;
  }
};

TEST_F(DmfTest, FailedSaveLeavesTheOldFile) {
  MakeShapedWork(30, 20, Wavy);
  g_saveLevel = 3;
  const std::string target = folder_.Write("work.dmf", "the old work");
  // The limits fall at the start, inside the head, right behind it, within the layers and one byte
  // before the full 168 + 600 * 9 = 5568. The limit 3000 occurs with two errors, which shows that
  // the error code and not the position decides between 0 and 0xFFFFFFF7.
  const struct { size_t bytesLeft; int error; uint32_t result; } cases[] = {
      {0, ENOSPC, 0u}, {100, ENOSPC, 0u}, {156, ENOSPC, 0u}, {3000, ENOSPC, 0u},
      {5000, ENOSPC, 0u}, {168 + 600 * 9 - 1, ENOSPC, 0u}, {3000, ENOMEM, 0xFFFFFFF7u},
      {160, ENOBUFS, 0xFFFFFFF7u}};
  g_checkedWriteHook = FailingWrites::Write;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytesLeft);
    FailingWrites::bytesLeft = c.bytesLeft;
    FailingWrites::error = c.error;
    EXPECT_EQ(WriteWorkDmf(target.c_str()), c.result);
    EXPECT_EQ(ReadBytes(target), "the old work");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) (void)entry, ++files;
    // The old file must be the only entry, so whatever the save wrote beside it has been removed.
    EXPECT_EQ(files, 1u);  // no temporary file left
  }
  // A disk that takes everything, after one write that wrote nothing.
  FailingWrites::bytesLeft = SIZE_MAX;
  FailingWrites::emptyWrites = 1;
  // A write that takes nothing and reports no error is tried again instead of failing the save.
  ASSERT_EQ(WriteWorkDmf(target.c_str()), 1u);
  g_checkedWriteHook = nullptr;
  ASSERT_EQ(WriteWorkDmf(Path("plain.dmf").c_str()), 1u);
  // Equal to a file saved without the hook, so the repeated write neither lost nor doubled any
  // bytes.
  EXPECT_EQ(ReadBytes(target), ReadBytes(Path("plain.dmf")));
  EXPECT_EQ(WriteWorkDmf(Path("no/such/folder/work.dmf").c_str()), 0u);
}

TEST_F(DmfTest, NewFileGetsTheUsualPermissions) {
  MakeShapedWork(3, 3, Wavy);
  // A file created with 0666 under this mask ends up as 0640. The mask belongs to the whole
  // process, so it is put back right after the save, before a failing ASSERT could leave the test.
  const mode_t old = umask(027);
  const uint32_t result = WriteWorkDmf(Path("new.dmf").c_str());
  umask(old);
  ASSERT_EQ(result, 1u);
  struct stat info {};
  ASSERT_EQ(stat(Path("new.dmf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DmfTest, ClampWorkToBaseZ) {
  // The heights depend on x alone, so each row is -7, -6, -5, -4 and looking at the first one is
  // enough. Nodes below -5 are raised to it, while those at or above it stay.
  MakeShapedWork(4, 4, [](int ix, int) { return ix - 7.0; });  // base Z -5
  ClampWorkToBaseZ();
  EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + 4),
            (std::vector<float>{-5.0f, -5.0f, -5.0f, -4.0f}));
}

}  // namespace
