// Sounds held in memory: a whole .wav file as a block of bytes. A block is
// checked before it plays; a malformed one plays nothing. One sound plays at a
// time: a new one replaces the one that plays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class WaveCheck {
  Ok,
  TooShort,        // shorter than a RIFF header
  NotRiff,         // no "RIFF" ... "WAVE" header
  BadRiffSize,     // the RIFF size runs past the block or is too small
  BadChunk,        // a chunk's size runs past the RIFF body
  NoFormat,        // no "fmt " chunk (or one too short) before the data
  BadFormat,       // channels, rate, bits or block alignment impossible
  NoData,          // no "data" chunk
};

// What the format chunk says and where the samples are.
struct WaveInfo {
  uint16_t format = 0;        // 1 = PCM
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint16_t blockAlign = 0;
  size_t dataOffset = 0;      // offset of the samples in the block
  size_t dataSize = 0;        // bytes of samples
};

// Checks the RIFF/WAVE headers and every chunk size against the block.
WaveCheck ValidateWave(const uint8_t* block, size_t size, WaveInfo* info);

enum class SoundMode {
  Async,      // starts and returns
  AsyncLoop,  // starts, repeats until stopped
  Sync,       // returns when the sound has ended
};

// Plays a wave block; false (and nothing plays) when it is malformed or absent.
bool PlayWave(const uint8_t* block, size_t size, SoundMode mode);
// Stops the sound that plays, looping or not (also serves to purge all sounds).
void StopSound();
// The desktop's error sound ("SystemHand").
void PlayErrorSound();

}  // namespace platform
