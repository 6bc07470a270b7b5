// The sound effects, held in memory so that a sound starts without a file
// access: twenty .wav files read once by LoadSounds and freed by FreeSounds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound.h"

// One sound: the whole .wav file as read (possibly empty).
struct SoundBlock {
  std::vector<uint8_t> bytes;
};

// Null while the file was not found.
extern SoundBlock* g_soundAirCut;      // "aircut1.wav"
extern SoundBlock* g_soundCutting;     // "cutting1.wav"
extern SoundBlock* g_soundGrinder1;    // "grinder1.wav"
extern SoundBlock* g_soundGrinder2;    // "grinder2.wav"
extern SoundBlock* g_soundGrindOff;    // "grindoff.wav"
extern SoundBlock* g_soundHake;        // "hake.wav"
extern SoundBlock* g_soundHera1;       // "hera1.wav"
extern SoundBlock* g_soundHera2;       // "hera2.wav"
extern SoundBlock* g_soundHeraOku;     // "heraoku.wav"
extern SoundBlock* g_soundKanOku;      // "kanoku.wav"
extern SoundBlock* g_soundPaper;       // "paper.wav"
extern SoundBlock* g_soundPaperOku;    // "paperoku.wav"
extern SoundBlock* g_soundPi;          // "pi.wav"
extern SoundBlock* g_soundPokin;       // "pokin.wav"
extern SoundBlock* g_soundToolChange;  // "toolchg.wav"
extern SoundBlock* g_soundPress;       // "press.wav"
extern SoundBlock* g_soundTouch;       // "touch.wav"
extern SoundBlock* g_soundWelding;     // "welding.wav"
extern SoundBlock* g_soundWeldOku;     // "weldoku.wav"
extern SoundBlock* g_soundWorkSet;     // "workset.wav"

// 1 once the sounds were loaded (until FreeSounds).
extern int32_t g_soundsLoaded;

// The sound files, in the order they are loaded.
struct SoundFile {
  SoundBlock** block;
  const char* name;
};
extern const SoundFile SOUND_FILES[20];

// Reads the first of "wav/" + name and name in the current folder, then both
// in g_programDir (each also under a name differing in case) whole into a
// new block stored in *block, replacing a block held before. A file found
// nowhere, or larger than a sound effect can be, leaves *block as it is.
void LoadWaveFile(SoundBlock** block, const char* name);

// Loads the twenty sounds when sound is on and they are not loaded yet.
void LoadSounds();

// Frees the twenty blocks when they were loaded.
void FreeSounds();

// Plays a block while sound is on; nothing for a null block or a malformed
// wave (the player checks the headers and sizes against the block).
void PlaySoundBlock(const SoundBlock* block, platform::SoundMode mode);
