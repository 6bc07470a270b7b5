// Whole runs with the kernel's worker pool on ("threadnc", off in the bundled
// settings): a stepped run held block by block and continued, FAST runs
// (whose ball lines along X go to the pool), and an unattended run through
// the batch thread. Each must leave the same work as on one thread;
// under the thread sanitizer they show what the threads share.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "config/thread_buffers.h"
#include "cutting/cut_worker_pool.h"
#include "platform/threads.h"
#include "run_fixture.h"

namespace {

// A pocket of three passes and a ramp over the 40 x 40 block, in X and Y.
const char* const kPocket =
    "%\nG90 G00 Z40.\nX5. Y5.\nG01 Z15. F500.\nX35.\nY15.\nX5.\nY25.\nX35.\nG01 X20. Y35. Z12.\n"
    "G02 X10. Y25. R10.\nG00 Z40.\nM30\n%\n";

// Two finishing passes along X with the ball T1, in short sloped segments.
const char* const kBallPasses =
    "%\nG90 G00 Z40.\nT1 M06\nX5. Y5.\nG01 Z17. F500.\nX8. Z16.5\nX11. Z16.\nX14. Z15.8\nX17. Z16.2\n"
    "X20. Z16.8\nY6.\nX17. Z16.\nX14. Z15.5\nX11. Z15.9\nG00 Z40.\nM30\n%\n";

// Every stamp, however small, is handed to the pool's threads.
class PoolRun : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    g_cutPoolMinWeight = 1;
  }
  void TearDown() override {
    UsePool(0);
    g_cutPoolMinWeight = kCutPoolMinWeight;
    RunTest::TearDown();
  }

  // "threadnc" = bands (0 none), the buffers sized for it as at start-up.
  static void UsePool(int32_t bands) {
    FreeThreadBuffers();
    g_threadNc = bands;
    g_multiThread = 1;
    AllocateThreadBuffers();
  }

  // The heights after the run of the command from a fresh block.
  std::vector<float> HeightsAfter(uint32_t command, int32_t bands, int32_t stopOption = 0,
                                  const char* program = kPocket) {
    UsePool(bands);
    EXPECT_EQ(DefineBlockWork(), 1);
    WriteProgram(program);
    g_stopOption = stopOption;
    g_cutChunkCount = 0;
    RunCommandToEnd(command);
    // Held block by block: each continuation runs the next block.
    for (int block = 0; block < 40 && g_runMode != 0; ++block) RunCommandToEnd(command);
    EXPECT_EQ(g_runMode, 0);
    EXPECT_EQ(g_cutBandCount, 0) << "the pool outlived its run";
    // The chunks of the last stamp or FAST line the pool's threads shared
    // (the pocket's FAST moves are cut on the calling thread).
    const bool pooled = bands > 1 && (command != CMD_FAST_MACHINE_AND_SHOW || program == kBallPasses);
    EXPECT_EQ(g_cutChunkCount, pooled ? bands * kCutChunksPerBand : 0);
    g_stopOption = 0;
    return {g_workHeights, g_workHeights + static_cast<size_t>(g_workNx) * g_workNy};
  }
};

TEST_F(PoolRun, ASteppedRunHeldAtEachBlockCutsAsOnOneThread) {
  const std::vector<float> single = HeightsAfter(CMD_MACHINE_AND_SHOW, 0);
  ASSERT_LT(*std::min_element(single.begin(), single.end()), 15.5f) << "the program cut nothing";
  EXPECT_TRUE(HeightsAfter(CMD_MACHINE_AND_SHOW, 4) == single);
  EXPECT_TRUE(HeightsAfter(CMD_MACHINE_AND_SHOW, 3, 3) == single);
}

// A run held after its first blocks and abandoned ends its pool's threads.
TEST_F(PoolRun, AnAbandonedRunStopsThePool) {
  UsePool(4);
  WriteProgram(kPocket);
  g_stopOption = 3;
  RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  for (int block = 0; block < 4; ++block) RunCommandToEnd(CMD_MACHINE_AND_SHOW);
  ASSERT_NE(g_runMode, 0);
  ASSERT_EQ(g_cutBandCount, 4);
  uint32_t timer = TIMER_RUN;
  PauseRun(g_mainWindow, &timer);
  AbortRun(g_mainWindow, timer, TIMER_VIEW_SPIN);
  platform::headless::RunUntilIdle();
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_cutBandCount, 0);
  for (int32_t i = 0; i < g_threadBufferCount; ++i) EXPECT_FALSE(g_threadHandles[i].thread.joinable()) << i;
}

TEST_F(PoolRun, AFastRunWithThePoolSetCutsAsWithout) {
  const std::vector<float> single = HeightsAfter(CMD_FAST_MACHINE_AND_SHOW, 0);
  ASSERT_LT(*std::min_element(single.begin(), single.end()), 15.5f) << "the program cut nothing";
  EXPECT_TRUE(HeightsAfter(CMD_FAST_MACHINE_AND_SHOW, 4) == single);
  const std::vector<float> ball = HeightsAfter(CMD_FAST_MACHINE_AND_SHOW, 0, 0, kBallPasses);
  ASSERT_LT(*std::min_element(ball.begin(), ball.end()), 16.0f) << "the passes cut nothing";
  EXPECT_TRUE(HeightsAfter(CMD_FAST_MACHINE_AND_SHOW, 4, 0, kBallPasses) == ball);
  EXPECT_TRUE(HeightsAfter(CMD_FAST_MACHINE_AND_SHOW, 8, 0, kBallPasses) == ball);
}

// The program started with -X6 on the bundled settings with "threadnc"
// changed: the batch thread sends the commands, the test's thread serves
// them until the thread has ended.
class PoolUnattended : public StartedProgramTest {
 protected:
  void TearDown() override {
    StartedProgramTest::TearDown();
    g_cutPoolMinWeight = kCutPoolMinWeight;
    g_threadNc = 0;
  }

  std::string MachineWithBands(int32_t bands) {
    std::ifstream in(Path("vornak.ini"));
    std::string settings, line;
    while (std::getline(in, line))
      settings += (line.rfind("threadnc=", 0) == 0 ? "threadnc=" + std::to_string(bands) : line) + "\n";
    in.close();
    std::ofstream(Path("pool.ini")) << settings;
    std::ofstream(Path("p.nc")) << kPocket;
    const std::string out = "out" + std::to_string(bands) + ".dmf";
    g_cutPoolMinWeight = 1;
    // The block's top at the bundled G54 zero (machine Z -250).
    EXPECT_NO_FATAL_FAILURE(
        StartUnserved({"-I", Path("pool.ini"), "-X6", "-D(40,40,-230,0,0,-250)", "-P(0.5,0.5)", "p.nc", "-O", out}));
    EXPECT_EQ(g_threadNc, bands);
    for (int spin = 0; spin < 600000 && platform::WorkerExitCode(g_batchThread) == platform::kThreadStillActive;
         ++spin) {
      platform::headless::RunUntilIdle();
      platform::SleepThreadMs(1);
    }
    platform::headless::RunUntilIdle();
    EXPECT_NE(platform::WorkerExitCode(g_batchThread), platform::kThreadStillActive);
    EXPECT_FALSE(platform::IsWindow(g_mainWindow));
    std::ifstream written(Path(out), std::ios::binary);
    return {std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PoolUnattended, ARunOfTheBatchThreadOnThePoolWritesTheWorkOfOneThread) {
  const std::string single = MachineWithBands(0);
  ASSERT_GT(single.size(), 1000u);
  // The first program shut down as at the end of a test, the second started afresh.
  platform::headless::RunUntilIdle();
  ShutDownProgram();
  platform::headless::Uninstall();
  ResetShellState();
  EXPECT_TRUE(MachineWithBands(4) == single);
}

}  // namespace
