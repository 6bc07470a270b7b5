/*
 * Checks the system queries behind the configuration through their out-parameters and through
 * globals such as g_cpuCount and g_uxThemeState. Those globals outlive a test, so the one that
 * overwrites g_windowsVersionCode puts the old value back. The thread buffer test depends on its
 * order: the settings are read first, then the buffers are allocated from them, used and freed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/system_info.h"
#include "config/thread_buffers.h"
#include "tests/config/ini_fixture.h"

namespace {

using ConfigSysInfo = IniTest;

TEST_F(ConfigSysInfo, VersionIsUnrecognisedWithTheSystemsName) {
  int32_t code = -1;
  char name[64];
  char servicePack[16];
  GetWindowsVersionName(code, name, sizeof name, servicePack, sizeof servicePack);
  EXPECT_EQ(code, 200);
  // The buffer has 64 bytes, so at most 63 bytes of name fit before the terminator; CutUtf8 puts
  // the same limit on the expected text.
  EXPECT_EQ(std::string(name), std::string(platform::CutUtf8(platform::SystemVersionName(), 63)));
  EXPECT_NE(std::string(name), "");
  EXPECT_STREQ(servicePack, "");
  EXPECT_EQ(GetWindowsProductCode(0), 0);

  ASSERT_NO_FATAL_FAILURE(ReadIni(""));
  EXPECT_EQ(g_windowsVersionCode, 200);
  EXPECT_EQ(std::string(g_windowsVersionName), std::string(name));
}

TEST_F(ConfigSysInfo, CompositionOnlyInTheVistaRange) {
  const int32_t saved = g_windowsVersionCode;
  struct Case {
    int32_t code, vista;
  };
  // The codes sit at the edges of the range: 240 and 299 count as Vista, 225 and 300 do not.
  for (Case c : {Case{200, 0}, Case{225, 0}, Case{240, 1}, Case{299, 1}, Case{300, 0}}) {
    g_windowsVersionCode = c.code;
    int32_t vista = -1, composition = -1;
    DetectVistaAndComposition(vista, composition);
    EXPECT_EQ(vista, c.vista) << c.code;
    EXPECT_EQ(composition, 0) << "composition is not available";
  }
  g_windowsVersionCode = saved;
}

TEST_F(ConfigSysInfo, ProcessorsMemoryWindowsAndTheme) {
  platform::SetProcessorCountForTests(8);
  GetProcessorInfo();
  EXPECT_EQ(g_cpuCount, 8);
  g_idealProcessor = 3;
  SetMainThreadIdealProcessor();
  EXPECT_EQ(g_cpuCount, 8);

  // Three pairs of figures; within each, the second may not exceed the first.
  double figures[6] = {-1, -1, -1, -1, -1, -1};
  GetMemoryStatusKb(figures[0], figures[1], figures[2], figures[3], figures[4], figures[5]);
  EXPECT_GT(figures[0], 0);
  EXPECT_GT(figures[1], 0);
  EXPECT_LE(figures[1], figures[0]);
  EXPECT_LE(figures[3], figures[2]);
  EXPECT_LE(figures[5], figures[4]);

  const platform::WindowHandle window{5};
  EXPECT_EQ(ListOtherWindows(window, 0), 0) << "no windows: no other windows";

  // -1 is the state before the first attempt, 0 records a failed one, and FreeUxTheme goes back to
  // -1.
  EXPECT_EQ(g_uxThemeState, -1);
  EnableDialogTabTexture(window);
  EXPECT_EQ(g_uxThemeState, 0) << "themes are not available";
  FreeUxTheme();
  EXPECT_EQ(g_uxThemeState, -1);
}

TEST_F(ConfigSysInfo, ThreadBuffersForTheLargerPool) {
  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nthreadnc=NO\nMULTI THREAD=NO\n"));
  AllocateThreadBuffers();
  ASSERT_EQ(g_threadBufferCount, 1);
  ASSERT_NE(g_threadHandles, nullptr);
  ASSERT_NE(g_threadStates, nullptr);
  EXPECT_EQ(g_threadStates[0], 0);
  EXPECT_EQ(WorkerExitCode(g_threadHandles[0]), 0) << "an unstarted thread record";

  ASSERT_NO_FATAL_FAILURE(ReadIni("[Define]\nthreadnc=4\nMULTI THREAD=2\n"));
  AllocateThreadBuffers();
  // The larger of 4 and 2 sizes the buffers, so index 3 is the last slot.
  EXPECT_EQ(g_threadBufferCount, 4);
  // A worker still running when the buffers are freed is stopped and joined.
  ASSERT_EQ(platform::StartWorker(g_threadHandles[3],
                                  [](const platform::StopFlag& stop) {
                                    while (!platform::StopRaised(stop)) platform::YieldProcessor();
                                    return 5;
                                  }),
            platform::ThreadStatus::Ok);
  FreeThreadBuffers();
  EXPECT_EQ(g_threadHandles, nullptr);
  EXPECT_EQ(g_threadStates, nullptr);
  EXPECT_EQ(g_threadBufferCount, 0);

  g_threadNc = 0;
  g_multiThread = 0;
  AllocateThreadBuffers();
  EXPECT_EQ(g_threadHandles, nullptr);
  EXPECT_EQ(g_threadBufferCount, 0);
}

}  // namespace
