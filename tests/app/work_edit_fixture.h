// A started program with a block work of nx x ny nodes at pitch 1 (origin
// 0, 0, base Z -5, top 0), the backup pair kept, the work dialogs scripted
// through their seams, and the sounds the commands play.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "app/work_dialog_seams.h"
#include "app/work_edit_commands.h"
#include "config/sounds.h"
#include "tests/app/command_fixture.h"
#include "work/work_backup.h"
#include "work/work_edits.h"

class WorkEditFixture : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_languageEnglish = 1;
    ResetWorkDialogSeams();
    ResetWorkEditSettings();
    ResetBackgroundJobs();
    g_soundOn = 0;
  }
  void TearDown() override {
    ResetWorkDialogSeams();
    ResetBackgroundJobs();
    FreeTestSounds();
    CommandTest::TearDown();
  }

  void Block(int nx, int ny) {
    g_keepBackupLayers = 1;
    g_autoWorkPitch = 0;
    g_workPitchSetting = 1.0;
    const double min[3] = {0.0, 0.0, -5.0};
    const double max[3] = {nx - 1.0, ny - 1.0, 0.0};
    ASSERT_EQ(BuildBlockWork(min, max), BlockResult::Built);
    ASSERT_EQ(g_workNx, nx);
    ASSERT_EQ(g_workNy, ny);
  }
  float& Height(int ix, int iy) { return g_workHeights[iy * g_workNx + ix]; }

  // Every sound block a distinct one-byte-tagged wave, so that the records
  // tell them apart by size; sound on.
  void UseTestSounds() {
    g_soundOn = 1;
    size_t extra = 0;
    for (const SoundFile& file : SOUND_FILES) {
      delete *file.block;
      *file.block = new SoundBlock{Wave(++extra)};
      names_[(*file.block)->bytes.size()] = file.name;
    }
    testSounds_ = true;
  }
  void FreeTestSounds() {
    if (!testSounds_) return;
    for (const SoundFile& file : SOUND_FILES) {
      delete *file.block;
      *file.block = nullptr;
    }
    testSounds_ = false;
  }
  // The sounds played since the records were cleared: "name/mode" or "stop".
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& r : platform::headless::SoundRecords()) {
      if (r.kind == platform::headless::SoundRecord::Kind::Stop) {
        out.push_back("stop");
        continue;
      }
      const char* mode = r.mode == platform::SoundMode::Sync ? "sync"
                         : r.mode == platform::SoundMode::AsyncLoop ? "loop" : "async";
      out.push_back(names_[r.bytes] + "/" + mode);
    }
    return out;
  }

  static intptr_t Ok(platform::WindowHandle) { return 1; }

 private:
  // A PCM wave of `samples` extra bytes of silence.
  static std::vector<uint8_t> Wave(size_t samples) {
    std::vector<uint8_t> w;
    auto put32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto put16 = [&w](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
    const uint32_t data = static_cast<uint32_t>(2 * samples);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    put32(36 + data);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put32(data);
    w.insert(w.end(), data, 0);
    return w;
  }
  std::map<size_t, std::string> names_;
  bool testSounds_ = false;
};
