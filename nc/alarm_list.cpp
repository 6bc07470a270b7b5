/*
 * Keeps one stream that the first listed corner opens and later ones append to, so a run without
 * such a corner leaves no new file.
 */
#include "nc/alarm_list.h"

#include "config/command_line_flags.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "nc/nc_state.h"
#include "platform/process.h"

FILE* g_alarmFile = nullptr;

void ListRadiusOffsetInterference(double radiusOffset, int32_t lineNumber, const char* lineText) {
  if (g_checkRadiusOffsetList != 1 && g_checkRadiusOffsetList != 2) return;
  if (g_alarmFile == nullptr) {
    g_alarmFile = OpenFileStream("alarm.txt", "w");
    if (g_alarmFile == nullptr) return;
    std::fputs("<<< ALARM INFORMATION >>>\n--------------", g_alarmFile);
  }
  std::fprintf(g_alarmFile, "\nINTERFERENCE IN RADIUS(%.3f) OFFSET\n", radiusOffset);
  std::fprintf(g_alarmFile, "%d:%s", lineNumber, lineText);
}

void CloseAlarmList() {
  // Cleared before the early return, so the flag is reset even when no list was opened.
  g_nc.radiusOffsetInterference = 0;
  if (g_alarmFile == nullptr) return;
  std::fclose(g_alarmFile);
  // Null makes the next entry start a new list.
  g_alarmFile = nullptr;
  // The list is written in the current folder under its fixed name.
  if (g_noDisplay == 0 && g_checkRadiusOffsetList == 2) platform::OpenWithDefaultProgram("alarm.txt");
}
