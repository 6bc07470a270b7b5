/*
 * Takes the line number stored for a picked cell, fetches that line's text and blinks it in the NC
 * strip. SearchPickedNcLine drives it: with an active reader plug-in the text comes from the
 * plug-in's records, otherwise from the program file. A plug-in has one stream, so a search during
 * a run closes it and afterwards reads it forward again to the run's line. The strip, the sound
 * and the waits all block the calling thread until the blinking ends.
 */
#include "app/nc_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/editor_link.h"
#include "app/run_control.h"
#include "app/run_state.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/text_lines.h"
#include "cutting/alarms.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "view/info_panel.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t kOffWorkLine = -99999999;
constexpr uint32_t kBlinkMs = 100;
constexpr uint32_t kSubMoveBlinkMs = 200;

// The mode reaches DrawNcLineInfo through g_ncInfoMode and stays set afterwards. The strip is
// flushed at once because the callers sleep between the blink's phases.
void ShowStrip(platform::WindowHandle window, int32_t mode) {
  g_ncInfoMode = mode;
  DrawNcLineInfo();
  const platform::Rect strip{g_ncLineLabelRect.left, g_ncLineLabelRect.top, g_ncLineTextRect.right,
                             g_ncLineLabelRect.bottom};
  platform::FlushFrontSurface(window, strip);
}

void SetCurrentText(std::string_view text) {
  text = platform::CutUtf8(text, sizeof g_currentNcText - 1);
  std::memcpy(g_currentNcText, text.data(), text.size());
  g_currentNcText[text.size()] = '\0';
}

// The reader plug-in's records read on the side until one carries line or
// `line` records were read; its text becomes the current NC text.
void ReadPluginRecordOfLine(const ReadPluginEntries& reader, int32_t line) {
  // During a run the stream is already open, so it is closed before being opened from the start.
  if (g_running != 0 && reader.close != nullptr) reader.close();
  if (reader.open != nullptr) {
    std::string path = g_ncPath;
    reader.open(path.data());
  }
  for (int32_t read = 0; read < line; ++read) {
    int32_t delivered = 0;
    ReadPluginPathRecordSide(delivered);
    if (delivered == 0) break;
    if (g_nc.pluginRecordLine != 0 && g_nc.pluginRecordLine == line) break;
  }
  if (reader.close != nullptr) reader.close();
}

// The run's stream back at the run's line: reopened and read forward until
// a record carries that line or as many records were read. False when the
// records end before it.
bool ReturnPluginRunToItsLine(const ReadPluginEntries& reader) {
  const int32_t runLine = g_nc.ncLineNumber;
  if (reader.open == nullptr) return false;
  std::string path = g_ncPath;
  reader.open(path.data());
  for (int32_t read = 0; read < runLine; ++read) {
    int32_t delivered = 0;
    ReadPluginPathRecord(delivered);
    if (delivered == 0) return false;
    if (g_nc.pluginRecordLine != 0 && g_nc.pluginRecordLine == runLine) break;
  }
  return true;
}

void SearchPluginLine(platform::WindowHandle window, int32_t line) {
  const ReadPluginEntries& reader = g_readPlugins[g_nc.activeReadPlugin];
  ReadPluginRecordOfLine(reader, line);
  // Without a run there is no stream to bring back. If it cannot be brought back, the run is ended
  // with an alarm.
  if (g_running == 0 || ReturnPluginRunToItsLine(reader)) return;
  ReportAlarmText(window, g_alarmToLog, g_ncPath, "The NC data does not exist.", "NCデータが存在しません。");
  FinishRun(window, 0, TIMER_RUN, TIMER_VIEW_SPIN);
}

// The synchronous sound also times the blank phase; with the sound off a 100 ms wait takes its
// place.
void PlayPiOrWait() {
  if (g_soundOn != 0) PlaySoundBlock(g_soundPi, platform::SoundMode::Sync);
  else platform::SleepMs(kBlinkMs);
}

void BlinkPickedLine(platform::WindowHandle window, int32_t line) {
  ShowStrip(window, NC_INFO_PICKED_LINE);
  // A positive line blinks twice with 100 ms shown before each blank, a negative one once with 200
  // ms.
  const int32_t blinks = line > 0 ? 2 : 1;
  for (int32_t i = 0; i < blinks; ++i) {
    platform::SleepMs(line > 0 ? kBlinkMs : kSubMoveBlinkMs);
    ShowStrip(window, NC_INFO_BLANK);
    PlayPiOrWait();
    ShowStrip(window, NC_INFO_PICKED_LINE);
  }
}

}  // namespace

bool ReadNcLineOfFile(const char* path, int32_t line, std::string* text, uint32_t* offset) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  TextLineSource source;
  StartTextLines(source, file);
  std::vector<char> buffer;
  uint32_t bytes = 0;
  bool found = false;
  for (int32_t n = 1; n <= line; ++n) {
    const size_t pending = PendingTextLineBytes(source);
    if (pending == 0) break;
    // Sized for each line, with one byte more for the terminator, so long lines are not split and
    // the count stays right.
    buffer.resize(pending + 1);
    const int32_t taken = ReadTextLine(source, buffer.data(), static_cast<int32_t>(pending));
    if (n < line) {
      bytes += static_cast<uint32_t>(taken);
      continue;
    }
    std::string_view read(buffer.data());
    // The line feed must go first, or the carriage return before it would not be last.
    if (!read.empty() && read.back() == '\n') read.remove_suffix(1);
    if (!read.empty() && read.back() == '\r') read.remove_suffix(1);
    *text = std::string(read);
    found = true;
  }
  std::fclose(file);
  *offset = bytes;
  return found;
}

void SearchPickedNcLine(platform::WindowHandle window) {
  if (g_ncSelected == 0) return;
  if (g_workHeights == nullptr) {
    ShowStrip(window, NC_INFO_NOT_CUT);
    return;
  }
  const int32_t picked = g_pickedCellLine;
  if (picked == kOffWorkLine || picked == 0) {
    ShowStrip(window, picked == 0 ? NC_INFO_NOT_CUT : NC_INFO_OFF_WORK);
    return;
  }
  const int32_t line = std::abs(picked);
  uint32_t offset = 0;
  // The range test also guards the index into g_readPlugins in SearchPluginLine.
  if (g_nc.activeReadPlugin >= 0 && g_nc.activeReadPlugin < PLUGIN_SLOTS) {
    SearchPluginLine(window, line);
  } else {
    std::string text;
    if (ReadNcLineOfFile(g_ncPath, line, &text, &offset)) SetCurrentText(text);
  }
  if (g_soundOn != 0) PlaySoundBlock(g_soundPi, platform::SoundMode::Sync);
  // Only an editor plug-in with jump2 gets the byte offset, which stays 0 for lines found through
  // a reader plug-in.
  if (g_editorShowsNc != 0) JumpEditorToLine(g_editorKind, line, g_editorPlugin.jump2 != nullptr ? offset : 0);
  // The signed pick is put back before the strip is drawn, whatever the calls above did to it.
  g_pickedCellLine = picked;
  BlinkPickedLine(window, picked);
}
