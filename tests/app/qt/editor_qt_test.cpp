// The table editors as a user starts them, with the Qt backend (offscreen)
// and a real program start: F2 starts EXEC_TTL_EDITOR on the arbor table,
// then on the tool table, each path one argument, from a folder whose name
// holds a blank; with the default "notepad" the table goes to the desktop's
// opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "config/arbor_table.h"
#include "config/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/qt/qt_backend.h"
#include "tests/app/qt/qt_program_support.h"
#include "platform/qt/qt_internal.h"

namespace {

using qt_program::CloseProgram;
using qt_program::InstallQt;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorQt : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qt_program::MakeTableFolder("vornak qt editor");
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
  }
  void TearDown() override {
    platform::SetProgramStartRecorder({});
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }
  // The settings file with this table editor.
  void SetTableEditor(const std::string& program) {
    std::string ini = ReadWhole(folder_ + "/vornak.ini");
    const std::string key = ";EXEC_TTL_EDITOR=";
    const size_t at = ini.find(key);
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find('\n', at) - at, "EXEC_TTL_EDITOR=" + program);
    std::ofstream(folder_ + "/vornak.ini", std::ios::binary) << ini;
  }
  void Start() {
    ASSERT_EQ(StartProgram(0, nullptr, InstallQt), StartResult::Started);
    Dispatch();
  }
  void Stop() {
    CloseProgram();
  }
  static void Dispatch() {
    platform::MessageRecord m;
    while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
  }
  static void PressF2() {
    QWidget* client = platform::qt::FindNative(g_mainWindow)->client;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(client, &down);
    Dispatch();
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(client, &up);
    Dispatch();
  }
  // What the started editor wrote, once both starts have written it.
  std::string EditorLog() const {
    const std::string path = folder_ + "/argv.log";
    for (int i = 0; i < 500; ++i) {
      const std::string text = ReadWhole(path);
      size_t calls = 0;
      for (size_t at = text.find("call "); at != std::string::npos; at = text.find("call ", at + 1)) ++calls;
      if (calls >= 2 && text.back() == '\n') return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadWhole(path);
  }
  std::string folder_;
  std::string saved_;
};

TEST_F(EditorQt, F2StartsTheTableEditorOnTheArborThenTheToolTable) {
  ASSERT_NO_FATAL_FAILURE(SetTableEditor(std::string(VORNAK_SOURCE_DIR) + "/tests/app/data/record_argv.sh"));
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(g_atlStatus, 1);
  const std::string atl = g_atlPath, ttl = g_ttlPath;
  ASSERT_NE(atl.find(' '), std::string::npos) << "the paths hold the folder's blank";
  PressF2();
  Stop();
  // The two editors run side by side, so either may write its record first.
  const std::string log = EditorLog();
  const std::string arborFirst = "call 1\n" + atl + "\ncall 1\n" + ttl + "\n";
  const std::string toolFirst = "call 1\n" + ttl + "\ncall 1\n" + atl + "\n";
  EXPECT_TRUE(log == arborFirst || log == toolFirst) << log;
}

TEST_F(EditorQt, ThePlainTextEditorIsTheDesktopsOpener) {
  std::vector<platform::ProgramStart> starts;
  platform::SetProgramStartRecorder([&](const platform::ProgramStart& start) { starts.push_back(start); });
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_STREQ(g_ttlEditor, "notepad");
  PressF2();
  const std::string ttl = g_ttlPath;
  Stop();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].program, "xdg-open");
  EXPECT_EQ(starts[1].arguments, std::vector<std::string>{ttl});
}

}  // namespace
