// Partner synchronisation of runs on the headless run harness: the lock-step
// barrier with partners that do not come, the map-file mailbox, the wait
// files of the wait M codes, the sync blocks made at start-up and what the
// sync modes change about pauses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

#include "app/partner_sync.h"
#include "app/run_slices.h"
#include "app/startup.h"
#include "config/log.h"
#include "cutting/sync_barrier.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/shared_memory.h"
#include "platform/threads.h"
#include "run_fixture.h"

namespace {

// Lines 2-4 are moves in the air above the 20 mm high block.
const char* const THREE_MOVES = "%\nG90 G00 X10. Y10. Z30.\nG01 Z25. F500.\nX20.\nM30\n%\n";
// The block of line 3 carries the wait M code 50.
const char* const WAIT_AT_M50 = "%\nG90 G00 X10. Y10. Z30.\nG01 Z25. F500. M50\nX20.\nM30\n%\n";

// Lets a test play the partner programs: block_ and mailbox_ take the place of the shared memory,
// and the test writes to them what a partner would. UseBarrier, UseMailbox and WaitAtM50 set
// globals the run goes by, so they are called before it starts.
class PartnerRun : public RunTest {
 protected:
  void TearDown() override {
    // The two block globals point into this object, so they are cleared before it goes, and before
    // the base fixture takes the program down.
    g_syncBlock = nullptr;
    g_syncMapFileBlock = nullptr;
    g_syncMode = 0;
    g_syncTotal = 0;
    g_syncNo = 0;
    g_waitMCodeCount = 0;
    RunTest::TearDown();
  }
  // The block holds one byte for each seat and then the control byte at index total: with two
  // seats, bytes 0 and 1 are the seats and byte 2 is the control. Seats count from 0.
  void UseBarrier(uint8_t total, uint8_t self) {
    g_syncMode = 1;
    g_syncTotal = total;
    g_syncNo = self;
    g_syncBlock = block_.data();
  }
  void UseMailbox() {
    g_syncMode = 2;
    g_syncMapFileBlock = &mailbox_;
  }
  static void WaitAtM50() {
    g_waitMCodeCount = 1;
    g_waitMCodes[0] = 50;
    std::snprintf(g_waitFileNames[0], sizeof g_waitFileNames[0], "%s", "waitfile");
  }
  static void Tick(uint32_t ms = 1) { platform::headless::AdvanceClock(ms); }
  static void Key(uint32_t virtualKey) {
    platform::headless::KeyDown(g_mainWindow, virtualKey);
    platform::headless::RunUntilIdle();
  }
  // The memory is plain, but a partner may touch it at the same time, hence the atomic view for
  // each access.
  uint8_t Byte(int i) { return std::atomic_ref<uint8_t>(block_[i]).load(); }
  uint32_t MailboxState() { return std::atomic_ref<uint32_t>(mailbox_.state).load(); }
  void ReleaseMailbox() { std::atomic_ref<uint32_t>(mailbox_.state).store(MAP_FILE_RELEASED); }
  // A run yielding at the barrier has g_running 1 as well, but is marked as interrupted. This is
  // true for a run that has stopped at a pause, which includes waiting for the mailbox or a wait
  // file.
  bool Paused() const { return g_running == 1 && g_runInterrupted == 0; }
  // The log is closed first, so that text still buffered reaches the file before it is read.
  std::string LogText() const {
    CloseLogFile();
    return ReadText(Path("vornak.log"));
  }

  std::array<uint8_t, SYNC_BLOCK_BYTES> block_{};
  SyncMapFileBlock mailbox_{};
};

using PartnerSync = PartnerRun;
using SyncMailbox = PartnerRun;
using WaitFile = PartnerRun;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search goes on one character further, so overlapping finds count: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---- The barrier ------------------------------------------------------------

TEST_F(PartnerSync, ADeadPartnerLeavesTheWindowServingAndTheAbortKeyEndsTheRun) {
  UseBarrier(2, 0);
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  // At the first barrier the partner does not come: the run yields there.
  EXPECT_EQ(g_running, 1);
  EXPECT_EQ(g_runInterrupted, 1);
  EXPECT_EQ(g_resumeLoop, RESUME_SYNC_BARRIER);
  EXPECT_EQ(Byte(0), SYNC_ARRIVED);
  // The line must stay the same over the 50 ms of ticks that follow: the wait is looked at again
  // without a block being carried out.
  const int32_t line = g_nc.ncLineNumber;
  for (int i = 0; i < 5; ++i) Tick(10);
  EXPECT_EQ(g_resumeLoop, RESUME_SYNC_BARRIER);
  EXPECT_EQ(g_nc.ncLineNumber, line);

  // Meanwhile posted commands and paints are served.
  platform::PostMessage(g_mainWindow, platform::MsgCommand, CMD_STOP_OPTION_BASE + 2, 0);
  const int presented = platform::headless::PresentCount(g_mainWindow);
  platform::InvalidateRect(g_mainWindow, nullptr, false);
  Tick(10);
  EXPECT_EQ(g_stopOption, 2);
  EXPECT_GT(platform::headless::PresentCount(g_mainWindow), presented);
  g_stopOption = 0;

  // G and STOP do nothing in lock step; the abort key finishes the run.
  Key('G');
  Key(static_cast<uint32_t>(g_stopKey));
  EXPECT_EQ(g_runInterrupted, 1);
  EXPECT_NE(g_runMode, 0);
  Key(static_cast<uint32_t>(g_escapeKey));
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(g_running, 0);
  // The run's own seat keeps its arrival; the stop goes into the shared control byte, where a
  // partner finds it however late it comes.
  EXPECT_EQ(Byte(0), SYNC_ARRIVED);
  EXPECT_EQ(Byte(2), SYNC_CONTROL_STOP);
  // A partner arriving later is stopped.
  EXPECT_EQ(WaitAtSyncBarrier(SyncSeat{block_.data(), 2, 1}), SYNC_STOP);
}

TEST_F(PartnerSync, ClosingTheWindowDuringARunTellsThePartners) {
  UseBarrier(2, 0);
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_resumeLoop, RESUME_SYNC_BARRIER);
  // Go is planted first, so a stop found afterwards must have been written by closing the window.
  block_[2] = SYNC_CONTROL_GO;
  platform::headless::PressCloseBox(g_mainWindow);
  platform::headless::RunUntilIdle();
  EXPECT_FALSE(platform::IsWindow(g_mainWindow));
  EXPECT_EQ(Byte(0), SYNC_ARRIVED);
  EXPECT_EQ(Byte(2), SYNC_CONTROL_STOP);
}

TEST_F(PartnerSync, ClosingTheWindowWhileWaitingAtTheMailboxEndsIt) {
  UseMailbox();
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_waitingForPartner, 1);
  ASSERT_EQ(MailboxState(), MAP_FILE_PUBLISHED);
  platform::headless::PressCloseBox(g_mainWindow);
  platform::headless::RunUntilIdle();
  // The ended state replaces the published one, so a partner does not take the last request for
  // one that still waits.
  EXPECT_EQ(MailboxState(), MAP_FILE_RUN_ENDED);
}

TEST_F(PartnerSync, AStopOptionPauseInLockStepEndsAtTheNextTimerUnlessTheGroupIsPaused) {
  // With one seat the run's own arrival fills the barrier, so no partner is needed, and byte 1 is
  // the control byte.
  UseBarrier(1, 0);
  WriteProgram(THREE_MOVES);
  g_stopOption = 3;  // single block
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_TRUE(Paused());
  const int32_t line = g_nc.ncLineNumber;
  // A partner program pauses the group: the pause holds.
  block_[1] = SYNC_CONTROL_PAUSE;
  Tick(1500);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(g_nc.ncLineNumber, line);
  // Back to go: the next run timer continues without G.
  block_[1] = SYNC_CONTROL_GO;
  Tick(500);
  EXPECT_GT(g_nc.ncLineNumber, line);
}

TEST_F(PartnerSync, WithoutDisplayTheGroupPauseStillPausesTheRun) {
  g_noDisplay = 1;
  UseBarrier(2, 0);
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_EQ(g_resumeLoop, RESUME_SYNC_BARRIER);
  // The partner arrives paused, and the group is paused.
  block_[1] = SYNC_ARRIVED_PAUSED;
  block_[2] = SYNC_CONTROL_PAUSE;
  // This tick lets the waiting run see both bytes: the barrier is complete, but the group's pause
  // turns the wait into a pause.
  Tick(10);
  EXPECT_TRUE(Paused());
  Tick(2000);
  EXPECT_TRUE(Paused());
  block_[2] = SYNC_CONTROL_GO;
  Tick(500);
  EXPECT_FALSE(Paused());
  // A run that has ended would not be paused either, so g_runMode has to show that this one is
  // still under way.
  EXPECT_NE(g_runMode, 0);
  EXPECT_EQ(Count(LogText(), "waiting for partners: SYNC"), 1u);
}

// ---- The mailbox ---------------------------------------------------------------

TEST_F(SyncMailbox, EveryMoveIsPublishedAndReleasedByThePartner) {
  UseMailbox();
  WriteProgram(THREE_MOVES);
  using Record = std::tuple<uint32_t, double, double, double>;
  // Only the partner thread writes the records, and they are read after join, so the vector needs
  // no lock. The flag done is used by both threads at once and is atomic.
  std::vector<Record> records;
  std::atomic<bool> done{false};
  std::thread partner([&] {
    while (!done) {
      if (MailboxState() == MAP_FILE_PUBLISHED) {
        // The record is copied before the release, while the run still waits. After the release
        // the next request may overwrite the mailbox at any moment.
        records.emplace_back(mailbox_.ncLine, mailbox_.position[0], mailbox_.position[1], mailbox_.position[2]);
        ReleaseMailbox();
      }
      platform::SleepThreadMs(1);
    }
  });
  PlaceToolAbove();
  platform::PostMessage(g_mainWindow, platform::MsgCommand, CMD_MACHINE_AND_SHOW, 0);
  platform::headless::RunUntilIdle();
  // Served until the run has ended, for at most a minute of real time.
  const uint64_t start = platform::SteadyMicroseconds();
  // The run goes on at a tick of the simulated clock, while the partner works in real time, so the
  // loop has to advance the one and give way to the other. The limit is taken from the steady
  // clock: 60000000 microseconds.
  while (g_runMode != 0 && platform::SteadyMicroseconds() - start < 60000000u) {
    platform::headless::RunUntilIdle();
    Tick(1);
    platform::SleepThreadMs(0);
  }
  // The flag must be set before join, or the partner would loop and this thread wait for ever.
  done = true;
  partner.join();
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(MailboxState(), MAP_FILE_RUN_ENDED);
  // Before each request: the line and control point of the move just done.
  const std::vector<Record> expected = {Record{0, 0.0, 0.0, 50.0},   Record{1, 0.0, 0.0, 50.0},
                                        Record{2, 10.0, 10.0, 30.0}, Record{3, 10.0, 10.0, 25.0},
                                        Record{4, 20.0, 10.0, 25.0}, Record{5, 20.0, 10.0, 25.0}};
  EXPECT_EQ(records, expected);
}

TEST_F(SyncMailbox, KeysDoNothingWhileWaitingAndTheReleaseGoesOnAtTheNextTick) {
  UseMailbox();
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  ASSERT_TRUE(Paused());
  ASSERT_EQ(g_waitingForPartner, 1);
  const uint32_t line = mailbox_.ncLine;
  for (uint32_t key : {static_cast<uint32_t>('G'), static_cast<uint32_t>(g_stopKey),
                       static_cast<uint32_t>(g_escapeKey)})
    Key(key);
  Tick(100);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(g_waitingForPartner, 1);
  EXPECT_NE(g_runMode, 0);
  EXPECT_EQ(MailboxState(), MAP_FILE_PUBLISHED);
  ReleaseMailbox();
  Tick(1);
  // The waiting block was carried out and the next one published.
  EXPECT_EQ(MailboxState(), MAP_FILE_PUBLISHED);
  EXPECT_GT(mailbox_.ncLine, line);
}

TEST_F(SyncMailbox, NothingIsPublishedWhileOptimising) {
  UseMailbox();
  // Publishing a move or ending the run in the mailbox would overwrite the 7, so finding it again
  // shows that the mailbox was left alone.
  mailbox_.state = 7;
  g_noDisplay = 1;  // no optimisation dialog to answer
  WriteProgram(THREE_MOVES);
  RunCommandToEnd(CMD_MACHINE_AND_OPTIMIZE);
  EXPECT_EQ(g_runMode, 0);
  EXPECT_EQ(MailboxState(), 7u);
}

TEST_F(SyncMailbox, WithoutDisplayTheMailboxStillPausesTheRun) {
  g_noDisplay = 1;
  UseMailbox();
  WriteProgram(THREE_MOVES);
  Post(CMD_MACHINE_AND_SHOW);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(g_waitingForPartner, 1);
  // A release carries the run to its next request within one tick. With the first wait that makes
  // four, yet the log names the wait once.
  for (int i = 0; i < 3; ++i) {
    ReleaseMailbox();
    Tick(1);
    EXPECT_TRUE(Paused());
  }
  EXPECT_EQ(Count(LogText(), "waiting for partners: MAPFILE"), 1u);
}

// ---- Wait files -----------------------------------------------------------------

TEST_F(WaitFile, TheRunWaitsAfterTheBlockUntilTheFileIsDeleted) {
  WaitAtM50();
  WriteProgram(WAIT_AT_M50);
  RunCommandToEnd(CMD_MACHINE_AND_SHOW, 2000);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(g_waitingForPartner, 1);
  EXPECT_EQ(g_nc.ncLineNumber, 4);  // the block after M50 waits
  ASSERT_TRUE(std::filesystem::is_regular_file(Path("waitfile")));
  // The file carries no content; that it exists is the whole signal, and deleting it is the
  // answer.
  EXPECT_EQ(std::filesystem::file_size(Path("waitfile")), 0u);
  EXPECT_NE(platform::GetWindowText(g_mainWindow).find(" - M50"), std::string::npos);
  std::filesystem::remove(Path("waitfile"));
  Tick(100);
  EXPECT_EQ(g_waitingForPartner, 0);
  for (int i = 0; i < 100 && g_runMode != 0; ++i) Tick(10);
  EXPECT_EQ(g_runMode, 0);
}

TEST_F(WaitFile, NotInLockStepWithoutDisplayOrWhileOptimising) {
  struct Case {
    const char* what;
    uint8_t syncMode;
    int32_t noDisplay;
    uint32_t command;
  };
  const Case cases[] = {
      {"lock step", 1, 0, CMD_MACHINE_AND_SHOW},
      {"no display", 0, 1, CMD_MACHINE_AND_SHOW},
      {"optimising", 0, 1, CMD_MACHINE_AND_OPTIMIZE},
  };
  for (const Case& c : cases) {
    WaitAtM50();
    // A barrier with one seat does not hold the run, so nothing but a wait file could keep this
    // case from ending.
    if (c.syncMode == 1) UseBarrier(1, 0);
    g_noDisplay = c.noDisplay;
    WriteProgram(WAIT_AT_M50);
    RunCommandToEnd(c.command, 5000);
    EXPECT_EQ(g_runMode, 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Path("waitfile"))) << c.what;
    g_syncMode = 0;
    g_noDisplay = 0;
  }
}

TEST_F(WaitFile, InMapFileModeTheMailboxReleaseEndsTheWait) {
  WaitAtM50();
  UseMailbox();
  WriteProgram(WAIT_AT_M50);
  Post(CMD_MACHINE_AND_SHOW);
  // A release lets the run go on to its next request; the file appears once the block with M50 is
  // done. Ten rounds are more than the six lines of the program.
  for (int i = 0; i < 10 && !std::filesystem::exists(Path("waitfile")); ++i) {
    ReleaseMailbox();
    Tick(1);
  }
  ASSERT_TRUE(std::filesystem::exists(Path("waitfile")));
  ASSERT_EQ(g_waitingForPartner, 1);
  for (int i = 0; i < 20 && g_runMode != 0; ++i) {
    ReleaseMailbox();
    Tick(1);
  }
  EXPECT_EQ(g_runMode, 0);
  // The file is still there, so it was the release and not a deletion that ended the wait.
  EXPECT_TRUE(std::filesystem::exists(Path("waitfile")));
}

TEST_F(WaitFile, AFileThatCannotBeMadeLetsTheRunGoOn) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  };
  const Case cases[] = {
      {"a folder of that name", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a link to a file not there", [](const std::string& p) { std::filesystem::create_symlink("gone/target", p); }},
  };
  for (const Case& c : cases) {
    WaitAtM50();
    // The obstacle has to be in place before the run, so that making the wait file fails when M50
    // is reached.
    c.plant(Path("waitfile"));
    WriteProgram(WAIT_AT_M50);
    RunCommandToEnd(CMD_MACHINE_AND_SHOW, 5000);
    EXPECT_EQ(g_runMode, 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Path("gone"))) << c.what;
    // This removes the empty folder or the link itself, not what the link points to, and frees the
    // name for the next case.
    std::filesystem::remove(Path("waitfile"));
  }
}

// ---- The blocks made at start-up ------------------------------------------------

class PartnerSyncStart : public StartedProgramTest {
 protected:
  void TearDown() override {
    StartedProgramTest::TearDown();
    // Shutting the program down releases the block but leaves its name in the system, where it
    // would outlast the test.
    platform::UnlinkSharedMemory(name_);
  }
  // Starts the program with the [Sync] keys replaced by `keys`.
  void StartWithSync(const std::string& keys) {
    std::string ini = ReadText(Path("vornak.ini"));
    const std::string old = "SYNC MODE=NO\nSHARE NAME=VORNAKSYNC\nSYNC TOTAL=0\nSYNC NO=0\n";
    const size_t at = ini.find(old);
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, old.size(), keys + "SHARE NAME=" + name_ + "\n");
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // Start reads it.
    std::ofstream(Path("vornak.ini"), std::ios::binary) << ini;
    Start();
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The process id keeps test processes running side by side off each other's blocks.
  std::string name_ = "vornak-test-" + std::to_string(getpid());
};

class PartnerSyncGroupSettings : public PartnerSyncStart, public testing::WithParamInterface<const char*> {};

TEST_P(PartnerSyncGroupSettings, OutOfRangeMakeNoBlockAndTheRunIsNotSynchronised) {
  StartWithSync(std::string("SYNC MODE=SYNC\n") + GetParam());
  EXPECT_EQ(g_syncMode, 0);
  EXPECT_EQ(g_syncBlock, nullptr);
  EXPECT_FALSE(std::filesystem::exists("/dev/shm/" + name_));
}

// Totals 0, 9 and 300 lie outside the accepted range, 300 also beyond what a byte can hold. In the
// last pair the total is good, but number 3 is above it.
INSTANTIATE_TEST_SUITE_P(PartnerSync, PartnerSyncGroupSettings,
                         testing::Values("SYNC TOTAL=0\nSYNC NO=1\n", "SYNC TOTAL=9\nSYNC NO=1\n",
                                         "SYNC TOTAL=300\nSYNC NO=1\n", "SYNC TOTAL=2\nSYNC NO=3\n"));

TEST_F(PartnerSyncStart, ABlockThatCannotBeOpenedTurnsSynchronisationOff) {
  // Linux does not open shared memory with a slash inside its name. The name is changed before
  // StartWithSync writes it into the settings.
  name_ = "bad/name";
  StartWithSync("SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=1\n");
  EXPECT_EQ(g_syncMode, 0);
  EXPECT_EQ(g_syncBlock, nullptr);
  EXPECT_EQ(Count(ReadText(Path("vornak.log")), "\"bad/name\" not opened"), 1u);
}

TEST_F(PartnerSyncStart, TheMailboxIsKeptAsFound) {
  platform::SharedMemory earlier;
  ASSERT_EQ(platform::OpenSharedMemory(name_, SYNC_MAP_FILE_BYTES, earlier), platform::SharedMemoryStatus::Ok);
  auto* bytes = static_cast<uint8_t*>(earlier.data);
  // Byte i holds i + 1, so byte 0 is 1 and byte 119 is 120; a block cleared at the start would
  // show 0 at both places.
  for (size_t i = 0; i < SYNC_MAP_FILE_BYTES; ++i) bytes[i] = static_cast<uint8_t>(i + 1);

  StartWithSync("SYNC MODE=MAPFILE\n");
  ASSERT_EQ(g_syncMode, 2);
  ASSERT_NE(g_syncMapFileBlock, nullptr);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_syncMapFileBlock)[0], 1);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_syncMapFileBlock)[119], 120);
  platform::CloseSharedMemory(earlier);
}

TEST_F(PartnerSyncStart, TheLockStepBlockIsZeroedAtStart) {
  platform::SharedMemory earlier;
  ASSERT_EQ(platform::OpenSharedMemory(name_, SYNC_BLOCK_BYTES, earlier), platform::SharedMemoryStatus::Ok);
  std::fill_n(static_cast<uint8_t*>(earlier.data), SYNC_BLOCK_BYTES, 5);

  StartWithSync("SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=2\n");
  ASSERT_EQ(g_syncMode, 1);
  ASSERT_NE(g_syncBlock, nullptr);
  // The bytes are read through the earlier mapping, which shows that the program opened this very
  // block and did not make another.
  for (int i = 0; i < SYNC_BLOCK_BYTES; ++i) EXPECT_EQ(static_cast<uint8_t*>(earlier.data)[i], 0) << i;
  platform::DestroyWindow(g_mainWindow);
  platform::headless::RunUntilIdle();
  ShutDownProgram();
  // The test has shut the program down itself, and the flag tells the fixture so before its
  // TearDown runs.
  started_ = false;
  // Released, not removed: a later instance finds the group's block.
  EXPECT_EQ(g_syncBlock, nullptr);
  EXPECT_TRUE(std::filesystem::exists("/dev/shm/" + name_));
  platform::CloseSharedMemory(earlier);
}

}  // namespace
