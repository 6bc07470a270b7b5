/*
 * Turns an alarm kind into a worded message and sends it to a message box or to the log.
 * ReportAlarm picks the route: cut alarms take fixed texts from the tables here, while NC data
 * errors go through ReportNcError, which fills in a line, column or character where the text needs
 * one. The language is chosen at the time of the report, and the details come from g_nc and the
 * cut state, so an alarm must be reported before those move on. The routes end in ShowAlarmBox or
 * WriteLogAlarm, depending on toLog.
 */
#include "cutting/alarms.h"

#include <cstdio>
#include <string>

#include "config/controller_settings.h"
#include "config/exit_status.h"
#include "config/language.h"
#include "config/log.h"
#include "cutting/cut_results.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "platform/message_box.h"

char g_scratchText[256] = "";

namespace {

// "G00MODE" UNKNOWN: the path of a rapid move is not defined.
constexpr int32_t G00_MODE_UNKNOWN = 9;

struct AlarmTexts {
  const char* english;
  const char* japanese;
};

// Kinds 1 to 8 (index = kind).
constexpr AlarmTexts CUT_ALARM_TEXTS[9] = {
    {"", ""},
    {"The tool was dameged. (G00 interference)", "工具が破損しました(G00干渉)"},
    {"Arbor interfered.", "工具保持具が干渉しました"},
    {"Cut in an invalid part of tool length.", "有効刃長を越えて切削しました"},
    {"Cut in an invalid part of bottom.", "内径の無効部分で切削しました"},
    {"Tool side (*tapa*) interfered.", "工具側テーパ部が干渉しました"},
    {"RAPID Interference(Too fast Feedrate).", "早送り干渉(送り速度が速すぎます)"},
    {"", ""},  // kind 7 is worded by the cut direction
    {"Attachment interfered", "アタッチメントが干渉しました"},
};
// Replaces the kind 1 text when the path of the rapid move is undefined and the move has no Z
// part, so the interference is only a possibility.
constexpr AlarmTexts G00_POSSIBLE_TEXTS = {"G00 interference or it's possible",
                                           "G00干渉、もしくはその可能性があります"};
// Kind 7 by the cut direction: general, vertical, up-cut, down-cut.
constexpr AlarmTexts OVERLOAD_TEXTS[4] = {
    {"Too heavy Cutting. Tool was dameged.(General-Cut)", "工具が過負荷で破損しました(全面加工部)"},
    {"Too heavy Cutting. Tool was dameged.(Vertical-Cut)", "工具が過負荷で破損しました(垂直加工部)"},
    {"Too heavy Cutting. Tool was dameged.(Up-Cut)", "工具が過負荷で破損しました(アップカット部)"},
    {"Too heavy Cutting. Tool was dameged.(Down-Cut)", "工具が過負荷で破損しました(ダウンカット部)"},
};
// Each format takes one int, the NC line number. ReportFormatted fills both languages, so their
// arguments must stay alike.
constexpr AlarmTexts OVER_OFFSET_ALARM_FORMATS = {"Over Offset - Alarm(%dLine)",
                                                  "過剰オフセット - アラーム(%d行目)"};

// LanguageText takes the Japanese text first, the reverse of the field order in the text structs
// here.
const char* Choose(const NcErrorTexts& texts) { return LanguageText(texts.japanese, texts.english); }

// The direction is used as an index only from vertical to down-cut. Any other value, such as a
// negative one, falls back to entry 0, the general-cut text, which keeps the index inside the
// table.
AlarmTexts OverloadTexts() {
  const int32_t d = g_overloadCutDirection;
  return OVERLOAD_TEXTS[(d >= CUT_DIRECTION_VERTICAL && d <= CUT_DIRECTION_DOWN) ? d : 0];
}

// Adds "(line) - " and the message (text, not a format) to the program's open
// log entry, beginning one with the program's path when none is open, and
// notes the alarm for the exit status.
void WriteLogAlarm(const char* ncPath, const char* message) {
  const std::string text = "(" + std::to_string(g_nc.ncLineNumber) + ") - " + message;
  const char* path = ncPath != nullptr ? ncPath : "";
  NoteExitStatus(EXIT_STATUS_ALARMS, path + text);
  AppendLogEntry(path, text.c_str());
}

void ShowAlarmBox(platform::WindowHandle owner, const char* ncPath, const std::string& caption) {
  platform::MessageBox(owner, ncPath != nullptr ? ncPath : "", caption, platform::BoxOk | platform::BoxTopMost);
}

// Kind 103: the start code was never found.
void ReportStartCodeMissing(platform::WindowHandle owner, int32_t toLog, const char* ncPath) {
  // The code is passed to the format and joined to the box text as a string, so the single
  // character needs its own terminator.
  const char eor[2] = {g_eorChar, '\0'};
  if (toLog != 0) {
    snprintf(g_scratchText, sizeof g_scratchText, Choose(NC_ERROR_TEXTS[NC_ERROR_NO_START_CODE]), eor);
    WriteLogAlarm(ncPath, g_scratchText);
    return;
  }
  // The box wording is joined from two parts around the code, not formatted, so it needs no buffer
  // and cannot be cut short.
  ShowAlarmBox(owner, ncPath,
               std::string(Choose(NC_START_CODE_BOX_BEFORE)) + eor + Choose(NC_START_CODE_BOX_AFTER));
}

// Kinds 106 and 108: the box names the line, the log line has it in front.
void ReportLineError(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t error,
                     const NcErrorTexts& plain) {
  if (toLog != 0) {
    WriteLogAlarm(ncPath, Choose(plain));
    return;
  }
  char caption[256];
  // Only the box text is a format with the line number in it. The log branch uses the plain
  // wording because WriteLogAlarm already puts the line in front.
  snprintf(caption, sizeof caption, Choose(NC_ERROR_TEXTS[error]), g_nc.ncLineNumber);
  ShowAlarmBox(owner, ncPath, caption);
}

// Kinds 104, 105 and 107: the message formatted from the error record.
void ReportFormatted(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t kind) {
  char english[256];
  char japanese[256];
  // Kind 104 gives 4 and 105 gives 5, the two column errors. Kind 107 gives 7, which matches
  // neither and takes the line format below.
  const int32_t error = kind - ALARM_NC_ERROR_BASE;
  if (error == NC_ERROR_INVALID_CHARACTER || error == NC_ERROR_DOUBLE_POINT) {
    // The double-point texts take the column only; the character is ignored there.
    const NcErrorTexts& f = NC_ERROR_TEXTS[error];
    snprintf(english, sizeof english, f.english, g_nc.ncErrorColumn, g_nc.invalidCharacter);
    snprintf(japanese, sizeof japanese, f.japanese, g_nc.ncErrorColumn, g_nc.invalidCharacter);
  } else {
    snprintf(english, sizeof english, OVER_OFFSET_ALARM_FORMATS.english, g_nc.ncLineNumber);
    snprintf(japanese, sizeof japanese, OVER_OFFSET_ALARM_FORMATS.japanese, g_nc.ncLineNumber);
  }
  // Both languages are filled before the choice is made, in local buffers because ReportAlarmText
  // copies its message into g_scratchText and snprintf must not read from the buffer it writes.
  ReportAlarmText(owner, toLog, ncPath, english, japanese);
}

// Kinds 101 to 106 and 108.
void ReportNcError(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t error) {
  switch (error) {
    case NC_ERROR_ARC_RADII:
    case NC_ERROR_ZERO_FEED:
      // These two texts hold no values to fill in, so they go straight to the common output step.
      ReportAlarmText(owner, toLog, ncPath, NC_ERROR_TEXTS[error].english, NC_ERROR_TEXTS[error].japanese);
      break;
    case NC_ERROR_NO_START_CODE:
      ReportStartCodeMissing(owner, toLog, ncPath);
      break;
    case NC_ERROR_INVALID_CHARACTER:
    case NC_ERROR_DOUBLE_POINT:
      // The base is added back because ReportFormatted expects an alarm kind and subtracts it
      // again.
      ReportFormatted(owner, toLog, ncPath, ALARM_NC_ERROR_BASE + error);
      break;
    case NC_ERROR_OVER_OFFSET:
      ReportLineError(owner, toLog, ncPath, error, NC_OVER_OFFSET_PLAIN);
      break;
    case NC_ERROR_MOVE_RANGE:
      ReportLineError(owner, toLog, ncPath, error, NC_MOVE_RANGE_PLAIN);
      break;
    default:
      break;
  }
}

}  // namespace

void ReportAlarmText(platform::WindowHandle owner, int32_t toLog, const char* ncPath, const char* english,
                     const char* japanese) {
  const char* message = LanguageText(japanese, english);
  if (toLog != 0) {
    // Copying through "%s" keeps a percent sign in the message literal; a message over 255 bytes
    // is cut off. The texts passed in must not lie in g_scratchText itself.
    snprintf(g_scratchText, sizeof g_scratchText, "%s", message);
    WriteLogAlarm(ncPath, g_scratchText);
    return;
  }
  ShowAlarmBox(owner, ncPath, message);
}

void ReportAlarm(platform::WindowHandle owner, int32_t toLog, const char* ncPath, int32_t kind) {
  // This test and the overload test must come before the range test for kinds 1 to 8, which would
  // also match them: kind 1 would lose its softer wording, and kind 7 would show its empty table
  // entry.
  if (kind == ALARM_G00_DAMAGE && g_g00Mode == G00_MODE_UNKNOWN && g_rapidMoveHasZ == 0) {
    ReportAlarmText(owner, toLog, ncPath, G00_POSSIBLE_TEXTS.english, G00_POSSIBLE_TEXTS.japanese);
  } else if (kind == ALARM_OVERLOAD) {
    const AlarmTexts t = OverloadTexts();
    ReportAlarmText(owner, toLog, ncPath, t.english, t.japanese);
  } else if (kind >= ALARM_G00_DAMAGE && kind <= ALARM_ATTACHMENT) {
    ReportAlarmText(owner, toLog, ncPath, CUT_ALARM_TEXTS[kind].english, CUT_ALARM_TEXTS[kind].japanese);
  } else if (kind == ALARM_OVER_OFFSET) {
    // Kind 107 has no NcErrorCode of its own, so it is formatted directly and kept out of the NC
    // range below, which covers 101 to 106 and 108.
    ReportFormatted(owner, toLog, ncPath, kind);
  } else if ((kind > ALARM_NC_ERROR_BASE && kind < ALARM_OVER_OFFSET) || kind == ALARM_MOVE_RANGE) {
    // Kind 108, for example, becomes error code 8.
    ReportNcError(owner, toLog, ncPath, kind - ALARM_NC_ERROR_BASE);
  }
}
