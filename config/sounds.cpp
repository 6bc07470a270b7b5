// The in-memory sound effects.
#include "config/sounds.h"

#include <cstdio>
#include <string>

#include "config/files.h"
#include "config/settings.h"

// Keeps each sound effect as a heap block behind a global pointer, with one table tying pointers
// to file names. LoadSounds and FreeSounds both walk that table, and g_soundsLoaded keeps them
// from repeating their work. A pointer stays null when its file could not be loaded, and
// PlaySoundBlock passes over it silently. The blocks are owned here, so a pointer taken from a
// global is dead after FreeSounds.
SoundBlock* g_soundAirCut;
SoundBlock* g_soundCutting;
SoundBlock* g_soundGrinder1;
SoundBlock* g_soundGrinder2;
SoundBlock* g_soundGrindOff;
SoundBlock* g_soundHake;
SoundBlock* g_soundHera1;
SoundBlock* g_soundHera2;
SoundBlock* g_soundHeraOku;
SoundBlock* g_soundKanOku;
SoundBlock* g_soundPaper;
SoundBlock* g_soundPaperOku;
SoundBlock* g_soundPi;
SoundBlock* g_soundPokin;
SoundBlock* g_soundToolChange;
SoundBlock* g_soundPress;
SoundBlock* g_soundTouch;
SoundBlock* g_soundWelding;
SoundBlock* g_soundWeldOku;
SoundBlock* g_soundWorkSet;

int32_t g_soundsLoaded = 0;

// With fewer than 20 entries the rest would be zero-filled, and loading and freeing would follow
// null pointers; change the size in sounds.h along with the list.
const SoundFile SOUND_FILES[20] = {
    {&g_soundAirCut, "aircut1.wav"},   {&g_soundCutting, "cutting1.wav"}, {&g_soundGrinder1, "grinder1.wav"},
    {&g_soundGrinder2, "grinder2.wav"}, {&g_soundGrindOff, "grindoff.wav"}, {&g_soundHake, "hake.wav"},
    {&g_soundHera1, "hera1.wav"},       {&g_soundHera2, "hera2.wav"},       {&g_soundHeraOku, "heraoku.wav"},
    {&g_soundKanOku, "kanoku.wav"},     {&g_soundPaper, "paper.wav"},       {&g_soundPaperOku, "paperoku.wav"},
    {&g_soundPi, "pi.wav"},             {&g_soundPokin, "pokin.wav"},       {&g_soundToolChange, "toolchg.wav"},
    {&g_soundPress, "press.wav"},       {&g_soundTouch, "touch.wav"},       {&g_soundWelding, "welding.wav"},
    {&g_soundWeldOku, "weldoku.wav"},   {&g_soundWorkSet, "workset.wav"},
};

namespace {

// A sound effect is short; a larger file is not taken into memory.
constexpr long kMaxSoundFileBytes = 16L * 1024 * 1024;

// Reads the open file whole; false when it cannot be read or is too large.
bool ReadWhole(FILE* file, std::vector<uint8_t>& bytes) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  long size = std::ftell(file);
  // ftell reports failure as a negative size, which must be caught before the cast to size_t. The
  // seek back is needed because the position is at the end.
  if (size < 0 || size > kMaxSoundFileBytes || std::fseek(file, 0, SEEK_SET) != 0) return false;
  bytes.resize(static_cast<size_t>(size));
  // An empty file counts as read; a short read counts as failure.
  return size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

void LoadWaveFile(SoundBlock** block, const char* name) {
  std::string file(name);
  std::string programDir(g_programDir);
  std::string candidates[4] = {"wav/" + file, file, "", ""};
  if (!programDir.empty()) {
    candidates[2] = programDir + "wav/" + file;
    candidates[3] = programDir + file;
  }
  for (const std::string& path : candidates) {
    // Without a program folder the last two candidates are empty and are skipped.
    if (path.empty()) continue;
    FILE* stream = OpenFileStream(path.c_str(), "rb");
    if (stream == nullptr) continue;
    auto* loaded = new SoundBlock;
    bool read = ReadWhole(stream, loaded->bytes);
    std::fclose(stream);
    if (!read) {
      delete loaded;
      // The first file that opens decides: if it cannot be read, later candidates are not tried.
      return;
    }
    // The old block goes only once the new one is complete, so a failed read keeps the previous
    // sound.
    delete *block;
    *block = loaded;
    return;
  }
}

void LoadSounds() {
  if (g_soundOn == 0 || g_soundsLoaded == 1) return;
  // Set whatever the outcome, so missing files are not searched for again until FreeSounds clears
  // it.
  g_soundsLoaded = 1;
  for (const SoundFile& sound : SOUND_FILES) LoadWaveFile(sound.block, sound.name);
}

void FreeSounds() {
  if (g_soundsLoaded == 0) return;
  for (const SoundFile& sound : SOUND_FILES) {
    // The pointer is cleared as well, since a later LoadWaveFile deletes whatever it still finds
    // there.
    delete *sound.block;
    *sound.block = nullptr;
  }
  g_soundsLoaded = 0;
}

void PlaySoundBlock(const SoundBlock* block, platform::SoundMode mode) {
  // Sound is checked at every play, so switching it off silences loaded blocks without freeing
  // them.
  if (g_soundOn == 0 || block == nullptr) return;
  platform::PlayWave(block->bytes.data(), block->bytes.size(), mode);
}
