#include "nc/alarm_list.h"

#include "app/command_line.h"
#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "platform/process.h"

FILE* g_alarmFile = nullptr;

void CloseAlarmList() {
  g_nc.radiusOffsetInterference = 0;
  if (g_alarmFile == nullptr) return;
  std::fclose(g_alarmFile);
  g_alarmFile = nullptr;
  // The list is written in the current folder under its fixed name.
  if (g_noDisplay == 0 && g_checkRadiusOffsetList == 2) platform::OpenWithDefaultProgram("alarm.txt");
}
