// Key events of the Qt backend (offscreen) reach the main window's key
// handling with the virtual-key codes it tests: the function keys, the
// digits of the main row and of the number pad, "@", "+", "-", Ctrl, Pause,
// Break and ESC.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "app/startup.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/qt/qt_backend.h"
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_internal.h"

namespace {

using qt_program::CloseProgram;
using qt_program::InstallQt;

// Each test runs the whole program: SetUp starts it in a fresh folder, Press sends Qt key events
// to the client widget, and DispatchQueued hands the messages they became to the program and
// returns the ones to check.
class KeyboardQt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qt_program::MakeTableFolder("vornak-qt-keys");
    saved_ = platform::CurrentFolder();
    // The folder has to be current before StartProgram, because start-up takes its settings and
    // tables from there; saved_ is read first so that TearDown can go back.
    platform::SetCurrentFolder(folder_);
    // The recorder captures this, so TearDown replaces it with an empty one before the fixture is
    // destroyed.
    platform::SetProgramStartRecorder([this](const platform::ProgramStart& start) { starts_.push_back(start); });
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    // The native window exists only after a successful start. If the assertion above fails, gtest
    // skips the test body but still runs TearDown.
    client_ = platform::qt::FindNative(g_mainWindow)->client;
    // Empties the queue of what start-up left, so that the first Press returns only its own
    // messages.
    DispatchQueued();
  }
  void TearDown() override {
    // The program closes while its folder is still current and present, since closing writes
    // vornak.ini.
    CloseProgram();
    platform::SetProgramStartRecorder({});
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }

  // Dispatches what is ready; returns the key-downs and commands among it.
  std::vector<platform::MessageRecord> DispatchQueued() {
    std::vector<platform::MessageRecord> seen;
    platform::MessageRecord m;
    while (platform::PeekMessage(&m, true)) {
      // The record is kept before it is dispatched, so a key-down stands ahead of the command its
      // handler posts. That command is picked up by a later turn of this same loop.
      if (m.message == platform::MsgKeyDown || m.message == platform::MsgCommand) seen.push_back(m);
      platform::DispatchMessage(m);
    }
    return seen;
  }

  void Send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // Addressing the widget directly makes the keyboard focus irrelevant.
    QApplication::sendEvent(client_, &event);
  }

  // Presses the key: the key-down it queued (and what that posted), then the release.
  std::vector<platform::MessageRecord> Press(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    Send(QEvent::KeyPress, key, modifiers, text);
    std::vector<platform::MessageRecord> seen = DispatchQueued();
    // Taken between press and release, because the release undoes part of it: g_ctrlHeld is 1 here
    // after Ctrl goes down and 0 once Press returns.
    afterDown_ = {g_ctrlHeld, g_stopAtNextBlock, g_angleA, platform::IsKeyHeld(platform::KeyShift)};
    // The release carries no modifiers, whatever the press had; this is how a Shift known only
    // from the press of P ends with it.
    Send(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // Drains what the release queued, or the next Press would return it as its own.
    DispatchQueued();
    return seen;
  }

  // Press fills this from a braced list, so the order of the fields must match the order there.
  struct AfterDown {
    int32_t ctrlHeld;
    int32_t stopAtNextBlock;
    float angleA;
    bool shiftHeld;
  } afterDown_{};
  std::string folder_, saved_;
  QWidget* client_ = nullptr;
  std::vector<platform::ProgramStart> starts_;
};

TEST_F(KeyboardQt, KeyEventsReachTheHandlerWithTheirCodes) {
  struct Case {
    int qt;
    Qt::KeyboardModifiers modifiers;
    QString text;
    uint32_t code;
  };
  std::vector<Case> cases;
  // F1 to F9 run from 112 to 120, in step with Qt's own consecutive key values.
  for (int i = 0; i < 9; ++i) cases.push_back({Qt::Key_F1 + i, Qt::NoModifier, {}, 112u + i});
  for (int i = 0; i < 10; ++i) {
    const QString digit(QChar('0' + i));
    cases.push_back({Qt::Key_0 + i, Qt::NoModifier, digit, 0x30u + i});
    // Qt gives both rows of digits the same key value and only the keypad modifier tells them
    // apart: Key_5 must become 0x35 without it and 0x65 with it.
    cases.push_back({Qt::Key_0 + i, Qt::KeypadModifier, digit, 0x60u + i});
  }
  cases.push_back({Qt::Key_At, Qt::NoModifier, "@", platform::KeyOemAt});
  cases.push_back({Qt::Key_Plus, Qt::NoModifier, "+", platform::KeyOemPlus});
  cases.push_back({Qt::Key_Plus, Qt::KeypadModifier, "+", 0x6B});
  cases.push_back({Qt::Key_Minus, Qt::NoModifier, "-", platform::KeyOemMinus});
  cases.push_back({Qt::Key_Minus, Qt::KeypadModifier, "-", 0x6D});
  cases.push_back({Qt::Key_Control, Qt::ControlModifier, {}, 17});
  cases.push_back({Qt::Key_Pause, Qt::NoModifier, {}, 19});
  // Pause alone is 19, but with Ctrl it is Break, code 3. This is the one case that yields two
  // key-downs, 17 and then 3.
  cases.push_back({Qt::Key_Pause, Qt::ControlModifier, {}, 3});
  cases.push_back({Qt::Key_Escape, Qt::NoModifier, {}, 27});
  for (const Case& c : cases) {
    SCOPED_TRACE("Qt key 0x" + std::to_string(c.qt) + " code " + std::to_string(c.code));
    const std::vector<platform::MessageRecord> seen = Press(c.qt, c.modifiers, c.text);
    // Must be fatal, since seen.back() below is undefined on an empty vector.
    ASSERT_FALSE(seen.empty());
    // Ctrl held with another key is reported first, as held at that moment.
    const bool ctrlFirst = c.code != 17 && c.modifiers.testFlag(Qt::ControlModifier);
    // Commands are counted as well, so a key that posted one in this state would fail here.
    ASSERT_EQ(seen.size(), ctrlFirst ? 2u : 1u);
    if (ctrlFirst) {
      EXPECT_EQ(seen[0].wparam, 17u);
    }
    EXPECT_EQ(seen.back().message, platform::MsgKeyDown);
    EXPECT_EQ(seen.back().wparam, c.code);
  }
  // The characters the handler compares.
  EXPECT_TRUE(IsPlusKey(platform::KeyOemPlus, platform::KeyCharacter(platform::KeyOemPlus)));
  EXPECT_TRUE(IsMinusKey(platform::KeyOemMinus, platform::KeyCharacter(platform::KeyOemMinus)));
  EXPECT_EQ(platform::KeyCharacter(platform::KeyOemAt), U'@');
}

TEST_F(KeyboardQt, TheHandlerActsOnThem) {
  // The two digit presses come from different rows, which shows that the handler acts on both
  // ranges of codes.
  Press(Qt::Key_1, Qt::NoModifier, "1");
  EXPECT_EQ(afterDown_.angleA, 225.0f);
  Press(Qt::Key_2, Qt::KeypadModifier, "2");
  EXPECT_EQ(afterDown_.angleA, 135.0f);
  Press(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(afterDown_.ctrlHeld, 1);
  EXPECT_EQ(g_ctrlHeld, 0) << "released";

  // Set for the F5 step alone and cleared after it, because the global outlives this test.
  g_ncSelected = 1;
  bool posted = false;
  for (const platform::MessageRecord& m : Press(Qt::Key_F5, Qt::NoModifier))
    posted = posted || (m.message == platform::MsgCommand && platform::LowWord(m.wparam) == CMD_MACHINE_AND_SHOW);
  EXPECT_TRUE(posted);
  g_ncSelected = 0;

  // Forgets earlier program starts, so that the count below belongs to F3 alone.
  starts_.clear();
  Press(Qt::Key_F3, Qt::NoModifier);
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].arguments.back(), std::string(g_ctlPath));

  // Shift pressed while another window had the keyboard is held at the key.
  Press(Qt::Key_P, Qt::ShiftModifier, "P");
  EXPECT_EQ(afterDown_.shiftHeld, true);
  EXPECT_FALSE(platform::IsKeyHeld(platform::KeyShift)) << "released with P";

  // The stop key is a setting; with Pause chosen, its key-down must raise g_stopAtNextBlock. The
  // lines after the check put back Ctrl and clear the flag by hand, as no run is there to use it
  // up.
  g_stopKey = platform::KeyPause;
  Press(Qt::Key_Pause, Qt::NoModifier);
  EXPECT_EQ(afterDown_.stopAtNextBlock, 1);
  g_stopKey = platform::KeyControl;
  g_stopAtNextBlock = 0;
}

}  // namespace
