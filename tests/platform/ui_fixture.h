// A headless window system for each test, and a window procedure that records
// every message it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace uitest {

struct Received {
  platform::WindowHandle window{};
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

inline std::vector<Received>& Inbox() {
  static std::vector<Received> received;
  return received;
}

inline intptr_t RecordingProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Inbox().push_back(Received{window, message, wparam, lparam});
  return platform::DefaultWindowProc(window, message, wparam, lparam);
}

// The messages of one kind that arrived, in order.
inline std::vector<Received> Messages(uint32_t message) {
  std::vector<Received> found;
  for (const Received& r : Inbox()) {
    if (r.message == message) found.push_back(r);
  }
  return found;
}

class HeadlessUi : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::SetUnattendedLog({});
    Inbox().clear();
  }
  void TearDown() override {
    platform::SetUnattendedLog({});
    platform::headless::Uninstall();
    Inbox().clear();
  }
  // A shown frame window; what its showing sent is forgotten.
  platform::WindowHandle MakeWindow(platform::WindowProc proc = RecordingProc) {
    platform::FrameWindowOptions options;
    options.title = "main";
    options.useDefaultPlacement = false;
    options.placement = platform::Rect{100, 100, 900, 700};
    options.acceptsDroppedFiles = true;
    platform::WindowHandle window = platform::CreateFrameWindow(options, proc);
    platform::ShowWindow(window, platform::ShowCommand::Normal);
    platform::headless::RunUntilIdle();
    Inbox().clear();
    return window;
  }
};

}  // namespace uitest
