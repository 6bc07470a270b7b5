// Wave blocks: the RIFF/WAVE check, and what plays (headless records it).
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;

// Overwrites four bytes in place, lowest byte first, so they must already exist: 17 becomes 11 00
// 00 00 in hex.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Append(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Append16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A well-formed 16-bit stereo PCM file: an odd-sized "LIST" chunk with its pad
// byte, "fmt ", then "data" with `samples` frames.
std::vector<uint8_t> Wave(uint32_t samples = 4) {
  std::vector<uint8_t> b;
  Append(b, "RIFF");
  // Placeholder for the RIFF size, which is known only once all chunks are written and is filled
  // in at the end.
  Append32(b, 0);
  Append(b, "WAVE");
  Append(b, "LIST");
  // The size counts the three content bytes but not the pad byte, so a reader has to round up to
  // an even offset to find "fmt ".
  Append32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  Append(b, "fmt ");
  Append32(b, 16);
  Append16(b, 1);
  Append16(b, 2);
  Append32(b, 22050);
  Append32(b, 22050 * 4);
  Append16(b, 4);
  Append16(b, 16);
  Append(b, "data");
  Append32(b, samples * 4);
  b.insert(b.end(), samples * 4, 0x80);
  // The RIFF size leaves out its own tag and size field. With four frames the block has 72 bytes,
  // so 64 is stored.
  Put32(b, 4, static_cast<uint32_t>(b.size() - 8));
  return b;
}

// Scans bytes from offset 12, just past the RIFF header, and does not walk the chunks. A missing
// tag gives 0, which is the offset of "RIFF" itself, so callers must ask for a tag that is
// present.
size_t Find(const std::vector<uint8_t>& b, const char* tag) {
  for (size_t i = 12; i + 4 <= b.size(); ++i) {
    if (std::memcmp(b.data() + i, tag, 4) == 0) return i;
  }
  return 0;
}

TEST(PlatformUiSound, WaveBlocksAreCheckedAgainstTheirHeadersAndSizes) {
  WaveInfo info;
  std::vector<uint8_t> good = Wave();
  ASSERT_EQ(ValidateWave(good.data(), good.size(), &info), WaveCheck::Ok);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.sampleRate, 22050u);
  EXPECT_EQ(info.bitsPerSample, 16);
  EXPECT_EQ(info.dataSize, 16u);
  // "data" is the last chunk, so its content starts at 72 - 16 = 56.
  EXPECT_EQ(info.dataOffset, good.size() - 16);

  struct Case {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
    WaveCheck expected;
  };
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, WaveCheck::TooShort},
      {"header only", [](std::vector<uint8_t>& b) { b.resize(11); }, WaveCheck::TooShort},
      {"not riff", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, WaveCheck::NotRiff},
      {"not wave", [](std::vector<uint8_t>& b) { b[8] = 'A'; }, WaveCheck::NotRiff},
      {"riff size past block", [](std::vector<uint8_t>& b) { b.resize(b.size() - 2); }, WaveCheck::BadRiffSize},
      {"riff size huge", [](std::vector<uint8_t>& b) { Put32(b, 4, 0xFFFFFFF0u); }, WaveCheck::BadRiffSize},
      {"data size past riff", [](std::vector<uint8_t>& b) { Put32(b, Find(b, "data") + 4, 17); }, WaveCheck::BadChunk},
      {"chunk size overflow", [](std::vector<uint8_t>& b) { Put32(b, Find(b, "LIST") + 4, 0xFFFFFFFFu); },
       WaveCheck::BadChunk},
      {"no format", [](std::vector<uint8_t>& b) { std::memcpy(&b[Find(b, "fmt ")], "junk", 4); }, WaveCheck::NoFormat},
      {"format too short", [](std::vector<uint8_t>& b) {
         // "fmt " sits at 24 and is cut to 8 bytes, so the next chunk is expected at 40. An empty
         // "pad2" header placed there leads on to "data" at 48, which keeps the chunk chain intact
         // and leaves the short format as the only fault.
         size_t at = Find(b, "fmt ");
         Put32(b, at + 4, 8);
         std::memcpy(&b[at + 16], "pad2", 4);
         Put32(b, at + 20, 0);
       }, WaveCheck::NoFormat},
      {"no channels", [](std::vector<uint8_t>& b) { b[Find(b, "fmt ") + 10] = 0; }, WaveCheck::BadFormat},
      {"block align wrong", [](std::vector<uint8_t>& b) { b[Find(b, "fmt ") + 20] = 3; }, WaveCheck::BadFormat},
      {"no data", [](std::vector<uint8_t>& b) { std::memcpy(&b[Find(b, "data")], "junk", 4); }, WaveCheck::NoData},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh block, so damage does not carry over. The null info argument shows
    // that a caller may ask for the verdict alone.
    std::vector<uint8_t> block = Wave();
    c.spoil(block);
    EXPECT_EQ(ValidateWave(block.data(), block.size(), nullptr), c.expected) << c.name;
  }
  EXPECT_EQ(ValidateWave(nullptr, 100, nullptr), WaveCheck::TooShort);

  // Trailing bytes after the RIFF body do not matter.
  std::vector<uint8_t> trailing = Wave();
  // The block grows to 73 bytes while the RIFF size still says 64. A block may be longer than its
  // header claims, but not shorter.
  trailing.push_back(0);
  EXPECT_EQ(ValidateWave(trailing.data(), trailing.size(), nullptr), WaveCheck::Ok);
}

using PlatformUiSoundPlay = uitest::HeadlessUi;

TEST_F(PlatformUiSoundPlay, AMalformedBlockPlaysNothingAndPlaysAreRecorded) {
  std::vector<uint8_t> good = Wave(100);
  std::vector<uint8_t> bad = good;
  // Ten bytes fewer than the RIFF size promises, so the block is refused and leaves no record.
  bad.resize(bad.size() - 10);
  EXPECT_FALSE(PlayWave(bad.data(), bad.size(), SoundMode::Async));
  EXPECT_FALSE(PlayWave(nullptr, 0, SoundMode::Async));
  EXPECT_TRUE(headless::SoundRecords().empty());

  EXPECT_TRUE(PlayWave(good.data(), good.size(), SoundMode::AsyncLoop));
  StopSound();
  PlayErrorSound();
  std::vector<headless::SoundRecord> sounds = headless::SoundRecords();
  // Stopping and the error sound are recorded in sequence with the wave, whose 100 frames of 4
  // bytes give the 400 checked below.
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0].kind, headless::SoundRecord::Kind::Wave);
  EXPECT_EQ(sounds[0].mode, SoundMode::AsyncLoop);
  EXPECT_EQ(sounds[0].info.dataSize, 400u);
  EXPECT_EQ(sounds[1].kind, headless::SoundRecord::Kind::Stop);
  EXPECT_EQ(sounds[2].kind, headless::SoundRecord::Kind::ErrorSound);
}

}  // namespace
