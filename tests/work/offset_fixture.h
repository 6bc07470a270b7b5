// A work fixture for the offset workers: per-worker buffers for a chosen
// thread count, a progress recorder in the work's hook table, and helpers
// that run an offset to its end the way the shell's timer does.
#pragma once

#include <atomic>
#include <cmath>
#include <random>
#include <vector>

#include "config/thread_buffers.h"
#include "platform/headless/headless.h"
#include "platform/threads.h"
#include "tests/work/work_fixture.h"
#include "work/offset_workers.h"
#include "work/work_hooks.h"

inline std::atomic<int64_t> g_progressRecorded{0};
inline void RecordProgress(int32_t n) { g_progressRecorded.fetch_add(n); }

class OffsetFixture : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    platform::headless::Install();
    savedHooks_ = g_workHooks;
    g_workHooks.addProgress = RecordProgress;
    g_progressRecorded = 0;
    g_progressBar = 0;
    g_threadNc = 0;
    g_offsetValue = 5.0f;
    g_cutBandCount = 0;
    ResetOffsetWorkers();
    UseThreads(3);
  }
  void TearDown() override {
    ResetOffsetWorkers();
    FreeThreadBuffers();
    g_multiThread = 1;
    g_offsetValue = 5.0f;
    g_progressBar = 0;
    g_workHooks = savedHooks_;
    platform::FailNextThreadStarts(0);
    platform::headless::Uninstall();
    WorkFixture::TearDown();
  }

  static void UseThreads(int32_t count) {
    g_multiThread = count;
    AllocateThreadBuffers();
  }

  // Polls (as the 200 ms timer does) until every worker has ended, then
  // frees the footprint.
  static void WaitForOffset() {
    while (PollOffsetWorkers() > 0) platform::SleepThreadMs(1);
    FreeOffsetFootprint();
  }

  // A shaped work of random heights in 0..4 (a few nodes without data when
  // asked), every third node painted on average, lines index + 1.
  static void MakeRandomWork(int32_t nx, int32_t ny, double pitch, uint32_t seed, bool noData) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> height(0.0f, 4.0f);
    MakeShapedWork(nx, ny, [&](int32_t, int32_t) { return height(random); }, pitch);
    for (uint64_t i = 0; i < g_workCellCount; ++i) {
      g_workAttributes[i] = static_cast<uint8_t>((random() % 3 == 0 ? PENKI_MARK : 0) | 0x12);
      if (noData && random() % 17 == 0) g_workHeights[i] = -100000.0f;
    }
    g_workGridMax[2] = *std::max_element(g_workHeights, g_workHeights + g_workCellCount);
  }

public:
  // The current layers copied, as the command copies them without backup layers.
  struct Layers {
    std::vector<float> heights;
    std::vector<uint8_t> attributes;
    std::vector<int32_t> lines;
    double top = 0.0;
    bool operator==(const Layers&) const = default;
  };
  static Layers Current() {
    Layers l;
    l.heights.assign(g_workHeights, g_workHeights + g_workCellCount);
    l.attributes.assign(g_workAttributes, g_workAttributes + g_workCellCount);
    if (g_workLineNumbers != nullptr) l.lines.assign(g_workLineNumbers, g_workLineNumbers + g_workCellCount);
    l.top = g_workGridMax[2];
    return l;
  }
  static void Restore(const Layers& l) {
    std::copy(l.heights.begin(), l.heights.end(), g_workHeights);
    std::copy(l.attributes.begin(), l.attributes.end(), g_workAttributes);
    if (g_workLineNumbers != nullptr) std::copy(l.lines.begin(), l.lines.end(), g_workLineNumbers);
    g_workGridMax[2] = l.top;
  }

 protected:
  // Runs one offset of the current work from copies of its layers into the
  // current layers; the result.
  static Layers RunOffset(bool painted, float distance) {
    const Layers source = Current();
    const int32_t started =
        painted ? StartPaintedOffsetThreads(source.heights.data(), source.attributes.data(), distance, g_workHeights,
                                            g_workAttributes)
                : StartOffsetThreads(source.heights.data(), distance, g_workHeights);
    EXPECT_EQ(started, 1);
    WaitForOffset();
    return Current();
  }

  WorkHooks savedHooks_;
};
