// A started program with a shaped work in its view, and a way to press a key
// that reports what the key posted to the main window.
#pragma once

#include <vector>

#include "app/keyboard.h"
#include "app/mouse_state.h"
#include "app/run_control.h"
#include "app/run_seams.h"
#include "tests/app/app_fixture.h"
#include "tests/view/synthetic_work.h"
#include "view/view_state.h"
#include "view/work_painter.h"

class KeyboardTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    Start();
    g_ctrlHeld = 0;
    g_mouseMode = 11;
    g_stopKey = platform::KeyControl;
    g_escapeKey = platform::KeyEscape;
    g_differenceDisplay = 0;
    g_resumeRequested = 0;
    g_stopAtNextBlock = 0;
  }
  void TearDown() override {
    for (uint32_t key : {platform::KeyControl, platform::KeyShift})
      if (platform::IsKeyHeld(key)) platform::headless::KeyUp(g_mainWindow, key);
    platform::headless::RunUntilIdle();
    g_zoomRectMode = g_viewDragging = g_lightDragging = 0;
    g_ncSelected = 0;
    g_fastMode = 0;
    g_mouseMode = 11;
    g_differenceDisplay = 0;
    g_basicModelSet = 0;
    FreeBasicModelBuffer();
    FreeWorkGrid();
    g_keepBackupLayers = 0;
    StartedProgramTest::TearDown();
  }

  // A 300 x 200 work at pitch 1, the view on it as after loading.
  void MakeWork(uint32_t backupLayers = 0) {
    ASSERT_TRUE(MakeSyntheticWork(300, 200, 1.0, [](int32_t ix, int32_t iy) {
      return SyntheticHeight(ix, iy, 300, 200);
    }, backupLayers));
    g_angleA = 315.0f;
    g_angleB = 45.0f;
    UpdateViewRotation();
    CentreAndFitWork();
    ProjectWorkGrid();
  }

  // Sends the key-down to the window procedure and takes the commands and
  // keys it posted off the queue.
  std::vector<platform::MessageRecord> Key(uint32_t virtualKey) {
    platform::SendMessage(g_mainWindow, platform::MsgKeyDown, virtualKey, 0);
    std::vector<platform::MessageRecord> posted;
    platform::MessageRecord record;
    while (platform::PeekMessage(&record, false) &&
           (record.message == platform::MsgCommand || record.message == platform::MsgKeyDown)) {
      platform::PeekMessage(&record, true);
      posted.push_back(record);
    }
    return posted;
  }

  // The user holds a modifier down (the handler sees its key-down).
  void Hold(uint32_t virtualKey) {
    platform::headless::KeyDown(g_mainWindow, virtualKey);
    platform::headless::RunUntilIdle();
  }
  void Release(uint32_t virtualKey) {
    platform::headless::KeyUp(g_mainWindow, virtualKey);
    platform::headless::RunUntilIdle();
  }

  // The next full render writes its display step here.
  static void ForgetLastRender() { g_renderedDisplayStep = -1; }
  static bool Rendered() { return g_renderedDisplayStep != -1; }
};

inline uint32_t PostedCommand(const platform::MessageRecord& record) {
  return record.message == platform::MsgCommand ? platform::LowWord(record.wparam) : 0;
}
