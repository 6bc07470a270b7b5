// Sounds on the desktop's default ALSA device. One sound plays at a time on
// a thread of its own; a new one (or StopWave) stops it first. A desktop
// without a sound device plays nothing.
#include <alsa/asoundlib.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

std::mutex g_playerMutex;
std::thread g_player;
std::atomic<bool> g_stop{false};

// The ALSA sample format of a wave format, or UNKNOWN when it has none.
snd_pcm_format_t SampleFormat(const WaveInfo& info) {
  if (info.format == 3 && info.bitsPerSample == 32) return SND_PCM_FORMAT_FLOAT_LE;
  if (info.format != 1) return SND_PCM_FORMAT_UNKNOWN;
  switch (info.bitsPerSample) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
  }
}

void Play(std::vector<uint8_t> samples, WaveInfo info, snd_pcm_format_t format, bool loop) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
  if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, info.channels, info.sampleRate, 1, 100000) < 0) {
    snd_pcm_close(pcm);
    return;
  }
  const snd_pcm_uframes_t frames = samples.size() / info.blockAlign;
  const snd_pcm_uframes_t chunk = std::max<snd_pcm_uframes_t>(info.sampleRate / 20, 1);
  do {
    for (snd_pcm_uframes_t done = 0; done < frames && !g_stop;) {
      snd_pcm_sframes_t written =
          snd_pcm_writei(pcm, samples.data() + done * info.blockAlign, std::min(chunk, frames - done));
      if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
      if (written < 0) {
        g_stop = true;
        break;
      }
      done += static_cast<snd_pcm_uframes_t>(written);
    }
  } while (loop && !g_stop);
  if (g_stop) {
    snd_pcm_drop(pcm);
  } else {
    snd_pcm_drain(pcm);
  }
  snd_pcm_close(pcm);
}

void StopLocked() {
  g_stop = true;
  if (g_player.joinable()) g_player.join();
  g_stop = false;
}

}  // namespace

void PlayWaveBlock(const uint8_t* block, size_t size, const WaveInfo& info, SoundMode mode) {
  std::lock_guard<std::mutex> lock(g_playerMutex);
  StopLocked();
  snd_pcm_format_t format = SampleFormat(info);
  if (format == SND_PCM_FORMAT_UNKNOWN || info.blockAlign == 0 || info.dataOffset + info.dataSize > size) return;
  std::vector<uint8_t> samples(block + info.dataOffset, block + info.dataOffset + info.dataSize);
  if (mode == SoundMode::Sync) {
    Play(std::move(samples), info, format, false);
    return;
  }
  g_player = std::thread(Play, std::move(samples), info, format, mode == SoundMode::AsyncLoop);
}

void StopWave() {
  std::lock_guard<std::mutex> lock(g_playerMutex);
  StopLocked();
}

}  // namespace platform::qt
