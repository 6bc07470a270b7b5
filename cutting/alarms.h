// Alarm reporting: every alarm of a run reaches the user through ReportAlarm,
// as a message box (the NC path as text, the message as caption) or, in
// unattended runs, added to the program's open log entry as "(line) - message"
// (an entry with the NC path is begun when none is open) and noted for the
// exit status as an alarm.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The alarms of a run. 101..106 and 108 are the NC data errors (100 +
// NcErrorCode).
// Any other value, 0 included, reports nothing.
enum AlarmKind : int32_t {
  ALARM_NONE = 0,
  ALARM_G00_DAMAGE = 1,       // a cut during a rapid move
  ALARM_ARBOR = 2,            // the arbor touched the work
  ALARM_TOOL_LENGTH = 3,      // a cut above the effective flute length
  ALARM_BOTTOM = 4,           // a cut with the invalid part of the bottom
  ALARM_TAPER_SIDE = 5,       // the tool side (taper, shank, neck) touched the work
  ALARM_RAPID_FEED = 6,       // a cutting feed at or above the rapid feedrate
  ALARM_OVERLOAD = 7,         // a tool limit of the cut direction was exceeded
  ALARM_ATTACHMENT = 8,       // the attachment touched the work
  ALARM_NC_ERROR_BASE = 100,  // + NcErrorCode 1..6, 8
  ALARM_OVER_OFFSET = 107,
  ALARM_MOVE_RANGE = 108,
};

// The scratch buffer the alarm texts are composed in.
extern char g_scratchText[256];

// Reports one alarm of the given kind (toLog 0: box owned by `owner`;
// toLog 1: log entry). An alarm for the log while the log is closed is not
// written, but still noted for the exit status.
void ReportAlarm(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t kind);

// The common output step: the English or the Japanese text by the language,
// as box caption or after the "(line) - " prefix in the log. The texts are
// written as they stand, never used as a format.
void ReportAlarmText(platform::WindowHandle owner, int32_t toLog, const char* ncPath, const char* english,
                     const char* japanese);
