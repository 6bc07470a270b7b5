// The in-memory sounds: where a file is found, loading once, the project's
// own twenty sounds, and what plays.
#include "config/sounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "platform/headless/headless.h"
#include "tests/config/current_folder.h"
#include "tests/platform/temp_folder.h"

namespace {

// Used as the program folder in place of the temporary one. It ends in a slash, as the program
// folder set in SetUp does.
const std::string kProjectSounds = std::string(VORNAK_SOURCE_DIR) + "/data/";

// A missing block reads as "(none)", which keeps it apart from an empty block, whose text is
// empty.
std::string Text(const SoundBlock* block) {
  return block == nullptr ? "(none)" : std::string(block->bytes.begin(), block->bytes.end());
}

// Fixture with two search roots: here, which tests make the current folder, and prog, the program
// folder. Each has a wav subfolder. The sound blocks and flags are globals, so TearDown puts them
// back.
class ConfigSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    std::filesystem::create_directories(folder_.Join("here/wav"));
    std::filesystem::create_directories(folder_.Join("prog/wav"));
    SetProgramDir(folder_.Join("prog/"));
    g_soundOn = 1;
  }
  void TearDown() override {
    // Freed before the flag is cleared, since FreeSounds has nothing to free once the sounds count
    // as not loaded.
    FreeSounds();
    g_soundsLoaded = 0;
    g_soundOn = 0;
    g_programDir[0] = '\0';
    platform::headless::Uninstall();
  }
  static void SetProgramDir(const std::string& dir) {
    std::snprintf(g_programDir, sizeof g_programDir, "%s", dir.c_str());
  }
  // The pointer is reset as well as deleted, because LoadWaveFile leaves the handle as it was when
  // no file is found, and a stale pointer would then look like a result.
  static void Release(SoundBlock*& block) {
    delete block;
    block = nullptr;
  }

  TempFolder folder_;
};

// The search order is wav under the current folder, the current folder, wav under the program
// folder, the program folder. Place outranks spelling: here/wav/PI.WAV beats here/pi.wav although
// only the latter matches the requested case.
TEST_F(ConfigSoundTest, FileIsTakenFromTheFirstPlaceThatHasIt) {
  struct Case {
    const char* places[4];  // files present; the text of each is its place
    const char* expected;
  };
  const Case cases[] = {
      {{"here/wav/pi.wav", "here/pi.wav", "prog/wav/pi.wav", "prog/pi.wav"}, "here/wav/pi.wav"},
      {{"here/pi.wav", "prog/wav/pi.wav", "prog/pi.wav", nullptr}, "here/pi.wav"},
      {{"prog/wav/pi.wav", "prog/pi.wav", nullptr, nullptr}, "prog/wav/pi.wav"},
      {{"prog/pi.wav", nullptr, nullptr, nullptr}, "prog/pi.wav"},
      {{"here/wav/PI.WAV", "here/pi.wav", nullptr, nullptr}, "here/wav/PI.WAV"},
      {{"prog/Pi.wav", nullptr, nullptr, nullptr}, "prog/Pi.wav"},
  };
  CurrentFolderScope here(folder_.Join("here"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (const char* place : c.places) {
      // The content is the file's own relative path, so the loaded text names the place it came
      // from.
      if (place != nullptr) folder_.Write(place, place);
    }
    SoundBlock* block = nullptr;
    LoadWaveFile(&block, "pi.wav");
    EXPECT_EQ(Text(block), c.expected);
    Release(block);
    // Left in place, the first case's here/wav/pi.wav would win every later case.
    for (const char* place : c.places) {
      if (place != nullptr) std::filesystem::remove(folder_.Join(place));
    }
  }
}

TEST_F(ConfigSoundTest, MissingFileKeepsTheHandleAndAnEmptyFileGivesAnEmptyBlock) {
  CurrentFolderScope here(folder_.Join("here"));
  SoundBlock* block = nullptr;
  LoadWaveFile(&block, "pi.wav");
  EXPECT_EQ(block, nullptr);

  auto* earlier = new SoundBlock{{1, 2, 3}};
  block = earlier;
  LoadWaveFile(&block, "pi.wav");
  EXPECT_EQ(block, earlier) << "found nowhere: the handle keeps its value";

  folder_.Write("here/wav/pi.wav", "");
  LoadWaveFile(&block, "pi.wav");
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->bytes.empty());
  Release(block);

  // An empty program folder drops the last two places from the search, so prog/pi.wav is not found
  // although it exists.
  g_programDir[0] = '\0';
  folder_.Write("prog/pi.wav", "program");
  std::filesystem::remove(folder_.Join("here/wav/pi.wav"));
  LoadWaveFile(&block, "pi.wav");
  EXPECT_EQ(block, nullptr) << "no program folder known: only the current folder";
}

// The loaded flag is set only by a LoadSounds call made with sound on. A start with sound off
// therefore still allows loading later, when it is switched on.
TEST_F(ConfigSoundTest, TheProjectsTwentySoundsLoadOnceAndAreValidWaves) {
  SetProgramDir(kProjectSounds);
  CurrentFolderScope here(folder_.Join("here"));
  g_soundOn = 0;
  LoadSounds();
  EXPECT_EQ(g_soundsLoaded, 0);
  EXPECT_EQ(g_soundPi, nullptr) << "sound off at start-up loads nothing";

  g_soundOn = 1;
  LoadSounds();
  EXPECT_EQ(g_soundsLoaded, 1);
  for (const SoundFile& sound : SOUND_FILES) {
    SCOPED_TRACE(sound.name);
    ASSERT_NE(*sound.block, nullptr);
    platform::WaveInfo info;
    EXPECT_EQ(platform::ValidateWave((*sound.block)->bytes.data(), (*sound.block)->bytes.size(), &info),
              platform::WaveCheck::Ok);
    EXPECT_GT(info.dataSize, 0u);
  }
  // The ends of the table, index 0 and index 19, pin its order and its twenty entries.
  EXPECT_EQ(SOUND_FILES[0].block, &g_soundAirCut);
  EXPECT_STREQ(SOUND_FILES[19].name, "workset.wav");

  // Off and on again: the blocks stay, nothing is read a second time.
  SoundBlock* first = g_soundToolChange;
  // This is the first place searched, so a second read would pick up the changed text instead of
  // the project's wave.
  folder_.Write("here/wav/toolchg.wav", "changed");
  g_soundOn = 0;
  LoadSounds();
  g_soundOn = 1;
  LoadSounds();
  EXPECT_EQ(g_soundToolChange, first);
  EXPECT_NE(Text(g_soundToolChange), "changed");

  FreeSounds();
  EXPECT_EQ(g_soundsLoaded, 0);
  EXPECT_EQ(g_soundToolChange, nullptr);
  FreeSounds();  // not loaded: nothing to free
}

TEST_F(ConfigSoundTest, OnlyAWholeWavePlaysAndOnlyWhileSoundIsOn) {
  SetProgramDir(kProjectSounds);
  LoadSounds();
  ASSERT_NE(g_soundPi, nullptr);
  // With the last 40 bytes gone, the RIFF header announces more data than the block holds, so
  // validation must reject it.
  SoundBlock truncated{std::vector<uint8_t>(g_soundPi->bytes.begin(), g_soundPi->bytes.end() - 40)};
  SoundBlock empty;

  // Sound is on for these three calls, so the silence comes from the blocks themselves. The next
  // step reverses this: a whole wave with sound off.
  PlaySoundBlock(&truncated, platform::SoundMode::Async);
  PlaySoundBlock(&empty, platform::SoundMode::Async);
  PlaySoundBlock(nullptr, platform::SoundMode::Async);
  EXPECT_TRUE(platform::headless::SoundRecords().empty());

  g_soundOn = 0;
  PlaySoundBlock(g_soundPi, platform::SoundMode::Async);
  EXPECT_TRUE(platform::headless::SoundRecords().empty());

  g_soundOn = 1;
  PlaySoundBlock(g_soundPi, platform::SoundMode::AsyncLoop);
  auto records = platform::headless::SoundRecords();
  // One record in total: the four earlier calls left none, and the mode and full byte count reach
  // the platform unchanged.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].mode, platform::SoundMode::AsyncLoop);
  EXPECT_EQ(records[0].bytes, g_soundPi->bytes.size());
}

}  // namespace
