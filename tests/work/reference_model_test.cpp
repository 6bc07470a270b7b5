/*
 * Checks how a reference height file becomes the work or a comparison model, and what is then done
 * with that model. The tests load tilted and plain grids, STL and plug-in models, merge a model
 * into the work, paint and measure differences, and spread pen marks. Code under test takes its
 * input from and leaves its results in globals such as g_workHeights, g_workAttributes and
 * g_basicModelHeights, so the order inside a test matters: build the work with MakeFlatWork first,
 * then the buffers sized by its cell count, then call. Failures are provoked through
 * g_workAllocationHook, which refuses the allocation named in g_allocationLog.failing, and through
 * damaged files; such tests also check what was left untouched or freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/exit_status.h"
#include "config/log.h"
#include "config/main_window_objects.h"
#include "config/plugins.h"
#include "platform/message_box.h"
#include "platform/threads.h"
#include "tests/work/model_fixture.h"
#include "work/difference_measure.h"
#include "work/dmf_fault_reason.h"
#include "work/offset_workers.h"

namespace {

// ---- Tilted load ------------------------------------------------------------

class WorkTilt : public ModelFixture {
 protected:
  // Sets the three globals the tilted load reads; axis 0 is X, 1 is Y. The angle is in degrees,
  // while std::sin and std::cos take radians.
  void Turn(int32_t axis, double degrees) {
    g_swingAxis = axis;
    g_swingSin = std::sin(degrees * M_PI / 180.0);
    g_swingCos = std::cos(degrees * M_PI / 180.0);
    // The cosine of the rounded value of pi / 2 is about 6e-17, not 0. The exact pair keeps that
    // residue out of the turned extents, where it could tip a node count such as 2 / 1 + 1 = 3
    // over to the next number.
    if (degrees == 90.0) g_swingSin = 1.0, g_swingCos = 0.0;
  }
};

TEST_F(WorkTilt, ZeroAngleGivesTheFileBackForGridAndUniformFiles) {
  const DmfSpec grid{4, 3, {2.0, 1.0}, 0.5, 0.0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, -1.0f};
  DmfSpec uniform = grid;
  uniform.uniform = true;
  uniform.heights = {6.5f};
  for (const DmfSpec& spec : {grid, uniform})
    for (int32_t axis : {0, 1}) {
      Turn(axis, 0.0);
      const std::string path = WriteDmf("tilt0.dmf", spec);
      ASSERT_EQ(LoadTiltedDmfWork(path.c_str(), nullptr), DmfLoadResult::Loaded) << axis;
      EXPECT_EQ(g_workNx, 4);
      EXPECT_EQ(g_workNy, 3);
      EXPECT_EQ(g_workState, 2u);
      EXPECT_DOUBLE_EQ(g_workOrigin[0], 2.0);
      EXPECT_DOUBLE_EQ(g_workOrigin[1], 1.0);
      EXPECT_DOUBLE_EQ(g_workOrigin[2], -1.0);
      for (uint64_t i = 0; i < g_workCellCount; ++i)
        EXPECT_FLOAT_EQ(g_workHeights[i], spec.uniform ? 6.5f : spec.heights[i]) << axis << " node " << i;
    }
}

// Turning about Y swaps the roles of X and Z: the block's height becomes the new width and its
// length the new height, while the two rows in Y stay.
TEST_F(WorkTilt, QuarterTurnAboutYStandsAFlatBlockOnItsSide) {
  // 5 mm long in X, 2 mm high: turned 90 degrees about Y it is 2 mm wide and 5 mm high.
  DmfSpec block{6, 2, {0.0, 0.0}, 1.0, 0.0, true, {2.0f}, 0.0f};
  Turn(1, 90.0);
  const std::string path = WriteDmf("tilt90.dmf", block);
  ASSERT_EQ(LoadTiltedDmfWork(path.c_str(), nullptr), DmfLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 3);
  EXPECT_NEAR(g_workGridMax[2] - g_workOrigin[2], 5.0, 1e-9);
  for (int32_t iy = 0; iy < 2; ++iy)
    for (int32_t ix = 0; ix < 3; ++ix) EXPECT_NEAR(g_workHeights[At(ix, iy)], g_workGridMax[2], 1e-5);

  // A bump on one side of a wide block: the far nodes no rising segment reaches keep the bottom Z.
  DmfSpec wedge{3, 2, {0.0, 0.0}, 1.0, 0.0, false, {0, 0, 4, 0, 0, 4}, 0.0f};
  Turn(1, 90.0);
  ASSERT_EQ(LoadTiltedDmfWork(WriteDmf("wedge.dmf", wedge).c_str(), nullptr), DmfLoadResult::Loaded);
  // The highest node stands 4 mm above the bottom, which becomes the width after the turn: 4 / 1 +
  // 1 = 5 columns. Column 4 is the last of them.
  EXPECT_EQ(g_workNx, 5);
  EXPECT_FLOAT_EQ(g_workHeights[At(4, 0)], static_cast<float>(g_workBottomZ)) << "beyond every profile";
}

// The flat 5 x 4 work at height 3 is there to be recognised afterwards. The files describe 3 x 2
// nodes, so a load that touched the work before it had checked the file would show in the counts
// or in node 0.
TEST_F(WorkTilt, RefusedLoadsLeaveTheWorkAsItWas) {
  MakeFlatWork(5, 4, 1.0, 3.0f);
  const DmfSpec good{3, 2, {0.0, 0.0}, 1.0, 0.0, false, {1, 2, 3, 4, 5, 6}, 0.0f};
  std::string cut = DmfBytes(good);
  // The head stays whole but the body is now shorter than its node counts call for, hence BodyCut.
  cut.resize(cut.size() - 8);
  std::string badHead = DmfBytes(good);
  const int32_t huge = 100000;
  // Only nx in the head changes, and the body still has the heights of 3 x 2 nodes. The load has
  // to compare the count with the file's size and not just trust the head.
  std::memcpy(&badHead[112], &huge, 4);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t axis;
    DmfFault fault;
  } cases[] = {{"Z axis", DmfBytes(good), 2, DmfFault::SwingAxis},
               {"truncated", cut, 0, DmfFault::BodyCut},
               {"nx beyond the file", badHead, 1, DmfFault::BodyCut}};
  for (const Case& c : cases) {
    const std::string path = testing::TempDir() + "refused.dmf";
    // The stream is a temporary that is destroyed at the end of this statement, so the bytes are
    // flushed and the file is closed before the load opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    g_swingAxis = c.axis;
    // Declared anew for each case, so a fault reported for the case before cannot satisfy the
    // check.
    DmfFault fault = DmfFault::None;
    EXPECT_EQ(LoadTiltedDmfWork(path.c_str(), &fault), DmfLoadResult::Refused) << c.name;
    EXPECT_EQ(fault, c.fault) << c.name;
    EXPECT_EQ(g_workNx, 5) << c.name;
    EXPECT_EQ(g_workNy, 4) << c.name;
    EXPECT_EQ(g_workPitch, 1.0) << c.name;
    EXPECT_EQ(g_workState, 2u) << c.name;
    EXPECT_EQ(g_workHeights[0], 3.0f) << c.name;
    // A refusal must also close the file it had opened.
    EXPECT_EQ(g_dmfFile, nullptr) << c.name;
  }
}

// A tilted load reads its file twice: one pass measures the turned extents, then the grid is
// allocated, then a second pass fills it. The test breaks the load at the row buffer, at the
// memory estimate and between the two passes.
TEST_F(WorkTilt, ARowBufferThatCannotBeHadOrAFileCutBetweenThePasses) {
  MakeFlatWork(5, 4, 1.0, 3.0f);
  const DmfSpec good{3, 2, {0.0, 0.0}, 1.0, 0.0, false, {1, 2, 3, 4, 5, 6}, 0.0f};
  const std::string path = WriteDmf("passes.dmf", good);
  g_allocationLog.failing = "tilt row";
  g_workAllocationHook = CountingAllocationHook;
  EXPECT_EQ(LoadTiltedDmfWork(path.c_str(), nullptr), DmfLoadResult::TooLarge);
  EXPECT_EQ(g_workNx, 5);
  EXPECT_EQ(g_workHeights[0], 3.0f);
  g_workAllocationHook = nullptr;

  // Uniform heads whose grid no memory holds, as wide rows or as many short
  // ones (which a turn may lay on a small grid): refused before any row is had.
  platform::SetAvailableMemoryKbForTests(1024.0);
  // The first head asks for 2,000,000,000 nodes, the second for 10,000,000; at 4 bytes a height
  // even the second needs about 40 MB against the 1 MB set above. Turned a quarter about X, the
  // second block is only 1 mm deep and would fit on 100 x 2 nodes, so the check must look at the
  // source size and not only at the result.
  for (const auto& [nx, ny] : {std::pair{1000000000, 2}, std::pair{100, 100000}}) {
    const DmfSpec uniform{nx, ny, {0.0, 0.0}, 1.0, 0.0, true, {1}, 0.0f};
    const std::string uniformPath = WriteDmf("passes_uniform.dmf", uniform);
    // A fresh log clears both the failing name set earlier and the counts, so a count of 0 below
    // means no row was even asked for.
    g_allocationLog = AllocationLog{};
    g_workAllocationHook = CountingAllocationHook;
    g_swingAxis = 0;
    g_swingSin = 1.0;
    g_swingCos = 0.0;
    EXPECT_EQ(LoadTiltedDmfWork(uniformPath.c_str(), nullptr), DmfLoadResult::TooLarge) << nx;
    EXPECT_EQ(g_allocationLog.Count("tilt row"), 0) << nx;
    EXPECT_EQ(g_workNx, 5) << nx;
    g_workAllocationHook = nullptr;
  }
  platform::SetAvailableMemoryKbForTests(-1.0);
  // Back to the unturned state, so that the grid measured below is that of the file itself.
  g_swingSin = 0.0;
  g_swingCos = 1.0;

  // Larger than a stream buffer, so that the second pass reads the file again.
  const DmfSpec large{200, 100, {0.0, 0.0}, 1.0, 0.0, false, std::vector<float>(20000, 2.0f), 0.0f};
  const std::string largePath = WriteDmf("passes_large.dmf", large);
  // The steps are called one at a time here, in the order open, measure, allocate, read, because
  // the file has to be cut after the first pass has accepted it.
  ASSERT_NE(OpenDmfForRead(largePath.c_str()), nullptr);
  ASSERT_EQ(MeasureTiltedDmf(nullptr), DmfLoadResult::Loaded);
  ASSERT_EQ(AllocateWorkGrid(0), 1);
  std::filesystem::resize_file(largePath, 1000);
  EXPECT_EQ(ReadTiltedDmfIntoWork(), 0);
  // With the passes called directly, closing the file is left to the test.
  CloseDmf();
}

// ---- Resampling and model loads -----------------------------------------------

class ReferenceModel : public ModelFixture {};

// Resampling splits each source cell into two triangles and interpolates linearly inside the one
// that holds the target node. A plane is therefore reproduced exactly, and a hole affects only the
// triangles that have it as a corner.
TEST_F(ReferenceModel, ResamplingIsPlanarAndKeepsNoDataOutsideAndAtHoles) {
  // A plane z = x + 2y on a 4 x 4 source at pitch 1, sampled half a pitch off.
  std::vector<float> plane(16);
  for (int iy = 0; iy < 4; ++iy)
    for (int ix = 0; ix < 4; ++ix) plane[iy * 4 + ix] = static_cast<float>(ix + 2 * iy);
  std::vector<float> out(25);
  ResampleGrid({4, 4, {0.0, 0.0}, 1.0, plane.data()}, {5, 5, {0.5, 0.5}, 1.0, out.data()});
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      const float v = out[j * 5 + i];
      // Target nodes lie at 0.5, 1.5, 2.5, 3.5 and 4.5, while the source ends at 3.0. Indices 3
      // and 4 are thus outside in either direction and get no data instead of the nearest edge
      // height.
      if (i == 3 || i == 4 || j == 3 || j == 4)
        EXPECT_EQ(v, NO_DATA_HEIGHT) << i << "," << j;
      else
        EXPECT_FLOAT_EQ(v, (0.5f + i) + 2 * (0.5f + j)) << i << "," << j;
    }
  // One cell, not planar: its diagonal node takes the lower triangle's value.
  std::vector<float> cell = {0.0f, 2.0f, 4.0f, 10.0f};
  float one = 0.0f;
  ResampleGrid({2, 2, {0.0, 0.0}, 1.0, cell.data()}, {1, 1, {0.5, 0.5}, 1.0, &one});
  // The expected value is 3. Bilinear interpolation would give (0 + 2 + 4 + 10) / 4 = 4, and a
  // cell split along the other diagonal (0 + 10) / 2 = 5, so this number pins down the way the
  // cell is divided.
  EXPECT_FLOAT_EQ(one, 0.0f + (0.5f * 2.0f + 0.5f * 4.0f));
  // A no-data corner leaves the triangles that use it without data.
  cell = {0.0f, 2.0f, 4.0f, NO_DATA_HEIGHT};
  std::vector<float> pair(4);
  ResampleGrid({2, 2, {0.0, 0.0}, 1.0, cell.data()}, {2, 2, {0.25, 0.25}, 0.5, pair.data()});
  // Node 0 lies at (0.25, 0.25), where the fractions add up to 0.5, below 1: the lower triangle,
  // giving 0.5 + 1.0 = 1.5. Node 3 lies at (0.75, 0.75) with the sum 1.5, in the triangle that
  // needs the missing corner.
  EXPECT_FLOAT_EQ(pair[0], 0.25f * 2.0f + 0.25f * 4.0f);
  EXPECT_EQ(pair[3], NO_DATA_HEIGHT) << "the upper triangle holds the hole";
}

TEST_F(ReferenceModel, DmfOnTheWorkGridIsReadDirectlyAndAnotherGridIsResampled) {
  MakeFlatWork(3, 2, 1.0, 0.0f);
  g_progressBar = 1;
  // Static, because a lambda without captures can use it and still convert to a plain function
  // pointer. It keeps its value when the test is repeated in one process, hence the separate
  // reset.
  static int progressSteps = 0;
  progressSteps = 0;
  const WorkHooks saved = g_workHooks;
  g_workHooks.addProgress = [](int32_t n) { progressSteps += n; };
  // The origin is off by 0.0005 at pitch 1, which still counts as the same grid. The heights must
  // then come through unchanged, not interpolated at shifted positions.
  DmfSpec same{3, 2, {0.0005, 0.0}, 1.0, 0.0, false, {1, 2, 3, 4, 5, 6}, 0.0f};
  ASSERT_EQ(LoadReferenceModel({}, WriteDmf("same.dmf", same).c_str(), &g_basicModelHeights), 1);
  for (uint64_t i = 0; i < 6; ++i) EXPECT_EQ(g_basicModelHeights[i], same.heights[i]);
  EXPECT_EQ(progressSteps, 0) << "read directly";
  EXPECT_EQ(g_referenceFileType, 1);

  // 5 x 3 nodes at pitch 0.5 cover the same 2 by 1 mm as the work, so only the pitch forces
  // resampling. Y is iy * 0.5, which makes ix * 0.5 + iy the plane x + 2y.
  DmfSpec fine{5, 3, {0.0, 0.0}, 0.5, 0.001, false, {}, 0.0f};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 5; ++ix) fine.heights.push_back(static_cast<float>(ix * 0.5 + iy));
  ASSERT_EQ(LoadReferenceModel({}, WriteDmf("fine.dmf", fine).c_str(), &g_basicModelHeights), 1);
  // Progress adds up to the 3 x 2 = 6 nodes of the work grid, not to the 15 of the file.
  EXPECT_EQ(progressSteps, 6);
  // At x = 2, y = 1 the plane gives 2 + 2 * 1 = 4. The tolerance is one step of the file's Z unit,
  // since its heights are stored as integers.
  EXPECT_NEAR(g_basicModelHeights[At(2, 1)], 4.0, 1e-3);  // z = x + 2y
  EXPECT_NEAR(g_basicModelHeights[At(0, 1)], 2.0, 1e-3);
  EXPECT_EQ(g_dmfIntegerHeights, 1) << "the model's head takes the Z unit";
  g_workHooks = saved;
}

TEST_F(ReferenceModel, StlBasicModelKeepsNoDataWhereNoTriangleCovers) {
  MakeFlatWork(11, 11, 1.0, 0.0f);
  const std::string path = testing::TempDir() + "half.stl";
  // The single facet covers x + y <= 4 at Z 5. Node (1, 1) is inside it and node (10, 10) far
  // outside, where a comparison model must say no data and not some floor height.
  std::ofstream(path) << "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 4 0 5\nvertex 0 4 5\n"
                         "endloop\nendfacet\nendsolid s\n";
  ASSERT_EQ(LoadReferenceModel({}, path.c_str(), &g_basicModelHeights), 1);
  EXPECT_FLOAT_EQ(g_basicModelHeights[At(1, 1)], 5.0f);
  EXPECT_EQ(g_basicModelHeights[At(10, 10)], NO_DATA_HEIGHT);
}

TEST_F(ReferenceModel, LoadPluginModelDirectOnTheWorkGridElseResampled) {
  const std::string dir = testing::TempDir() + "model_plugins";
  std::filesystem::create_directories(dir);
  // The module is copied under the name vkload, the suffix of the part file that the loads below
  // ask for.
  std::filesystem::copy_file(std::string(VORNAK_TEST_PLUGIN_DIR) + "/mock_load_work.so", dir + "/vkload.so",
                             std::filesystem::copy_options::overwrite_existing);
  LoadPluginModulesFrom(dir);
  MakeFlatWork(3, 2, 1.0, 0.0f);
  setenv("VKTEST_LOAD_HEIGHT", "7", 1);
  setenv("VKTEST_LOAD_DENT", "1", 1);
  // The numbers are the lower corner, the upper corner and the pitch: X 0 to 2 and Y 0 to 1 at
  // pitch 1 is exactly the 3 x 2 work grid.
  setenv("VKTEST_LOAD_SIZE", "0 0 0 2 1 5 1", 1);
  ASSERT_EQ(LoadReferenceModel({}, "part.vkload", &g_basicModelHeights), 1);
  EXPECT_EQ(g_referenceFileType, 6);
  EXPECT_EQ(g_basicModelHeights[0], 6.0f) << "direct: the plug-in's own node 0";
  EXPECT_EQ(g_basicModelHeights[5], 7.0f);

  setenv("VKTEST_LOAD_SIZE", "0.5 0 0 4 2 5 0.5", 1);  // 8 x 5 nodes from X 0.5
  ASSERT_EQ(LoadReferenceModel({}, "part.vkload", &g_basicModelHeights), 1);
  // Work column 0 is at X 0, left of the model's start at 0.5; column 1 at X 1 is inside it.
  EXPECT_EQ(g_basicModelHeights[At(0, 0)], NO_DATA_HEIGHT) << "left of the model";
  EXPECT_FLOAT_EQ(g_basicModelHeights[At(1, 0)], 7.0f);

  setenv("VKTEST_LOAD_SIZE", "0 0 0 2 1 5 -1", 1);
  EXPECT_EQ(LoadReferenceModel({}, "part.vkload", &g_basicModelHeights), 0) << "a negative pitch";
  // The buffer filled by the load before must be gone too, so that no old model is taken for the
  // refused one.
  EXPECT_EQ(g_basicModelHeights, nullptr);
  EXPECT_EQ(platform::headless::ModalRecords().size(), 1u);
  // Environment variables belong to the whole process and would otherwise reach later tests.
  for (const char* name : {"VKTEST_LOAD_HEIGHT", "VKTEST_LOAD_DENT", "VKTEST_LOAD_SIZE"}) unsetenv(name);
  UnloadPluginModules();
}

TEST_F(ReferenceModel, EveryFailureShowsItsCaptionAndLeavesNoModel) {
  MakeFlatWork(3, 2, 1.0, 0.0f);
  // A pitch of 0.7 does not match the work's 1.0, so the load needs a source grid as well as the
  // model buffer. That is what lets one file reach both allocation failures.
  const std::string other = WriteDmf("other.dmf", {4, 4, {0.0, 0.0}, 0.7, 0.0, true, {1.0f}, 0.0f});
  struct Case {
    int32_t merge;
    const char* failing;
    const char* caption;
  } cases[] = {{0, "g_basicModelHeights", "Basic Model"},
               {1, "g_mergeModelHeights", "Merge Model"},
               {0, "model source grid", "Calculation for Basic Model"},
               {1, "model source grid", "Calculation for Merge Model"}};
  for (const Case& c : cases) {
    platform::headless::ClearRecords();
    g_openForMerge = c.merge;
    g_allocationLog.failing = c.failing;
    g_workAllocationHook = CountingAllocationHook;
    float** target = c.merge ? &g_mergeModelHeights : &g_basicModelHeights;
    EXPECT_EQ(LoadReferenceModel({}, other.c_str(), target), 0) << c.failing;
    // In the two source grid cases the model's own buffer is not the one refused, yet the target
    // must still end up null.
    EXPECT_EQ(*target, nullptr) << c.failing;
    const auto records = platform::headless::ModalRecords();
    ASSERT_EQ(records.size(), 1u) << c.failing;
    EXPECT_EQ(records[0].text, "Memory over!");
    EXPECT_EQ(records[0].caption, c.caption);
    EXPECT_EQ(records[0].flags, platform::BoxOk | platform::BoxTopMost);
  }
  g_workAllocationHook = nullptr;
  g_openForMerge = 0;
  // Refused on structure: the box names the file and the reason; -inf is no data.
  DmfSpec spec{3, 2, {0.0, 0.0}, 1.0, 0.0, false, {1, 2, NAN, 4, 5, 6}, 0.0f};
  const std::string nan = WriteDmf("nan_model.dmf", spec);
  platform::headless::ClearRecords();
  EXPECT_EQ(LoadReferenceModel({}, nan.c_str(), &g_basicModelHeights), 0);
  EXPECT_EQ(g_basicModelHeights, nullptr);
  ASSERT_EQ(platform::headless::ModalRecords().size(), 1u);
  EXPECT_EQ(platform::headless::ModalRecords()[0].text,
            nan + "\n" + DmfFaultReason(DmfFault::Height));
  spec.heights[2] = -INFINITY;
  ASSERT_EQ(LoadReferenceModel({}, WriteDmf("hole_model.dmf", spec).c_str(), &g_basicModelHeights), 1);
  // Compared with <= because a hole may be kept as -inf or stored as NO_DATA_HEIGHT; either counts
  // as no data.
  EXPECT_LE(g_basicModelHeights[2], NO_DATA_HEIGHT);
  // The load before succeeded, so this also checks that a failed load drops the earlier model.
  EXPECT_EQ(LoadReferenceModel({}, "model.xyz", &g_basicModelHeights), 0) << "a suffix nobody claims";
  EXPECT_EQ(g_basicModelHeights, nullptr);
}

TEST_F(ReferenceModel, UnattendedFailuresAreLoggedWithStatus2) {
  MakeFlatWork(3, 2, 1.0, 0.0f);
  ResetExitStatus();
  // With the display off, a message has to go to the log instead of a box, since nobody is there
  // to close one.
  g_noDisplay = 1;
  const std::string folder = testing::TempDir() + "model_log";
  std::filesystem::create_directories(folder);
  // Removes a log left by an earlier run, whose matching line could make the search below succeed
  // by itself.
  std::filesystem::remove(folder + "/vornak.log");
  std::snprintf(g_logFolder, sizeof g_logFolder, "%s", folder.c_str());
  EXPECT_EQ(LoadReferenceModel({}, "missing.dmf", &g_basicModelHeights), 0);
  EXPECT_TRUE(platform::headless::ModalRecords().empty());
  EXPECT_EQ(ExitStatus(), EXIT_STATUS_FAILED);
  std::ifstream log(folder + "/vornak.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("missing.dmf - File is not found."), std::string::npos) << text;
  g_noDisplay = 0;
  g_logFolder[0] = '\0';
  ResetExitStatus();
}

// ---- Merge -----------------------------------------------------------------

class WorkMerge : public ModelFixture {
 protected:
  // The grid is built first because the attributes and the merge buffer of 4 x 4 = 16 nodes go
  // with it. State 1 and attribute 0x22 are starting values that a merge visibly changes. The
  // merge buffer is uninitialised, so a test must fill it before merging.
  void SetUp() override {
    ModelFixture::SetUp();
    MakeFlatWork(4, 4, 1.0, 5.0f);
    std::fill_n(g_workAttributes, g_workCellCount, uint8_t{0x22});
    g_workState = 1;
    g_mergeModelHeights = new float[16];
  }
  void TearDown() override {
    delete[] g_mergeModelHeights;
    g_mergeModelHeights = nullptr;
    ModelFixture::TearDown();
  }
};

// Sign 1 keeps the higher of work and model at each node, sign -1 the lower. A node whose height
// changes loses its attributes and line number; the other nodes keep theirs.
TEST_F(WorkMerge, HigherAndLowerSurfaces) {
  std::fill_n(g_mergeModelHeights, 16, 4.0f);
  MergeModelIntoWork(1);
  EXPECT_EQ(g_workState, 1u) << "a model below everywhere changes nothing";
  EXPECT_EQ(g_workHeights[0], 5.0f);

  g_mergeModelHeights[At(1, 1)] = 7.0f;
  g_mergeModelHeights[At(2, 2)] = NO_DATA_HEIGHT;
  MergeModelIntoWork(1);
  EXPECT_EQ(g_workState, 2u);
  for (uint64_t i = 0; i < 16; ++i) {
    EXPECT_EQ(g_workHeights[i], i == At(1, 1) ? 7.0f : 5.0f) << i;
    EXPECT_EQ(g_workAttributes[i], i == At(1, 1) ? 0 : 0x22) << i;
  }
  EXPECT_EQ(g_workGridMax[2], 7.0);
  EXPECT_EQ(g_workLineNumbers[At(1, 1)], 0);

  g_mergeModelHeights[At(0, 0)] = -3.0f;  // below the base Z 0
  g_mergeModelHeights[At(3, 3)] = 1.0f;
  // The buffer still holds 4.0 on the nodes not set one by one, so the untouched work drops from 5
  // to 4 there.
  MergeModelIntoWork(-1);
  EXPECT_EQ(g_workHeights[At(0, 0)], 5.0f) << "never below the base Z";
  EXPECT_EQ(g_workHeights[At(0, 1)], 4.0f) << "the lower surface";
  EXPECT_EQ(g_workHeights[At(3, 3)], 1.0f);
  EXPECT_EQ(g_workHeights[At(2, 2)], 5.0f) << "no data never changes";
  // Node (1, 1) is 7.0 in both work and model, so it stays and still sets the top.
  EXPECT_EQ(g_workGridMax[2], 7.0) << "the top recomputed";
  std::fill_n(g_mergeModelHeights, 16, 0.5f);
  MergeModelIntoWork(-1);
  // Each node has a model height of 0.5 now, including the two skipped before, so nothing higher
  // is left.
  EXPECT_EQ(g_workGridMax[2], 0.5);
}

// ---- Difference painting, lines and measurement -----------------------------

class Difference : public ModelFixture {
 protected:
  // Work and model both start at 1.0, so only the nodes a test changes can differ. The model
  // buffer comes after MakeFlatWork, because it is filled over the work's cell count.
  void SetUp() override {
    ModelFixture::SetUp();
    MakeFlatWork(4, 3, 1.0, 1.0f);
    ASSERT_EQ(AllocateBasicModelBuffer(), 1);
    std::fill_n(g_basicModelHeights, g_workCellCount, 1.0f);
    flags.assign(g_workCellCount, 0);
    g_differenceFlags = flags.data();
  }
  // Owns the memory that g_differenceFlags points into; resizing it while the global is in use
  // would leave that pointer stale.
  std::vector<uint32_t> flags;
};

TEST_F(Difference, HeightModeMarksBeyondTheMarginAndClearsOldMarks) {
  g_workHeights[At(0, 0)] = 1.02f;                 // marked
  g_workHeights[At(1, 0)] = 1.005f;                // within the margin: loses its old pen-1 mark
  g_workAttributes[At(1, 0)] = PEN_CODE_TABLE[1] | 0x31;
  g_workAttributes[At(2, 0)] = PEN_CODE_TABLE[2];  // another pen stays
  g_basicModelHeights[At(3, 0)] = NO_DATA_HEIGHT;  // untouched
  g_workAttributes[At(3, 0)] = PEN_CODE_TABLE[1];
  PaintDifference(nullptr);
  EXPECT_EQ(g_workAttributes[At(0, 0)], PEN_CODE_TABLE[1]);
  EXPECT_EQ(flags[At(0, 0)], 1u);
  // Removing a mark clears only the pen bits 0x4E, the complement of 0xB1. 0x31 shares no bit with
  // them and survives.
  EXPECT_EQ(g_workAttributes[At(1, 0)], 0x31);
  EXPECT_EQ(flags[At(1, 0)], 0u);
  EXPECT_EQ(g_workAttributes[At(2, 0)], PEN_CODE_TABLE[2]);
  EXPECT_EQ(g_workAttributes[At(3, 0)], PEN_CODE_TABLE[1]);
  EXPECT_EQ(g_paintMarkState, 2);

  // Pen 8: compare value 32, removed by 0xB1; the penki bit the same way.
  g_differencePenNo = 8;
  g_workAttributes[At(1, 1)] = PEN_CODE_TABLE[8] | 0x80;
  PaintDifference(nullptr);
  EXPECT_EQ(g_markPenCompare, 32);
  EXPECT_EQ(g_workAttributes[At(0, 0)], PEN_CODE_TABLE[8]);
  EXPECT_EQ(g_workAttributes[At(1, 1)], 0x80);
  // Without a pen the mark is the single bit 0x01. With side -1 only nodes below the model are
  // marked: (2, 2) is 0.02 below, while (1, 1) lies on the model and its 0x05 loses 0x01 to become
  // 0x04.
  g_differenceWithPen = 0;
  g_workAttributes[At(1, 1)] = 0x05;
  g_differenceSide = -1;
  g_workHeights[At(2, 2)] = 0.98f;
  PaintDifference(nullptr);
  EXPECT_EQ(g_workAttributes[At(2, 2)], 0x01);
  EXPECT_EQ(g_workAttributes[At(1, 1)], 0x04);
  EXPECT_EQ(flags[At(0, 0)], 0u) << "the flags start afresh";
}

// Painting in normal mode takes two steps: PaintDifference makes two copies and starts workers
// that build an offset model, and FinishNormalDifferencePainting marks from the result and frees
// the copies. If a copy cannot be had, the second step must find nothing to do.
TEST_F(Difference, NormalModeMarksFromTheOffsetModelAndWithoutCopiesNothing) {
  g_differenceNormalMode = 1;
  g_allocationLog.failing = "g_differenceOffsetModel";
  g_workAllocationHook = CountingAllocationHook;
  PaintDifference(nullptr);
  g_workAllocationHook = nullptr;
  ASSERT_EQ(platform::headless::ModalRecords().size(), 1u);
  EXPECT_EQ(platform::headless::ModalRecords()[0].caption, "Calculation for Basic Model");
  EXPECT_EQ(g_differenceModelCopy, nullptr);
  FinishNormalDifferencePainting();
  for (uint64_t i = 0; i < g_workCellCount; ++i) EXPECT_EQ(g_workAttributes[i], 0);
  PaintDifference(nullptr);  // the offset workers start on the two copies
  ASSERT_NE(g_differenceModelCopy, nullptr);
  while (PollOffsetWorkers() > 0) platform::SleepThreadMs(1);
  // Reached only once the poll reports no workers left; freeing the footprint or the copies
  // earlier would take memory away from running threads.
  FreeOffsetFootprint();
  FinishNormalDifferencePainting();
  EXPECT_EQ(g_differenceModelCopy, nullptr) << "the second step frees the copies";
  std::fill_n(g_workAttributes, g_workCellCount, 0);

  // The second step is now tested alone on a prepared result. The buffers come from
  // AllocateWorkScratch because FinishNormalDifferencePainting is what frees them.
  g_differenceModelCopy = static_cast<float*>(AllocateWorkScratch(g_workCellCount, 4, "copy"));
  g_differenceOffsetModel = static_cast<float*>(AllocateWorkScratch(g_workCellCount, 4, "offset"));
  std::fill_n(g_differenceOffsetModel, g_workCellCount, 1.5f);
  // The work at 1.0 is above 0.5 here and gets the mark; elsewhere it is below the offset surface
  // at 1.5 and stays clean.
  g_differenceOffsetModel[At(1, 1)] = 0.5f;
  g_differenceOffsetModel[At(2, 1)] = NO_DATA_HEIGHT;
  SetMarkPen(3);
  FinishNormalDifferencePainting();
  EXPECT_EQ(g_workAttributes[At(1, 1)], PEN_CODE_TABLE[3]);
  EXPECT_EQ(g_workAttributes[At(0, 0)], 0);
  EXPECT_EQ(g_differenceOffsetModel, nullptr);
}

TEST_F(Difference, LinesVisitDisplayedNodesWithDataAndTakeThePenBySign) {
  // Replaces the 4 x 3 work of SetUp, so the model buffer has to be allocated and filled again for
  // 15 nodes.
  MakeFlatWork(5, 3, 1.0, 1.0f);
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  std::fill_n(g_basicModelHeights, g_workCellCount, 1.0f);
  platform::Surface* surface = platform::CreateSurface(200, 200);
  platform::DeviceContext* dc = platform::CreateDeviceContext(surface);
  platform::Pen* plus = platform::CreatePen(platform::PenStyle::Solid, 1, platform::Rgb(255, 0, 0));
  platform::Pen* minus = platform::CreatePen(platform::PenStyle::Solid, 1, platform::Rgb(0, 0, 255));
  platform::Pen* const savedPens[2] = {g_plusPen, g_minusPen};
  g_plusPen = plus;
  g_minusPen = minus;
  g_viewClipRgn = platform::CreateRectRegion(0, 0, 150, 150);
  g_view.scale = 10.0;
  // Displayed with step 2: columns 0, 2, 4 and rows 0, 2; visible columns 0..3, rows 0..2.
  g_displayStep = 2;
  g_visibleCells = 0;
  g_visibleCellsLastColumn = 3;
  g_visibleCellsFirstRow = 0;
  g_visibleCellsLastRow = 2;
  g_workHeights[At(0, 0)] = 2.0f;                  // above: plus
  g_workHeights[At(2, 0)] = 0.0f;                  // below: minus
  g_workHeights[At(2, 2)] = 3.0f;                  // above: plus
  g_workHeights[At(1, 0)] = 5.0f;                  // not a displayed column
  g_workHeights[At(4, 0)] = 5.0f;                  // displayed, outside the visible range
  g_workHeights[At(0, 2)] = 5.0f;                  // the model has no data here
  g_basicModelHeights[At(0, 2)] = NO_DATA_HEIGHT;
  struct Expect {
    int32_t sign;
    std::vector<platform::Color> pens;
  };
  const platform::Color red = platform::Rgb(255, 0, 0), blue = platform::Rgb(0, 0, 255);
  // Sign 0 draws both sides, 1 only nodes above the model, -1 only those below. Red, blue, red
  // follows the nodes (0, 0), (2, 0), (2, 2), row by row.
  for (const Expect& e : {Expect{0, {red, blue, red}}, Expect{1, {red, red}}, Expect{-1, {blue}}}) {
    platform::StartRecording(dc, false);
    EXPECT_EQ(DrawDifferenceLines(dc, e.sign), 0);
    const auto calls = platform::StopRecording(dc);
    // Must stop the test on a mismatch, because the loop below indexes the expected pens by call
    // number.
    ASSERT_EQ(calls.size(), e.pens.size()) << e.sign;
    for (size_t k = 0; k < calls.size(); ++k) {
      EXPECT_EQ(calls[k].op, platform::CanvasOp::Polyline);
      EXPECT_EQ(calls[k].points.size(), 2u);
      EXPECT_EQ(calls[k].penColor, e.pens[k]) << e.sign << " line " << k;
      EXPECT_TRUE(calls[k].clipped);
    }
  }
  platform::DeleteRegion(g_viewClipRgn);
  g_viewClipRgn = nullptr;
  // The globals get their own pens back before the test's pens are deleted, so they do not point
  // to deleted ones.
  g_plusPen = savedPens[0];
  g_minusPen = savedPens[1];
  platform::DeleteDeviceContext(dc);
  platform::DeletePen(plus);
  platform::DeletePen(minus);
  platform::DeleteSurface(surface);
}

TEST_F(Difference, MeasurementInMemory) {
  // Starting from 9 shows that the zeros are really written, even when there is no cell to
  // measure.
  float vertical = 9, nearest = 9;
  double a[3], b[3];
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 1) << "no cell";
  EXPECT_EQ(vertical, 0.0f);
  g_mouseCellX = 1;
  g_mouseCellY = 1;
  // About 5e-7 above the model, several float steps away from 1.0, and still reported as exactly
  // 0.
  g_workHeights[At(1, 1)] = 1.0000005f;
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 0);
  EXPECT_EQ(vertical, 0.0f);
  EXPECT_EQ(nearest, 0.0f);
  g_workHeights[At(1, 1)] = 2.0f;  // exactly one pitch: no scan
  g_basicModelHeights[At(2, 1)] = 2.0f;
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 0);
  EXPECT_EQ(vertical, 1.0f);
  EXPECT_EQ(nearest, 1.0f);
  // The nearest point stays in the cell's own column, although column 2 now holds a model node at
  // the same height one pitch away.
  EXPECT_EQ(b[0], 1.0);
  g_workHeights[At(1, 1)] = 4.0f;  // 3 above: the neighbour at the same height is nearer
  g_basicModelHeights[At(2, 1)] = 4.0f;
  g_basicModelHeights[At(0, 1)] = NO_DATA_HEIGHT;
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 0);
  EXPECT_EQ(vertical, 3.0f);
  EXPECT_FLOAT_EQ(nearest, 1.0f);
  // The point found is the neighbour itself: column 2 at pitch 1 is X 2, at height 4. Its distance
  // of 1 beats the vertical 3.
  EXPECT_EQ(b[0], 2.0);
  EXPECT_EQ(b[2], 4.0);
  // Node (0, 1) has no data. Were the drop to its placeholder height taken as surface, it would
  // pass -2 within a pitch of the cell and give a shorter distance than 3.
  g_workHeights[At(1, 1)] = -2.0f;  // below: nearest negative
  g_basicModelHeights[At(2, 1)] = 1.0f;
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 0);
  EXPECT_EQ(vertical, -3.0f);
  EXPECT_EQ(nearest, -3.0f) << "the no-data neighbour is no crossing of the model";
  g_workState = 1;  // a block in memory only: no scan
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 0);
  EXPECT_EQ(vertical, -3.0f);
  EXPECT_EQ(nearest, -3.0f);
  g_workState = 2;
  g_basicModelHeights[At(1, 1)] = NO_DATA_HEIGHT;
  EXPECT_EQ(MeasureDifferenceAtCellInMemory(&vertical, &nearest, a, b), 2);
}

TEST_F(Difference, OnDiskEqualsInMemoryForRealAndIntegerFiles) {
  // ix * ix + 3 * iy puts node (0, 0) 1 below the model's 1.0, node (1, 0) on it and node (3, 2)
  // 14 above, so the comparison covers both signs, equality and differences larger than the pitch.
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 4; ++ix) g_workHeights[At(ix, iy)] = static_cast<float>(ix * ix + iy * 3);
  DmfSpec model{4, 3, {0.0, 0.0}, 1.0, 0.0, false, std::vector<float>(12, 1.0f), 0.0f};
  model.heights[At(2, 1)] = 3.5f;
  model.heights[At(0, 2)] = NO_DATA_HEIGHT;
  for (double unit : {0.0, 0.001}) {
    model.zUnit = unit;
    const std::string path = WriteDmf("measure.dmf", model);
    std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", path.c_str());
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 4; ++ix) {
        g_mouseCellX = ix;
        g_mouseCellY = iy;
        ASSERT_EQ(AllocateBasicModelBuffer(), 1);
        // For integer files the heights in memory go through the same rounding and float
        // multiplication by 0.001f, because the results are compared for exact equality further
        // down.
        for (uint64_t i = 0; i < g_workCellCount; ++i)
          g_basicModelHeights[i] = unit == 0.0 ? model.heights[i]
                                               : static_cast<float>(DmfHeightToInteger(model.heights[i], 0.001f)) * 0.001f;
        float v1, n1, v2, n2;
        double a1[3], b1[3], a2[3], b2[3];
        const int32_t memory = MeasureDifferenceAtCellInMemory(&v1, &n1, a1, b1);
        // The model must leave memory before the next call, so that the measurement has to read
        // the file named in g_basicModelPath.
        FreeBasicModelBuffer();
        ASSERT_EQ(MeasureDifferenceAtCell(&v2, &n2, a2, b2), memory) << ix << "," << iy << " unit " << unit;
        // Only the return code has to agree when there is no measurement, as at the hole in (0,
        // 2).
        if (memory != 0) continue;
        EXPECT_EQ(v1, v2);
        EXPECT_EQ(n1, n2);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(b1[k], b2[k]);
      }
  }
  g_mouseCellX = 0;
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", "missing.dmf");
  float v, n;
  double a[3], b[3];
  EXPECT_EQ(MeasureDifferenceAtCell(&v, &n, a, b), 1);
  // From here each file differs from the 4 x 3 work in one property: origin gives 2, node counts
  // 3, pitch 4. A file that cannot be opened gave 1 above.
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s",
                WriteDmf("shifted.dmf", {4, 3, {1.0, 0.0}, 1.0, 0.0, true, {1.0f}, 0.0f}).c_str());
  EXPECT_EQ(MeasureDifferenceAtCell(&v, &n, a, b), 2);
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s",
                WriteDmf("small.dmf", {3, 3, {0.0, 0.0}, 1.0, 0.0, true, {1.0f}, 0.0f}).c_str());
  EXPECT_EQ(MeasureDifferenceAtCell(&v, &n, a, b), 3);
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s",
                WriteDmf("pitch.dmf", {4, 3, {0.0, 0.0}, 0.5, 0.0, true, {1.0f}, 0.0f}).c_str());
  EXPECT_EQ(MeasureDifferenceAtCell(&v, &n, a, b), 4);
  EXPECT_EQ(g_dmfFile, nullptr);
}

// ---- Emphasis -----------------------------------------------------------------

class Emphasis : public ModelFixture {};

// A mark spreads to nodes within the radius unless their height differs too much. It replaces the
// pen bits of the node it reaches and leaves the other bits alone.
TEST_F(Emphasis, RadiusWindowHeightAndPenBits) {
  MakeFlatWork(7, 7, 0.5, 0.0f);
  g_workAttributes[At(3, 3)] = PEN_CODE_TABLE[9];
  g_workHeights[At(3, 4)] = 1.2f;  // one row away, 1.2 mm higher
  g_workAttributes[At(5, 3)] = 0x01 | 0x30 | 0x80;
  // The radius of 1.0 is two nodes at pitch 0.5. Node (5, 3) is exactly 1.0 away and included; (4,
  // 5) is sqrt(0.25 + 1) = 1.12 away and left out.
  EmphasizePenMarks(9, 1.0);
  EXPECT_EQ(g_workAttributes[At(5, 3)], 0x42 | 0x01 | 0x30 | 0x80) << "two columns away, bits kept";
  EXPECT_EQ(g_workAttributes[At(4, 5)], 0) << "one column and two rows away";
  EXPECT_EQ(g_workAttributes[At(3, 4)], 0) << "too high";
  EXPECT_EQ(g_workState, 2u);

  MakeFlatWork(7, 7, 0.5, 0.0f);
  g_workAttributes[At(3, 3)] = 0x01;
  // A radius of 0.3 is less than the pitch of 0.5, so no neighbour is in reach and the mark stays
  // alone.
  EmphasizePenMarks(99, 0.3);
  for (uint64_t i = 0; i < g_workCellCount; ++i) EXPECT_EQ(g_workAttributes[i], i == At(3, 3) ? 1 : 0) << i;

  g_workAttributes[At(3, 3)] = PEN_CODE_TABLE[10];
  g_workAttributes[At(4, 3)] = PEN_CODE_TABLE[2];
  EmphasizePenMarks(2, 0.5);
  // The pen 10 code is replaced and not combined with that of pen 2, which would give a third pen.
  EXPECT_EQ(g_workAttributes[At(3, 3)], 0x04);

  MakeFlatWork(7, 1 + 1, 0.5, 0.0f);
  g_workAttributes[At(0, 0)] = g_workAttributes[At(1, 0)] = PEN_CODE_TABLE[1];
  // The radius is one pitch, so the mark in column 1 reaches column 2. Column 3 would follow only
  // if the pass read its own fresh marks, which is why seeds are taken from a copy of the
  // attributes.
  EmphasizePenMarks(1, 0.5);
  EXPECT_EQ(g_workAttributes[At(2, 0)], PEN_CODE_TABLE[1]);
  EXPECT_EQ(g_workAttributes[At(3, 0)], 0) << "marks made in the pass do not seed";

  std::vector<uint32_t> flags(g_workCellCount, 0);
  // The seed here is a difference flag and not a pen: node (6, 1) has no pen mark, yet its
  // neighbour (5, 1) gets pen 5.
  flags[At(6, 1)] = 1;
  g_differenceFlags = flags.data();
  EmphasizeDifferenceMarks(5, 0.5);
  EXPECT_EQ(g_workAttributes[At(5, 1)], PEN_CODE_TABLE[5]);
  EmphasizePenMarks(16, 1.0);  // no such pen: nothing
  EXPECT_EQ(g_workAttributes[At(4, 1)], 0);
  g_allocationLog.failing = "emphasis attributes";
  g_workAllocationHook = CountingAllocationHook;
  // A radius of 1.0 would reach (4, 1), two columns from the flag, so its zero shows that the pass
  // gave up without the copy.
  EmphasizeDifferenceMarks(5, 1.0);  // no copy: nothing
  g_workAllocationHook = nullptr;
  EXPECT_EQ(g_workAttributes[At(4, 1)], 0);
}

}  // namespace
