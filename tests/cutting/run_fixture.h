// A run-control test: a temporary current folder, the headless backend with
// a main window that records the commands posted to it, and the run, NC,
// check and report state of a run in progress at neutral settings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/main_window.h"
#include "app/partner_sync.h"
#include "app/run_control.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/controller_settings.h"
#include "config/exit_status.h"
#include "config/language.h"
#include "config/log.h"
#include "config/nc_tool_data.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_scan.h"
#include "config/tool_assembly.h"
#include "cutting/alarms.h"
#include "cutting/cut_data.h"
#include "cutting/cut_results.h"
#include "cutting/interference_list.h"
#include "cutting/nc_output.h"
#include "cutting/sync_barrier.h"
#include "cutting/tool_check_report.h"
#include "nc/alarm_list.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "view/info_panel.h"
#include "view/view_state.h"
#include "view/work_painter.h"

namespace run_test {

// The commands posted to the test's main window, in order.
inline std::vector<uint32_t> g_postedCommands;

inline intptr_t RecordingWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                                    intptr_t lparam) {
  if (message == platform::MsgCommand) g_postedCommands.push_back(platform::LowWord(wparam));
  return platform::DefaultWindowProc(window, message, wparam, lparam);
}

// A valid PCM wave of `samples` 8-bit samples; the length tells sounds apart.
inline SoundBlock MakeWave(uint32_t samples) {
  SoundBlock block;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) block.bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    block.bytes.push_back(static_cast<uint8_t>(v));
    block.bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) block.bytes.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(8000);
  put32(8000);
  put16(1);
  put16(8);
  tag("data");
  put32(samples);
  block.bytes.resize(block.bytes.size() + samples, 0x80);
  return block;
}

}  // namespace run_test

class RunTest : public ::testing::Test {
 protected:
  // Sizes of the two wave blocks of a run's end.
  static constexpr uint32_t POKIN_SAMPLES = 10;
  static constexpr uint32_t TOOL_CHANGE_SAMPLES = 20;

  void SetUp() override {
    char pattern[] = "/tmp/vornak-run-XXXXXX";
    folder_ = mkdtemp(pattern);
    saved_ = platform::CurrentFolder();
    platform::SetCurrentFolder(folder_);
    platform::headless::Install();
    platform::FrameWindowOptions options;
    options.title = "VORNAK7000";
    window_ = platform::CreateFrameWindow(options, run_test::RecordingWindowProc);
    g_mainWindow = window_;
    run_test::g_postedCommands.clear();
    ResetRunState();
    pokin_ = run_test::MakeWave(POKIN_SAMPLES);
    toolChange_ = run_test::MakeWave(TOOL_CHANGE_SAMPLES);
    g_soundPokin = &pokin_;
    g_soundToolChange = &toolChange_;
  }

  void TearDown() override {
    CloseIfOpen(g_toolCheckFile);
    CloseIfOpen(g_limitReportFile);
    CloseIfOpen(g_interferenceFile);
    ResetNcOutputs();
    CloseIfOpen(g_alarmFile);
    CloseLogFile();
    g_soundPokin = nullptr;
    g_soundToolChange = nullptr;
    g_syncBlock = nullptr;
    g_syncMapFileBlock = nullptr;
    g_mainWindow = platform::kNoWindow;
    platform::DestroyWindow(window_);
    platform::headless::Uninstall();
    platform::SetUnattendedLog({});
    ResetRunState();
    platform::SetCurrentFolder(saved_);
    std::filesystem::remove_all(folder_);
  }

  static void CloseIfOpen(FILE*& file) {
    if (file != nullptr) fclose(file);
    file = nullptr;
  }

  // A run of mode 1 going on between two time slices, at line 120.
  static void ResetRunState() {
    g_nc = NcState{};
    g_nc.ncStarted = 1;
    g_nc.ncLineNumber = 120;
    g_nc.motionMode = 1;
    g_nc.feed = 1000.0;
    snprintf(g_lineBuffer, LINE_BUFFER_MIN_BYTES, "%s", "G00Z-5.0\n");
    g_runMode = 1;
    g_running = 1;
    g_runInterrupted = 1;
    g_stopAtNextBlock = 0;
    g_waitingForGo = 0;
    g_fastMode = 0;
    g_optimizeOutput = 0;
    g_resumeRequested = 0;
    g_runEndedByAlarm = 0;
    g_runAlarmState = 0;
    g_alarmToLog = 0;
    g_batchNoPrompt = 0;
    g_overloadAlarm = 0;
    g_overloadCutDirection = 0;
    g_rapidMoveHasZ = 0;
    g_watchedCellCut = 0;
    g_contactToolNo = -1;
    SetInterferenceHits({});
    g_syncMode = 0;
    g_syncNo = 0;
    g_syncTotal = 2;
    // Plain buffers stand in for the shared blocks.
    static uint8_t syncBytes[SYNC_BLOCK_BYTES];
    static SyncMapFileBlock mapFile;
    g_syncBlock = syncBytes;
    g_syncMapFileBlock = &mapFile;
    for (int i = 0; i < SYNC_BLOCK_BYTES; ++i) g_syncBlock[i] = 0;
    g_syncMapFileBlock->state = 1;
    g_noDisplay = 0;
    g_minimized = 0;
    g_soundOn = 0;
    g_languageEnglish = 1;
    g_toolDisplay = 0;
    g_toolDialogShown = 0;
    g_progressBar = 0;
    g_threadNc = 0;
    g_editorShowsNc = 0;
    g_editorKind = 0;
    g_interferenceCheck = g_arborCheck = g_heightCheck = g_chipCheckMode = 0;
    g_pauseOnInterference = 0;
    g_rapidFeedrate = 999999999.0;
    g_checkRadiusOffsetList = 0;
    g_interferenceState = 0;
    g_interferenceKindRapid = g_interferenceKindArbor = g_interferenceKindOverLength = 0;
    g_interferenceKindOverChip = g_interferenceKindTaper = g_interferenceKindTooFast = 0;
    g_interferenceKindAttachment = 0;
    g_toolCutInRun = 0;
    g_limitReportKind = g_limitReportLines = 0;
    g_toolCheckReportPath[0] = '\0';
    g_optNc = 0;
    g_cutData = 0;
    ResetNcOutputs();
    g_optNcPath[0] = g_cutDataPath[0] = '\0';
    FreeNurbsBuffers();
    g_eorChar = '%';
    g_g00Mode = 0;
    ResetExitStatus();
    g_toolPosition[0] = 10.0;
    g_toolPosition[1] = 20.0;
    g_toolPosition[2] = 30.0;
    snprintf(g_ncPath, sizeof g_ncPath, "%s", "/nc/PART.NC");
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // A fresh log in the test's folder with the entry an unattended run begins
  // for its program, for the alarms to add to.
  void BeginRunLogEntry() {
    std::filesystem::remove(Path("vornak.log"));
    ASSERT_NE(OpenLogFile(), nullptr);
    WriteLogLine(g_ncPath);
  }
  // The log closed, then what was added to that entry: its one line after the
  // time stamp and the program's path, without the line feed.
  std::string RunLogEntryTail() {
    CloseLogFile();
    const std::string log = ReadFile(Path("vornak.log"));
    const std::string lead = "\xEF\xBC\x9A" + std::string(g_ncPath);
    const size_t at = log.find(lead);
    if (at == std::string::npos || log.back() != '\n' || log.find('\n') != log.size() - 1) return "<log: " + log + ">";
    return log.substr(at + lead.size(), log.size() - 1 - at - lead.size());
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The files the desktop was asked to open, and the editors started.
  static std::vector<std::string> Opened() {
    std::vector<std::string> opened;
    for (const platform::ProgramStart& start : platform::headless::ProgramStarts()) {
      std::string line = start.program;
      for (const std::string& a : start.arguments) line += " " + a;
      opened.push_back(line);
    }
    return opened;
  }

  // The interference flags a cut leaves: tool side (taper), attachment,
  // arbor, over length, chip width.
  struct InterferenceHits {
    uint32_t taper = 0, attachment = 0, arbor = 0, overLength = 0, chip = 0;
  };
  static void SetInterferenceHits(const InterferenceHits& hits) {
    g_taperInterfered = hits.taper;
    g_attachmentInterfered = hits.attachment;
    g_arborInterfered = hits.arbor;
    g_overLengthInterfered = hits.overLength;
    g_chipInterfered = hits.chip;
  }

  // A fresh run in `mode` that stopped for a tool-side alarm, nothing recorded yet.
  void ResetToTaperAlarmInMode(int32_t mode) {
    ResetRunState();
    platform::headless::ClearRecords();
    g_runMode = mode;
    g_runAlarmState = 4;
    g_taperInterfered = 1;
  }

  static std::vector<platform::headless::ModalRecord> Boxes() { return platform::headless::ModalRecords(); }

  // The sounds played: "hand", "pokin", "toolchg" (with "sync" when waited
  // for), "stop".
  std::vector<std::string> Sounds() const {
    std::vector<std::string> played;
    for (const auto& r : platform::headless::SoundRecords()) {
      using Kind = platform::headless::SoundRecord::Kind;
      if (r.kind == Kind::ErrorSound) played.push_back("hand");
      if (r.kind == Kind::Stop) played.push_back("stop");
      if (r.kind != Kind::Wave) continue;
      std::string name = r.bytes == pokin_.bytes.size() ? "pokin" : "toolchg";
      if (r.mode == platform::SoundMode::Sync) name += " sync";
      played.push_back(name);
    }
    return played;
  }

  std::string folder_;
  std::string saved_;
  platform::WindowHandle window_{};
  SoundBlock pokin_;
  SoundBlock toolChange_;
};
