// Sounds held in memory: the RIFF/WAVE check, then playback by the backend.
#include "platform/sound.h"

#include <cstring>

#include "platform/window_backend.h"

namespace platform {
namespace {

// Builds the value lowest byte first, as RIFF stores it, whatever the machine's byte order or the
// alignment of p: bytes 24 08 00 00 (hex) give 0x0824 = 2084.
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr uint16_t kFormatPcm = 1;

WaveCheck ReadFormat(const uint8_t* body, uint32_t size, WaveInfo* info) {
  // The last field read below ends at byte 16, so a shorter body would be read past its end.
  if (size < 16) return WaveCheck::NoFormat;
  info->format = Read16(body);
  info->channels = Read16(body + 2);
  info->sampleRate = Read32(body + 4);
  info->blockAlign = Read16(body + 12);
  info->bitsPerSample = Read16(body + 14);
  if (info->channels == 0 || info->sampleRate == 0 || info->blockAlign == 0) return WaveCheck::BadFormat;
  if (info->format == kFormatPcm) {
    uint16_t bits = info->bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return WaveCheck::BadFormat;
    // For PCM one frame must hold one sample per channel: 2 channels of 16 bits need 2 * (16 / 8)
    // = 4 bytes. Other formats pass with the zero checks alone.
    if (info->blockAlign != info->channels * (bits / 8)) return WaveCheck::BadFormat;
  }
  return WaveCheck::Ok;
}

}  // namespace

WaveCheck ValidateWave(const uint8_t* block, size_t size, WaveInfo* info) {
  WaveInfo found;
  if (!block || size < 12) return WaveCheck::TooShort;
  if (!IsTag(block, "RIFF") || !IsTag(block + 8, "WAVE")) return WaveCheck::NotRiff;
  uint32_t riffSize = Read32(block + 4);
  // The RIFF size counts from byte 8, so it includes the 4 bytes of "WAVE". The size check above
  // keeps size - 8 from wrapping.
  if (riffSize < 4 || riffSize > size - 8) return WaveCheck::BadRiffSize;
  size_t end = 8 + static_cast<size_t>(riffSize);
  bool haveFormat = false;
  size_t at = 12;
  // A missing last pad byte leaves at one past end, which "<" also stops.
  while (at < end) {
    if (end - at < 8) return WaveCheck::BadChunk;
    uint32_t chunkSize = Read32(block + at + 4);
    size_t body = at + 8;
    // Compares with the bytes left instead of adding to body, so a huge chunkSize cannot overflow
    // the sum.
    if (chunkSize > end - body) return WaveCheck::BadChunk;
    if (IsTag(block + at, "fmt ") && !haveFormat) {
      WaveCheck format = ReadFormat(block + body, chunkSize, &found);
      if (format != WaveCheck::Ok) return format;
      haveFormat = true;
    } else if (IsTag(block + at, "data")) {
      if (!haveFormat) return WaveCheck::NoFormat;
      found.dataOffset = body;
      found.dataSize = chunkSize;
      // Written only on success; on any other result the caller's info stays as it was.
      if (info) *info = found;
      return WaveCheck::Ok;
    }
    // Chunks are padded to an even size; the last pad byte may be missing.
    at = body + chunkSize + (chunkSize & 1u);
  }
  return haveFormat ? WaveCheck::NoData : WaveCheck::NoFormat;
}

bool PlayWave(const uint8_t* block, size_t size, SoundMode mode) {
  WaveInfo info;
  if (ValidateWave(block, size, &info) != WaveCheck::Ok) return false;
  WindowBackend* backend = CurrentWindowBackend();
  if (!backend) return false;
  backend->PlayWave(block, size, info, mode);
  return true;
}

void StopSound() {
  if (WindowBackend* backend = CurrentWindowBackend()) backend->StopSound();
}

void PlayErrorSound() {
  if (WindowBackend* backend = CurrentWindowBackend()) backend->PlayErrorSound();
}

}  // namespace platform
