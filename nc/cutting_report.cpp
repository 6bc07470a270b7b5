/*
 * Writes a text report on the current NC program: lengths, times, extents, feeds and the codes and
 * tools used. WriteCuttingInformationReport builds the output path, opens the file and either
 * copies the template, with each known "$" key replaced by its value, or writes a short fixed text
 * when no template opens. Key lookup goes through one ordered table, and each value writer prints
 * straight to the output stream. The figures are read from shared globals as they stand at the
 * call, so the run's totals must be in place beforehand.
 */
#include "nc/cutting_report.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "app/run_state.h"
#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "config/language.h"
#include "config/log.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "config/text_lines.h"
#include "config/tool_records.h"
#include "nc/data_check.h"
#include "nc/machining_time.h"
#include "nc/nc_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

constexpr const char* TEMPLATE_NAME = "verify_form.def";
constexpr int32_t TEMPLATE_LINE_BYTES = 1023;  // a line read into 1024 bytes
// Compared for exact equality: a g_rapidFeedrate holding this value prints as "NO" instead of a
// number.
constexpr double RAPID_FEEDRATE_NONE = 999999999.0;
constexpr int32_t FIRST_WORK_SYSTEM_G = 54;
constexpr int32_t LAST_WORK_SYSTEM_G = 59;

// Adding a half and truncating gives the nearest whole number for values from 0 up: 12.4 becomes
// 12 and 12.5 becomes 13.
int32_t Round(double v) { return static_cast<int32_t>(v + 0.5); }

// ---- Values ---------------------------------------------------------------

// The marked numbers first..last of table as "%02d" joined by ",", or "None".
void WriteCodeList(FILE* out, const uint8_t* table, int32_t first, int32_t last) {
  // Set once a number has been written; it decides whether the next one takes a leading comma, and
  // whether "None" is due at the end. Marks at 5 and 12 give "05,12".
  bool any = false;
  for (int32_t n = first; n <= last; ++n) {
    if (table[n] == 0) continue;
    std::fprintf(out, any ? ",%02d" : "%02d", n);
    any = true;
  }
  if (!any) std::fputs("None", out);
}

void WriteToolList(FILE* out) {
  // Without a tool table or magazine there is nothing to index. Otherwise g_toolUsed is read up to
  // and including g_maxMagazine, so it must hold one entry more than that number.
  if (g_toolUsed == nullptr || g_maxMagazine < 1) {
    std::fputs("None", out);
    return;
  }
  WriteCodeList(out, g_toolUsed, 1, g_maxMagazine);
}

// The FANUC work systems G54..G59; their marks are cleared afterwards.
void WriteWorkSystemCodes(FILE* out) {
  WriteCodeList(out, g_nc.usedGCodes, FIRST_WORK_SYSTEM_G, LAST_WORK_SYSTEM_G);
  // Clearing the marks makes key order in the template matter: a "$GCODE" after "$GCODEW" no
  // longer lists 54 to 59, one before it still does, and a second "$GCODEW" writes "None".
  for (int32_t g = FIRST_WORK_SYSTEM_G; g <= LAST_WORK_SYSTEM_G; ++g) g_nc.usedGCodes[g] = 0;
}

void WriteFileSize(FILE* out) {
  platform::FileStamp stamp;
  // A file whose stamp can't be read is reported with size 0.
  const uint64_t size = platform::GetFileStamp(g_ncPath, stamp) ? stamp.size : 0;
  // Below 2^32 the cast to unsigned loses nothing and the number is padded to nine columns; larger
  // sizes are printed in full without padding.
  if (size < (uint64_t{1} << 32)) {
    std::fprintf(out, "%9u", static_cast<unsigned>(size));
  } else {
    std::fprintf(out, "%" PRIu64, size);
  }
}

void WriteWorkRow(FILE* out, int32_t row) {
  // A row outside the table writes nothing; the callers still take its digits out of the template
  // text.
  if (row < 0 || row >= WORK_COORDINATE_ROWS) return;
  const float* w = g_workOffsets[row];
  std::fprintf(out, "(%9.3f,%9.3f,%9.3f)", w[0], w[1], w[2]);
}

// ---- Keys -----------------------------------------------------------------

enum class Key {
  DCode, HCode, TCode, GCodeW, GCode, MCode,
  Nc, Ttl, Ctl, Mtl,
  // In the length and time keys, R and F read the rapid-like and cutting totals, while 1 and 2
  // read the rapid and feed totals. The key without a suffix adds the totals of 1 and 2.
  LenR, LenF, Len1, Len2, Len,
  TimeR, TimeF, Time1, Time2, Time,
  HmsR, HmsF, Hms1, Hms2, Hms,
  CutMax, PathMax, MaxS, CutMin, PathMin,
  MaxF2, MaxF, MinF, RapidFeedrate, RapidF,
  Size, Lines, WorkSystem, WorkRow,
};

struct KeyEntry {
  const char* text;
  Key key;
  int32_t axis;  // extents and rapids: the axis
};

// In the order they are tested: a key stands before every key that is its prefix.
constexpr KeyEntry KEYS[] = {
    {"$DCODE", Key::DCode, 0},   {"$HCODE", Key::HCode, 0},   {"$TCODE", Key::TCode, 0},
    {"$GCODEW", Key::GCodeW, 0}, {"$GCODE", Key::GCode, 0},   {"$MCODE", Key::MCode, 0},
    {"$NC", Key::Nc, 0},         {"$TTL", Key::Ttl, 0},       {"$CTL", Key::Ctl, 0},
    {"$MTL", Key::Mtl, 0},       {"$LENR", Key::LenR, 0},     {"$LENF", Key::LenF, 0},
    {"$LEN1", Key::Len1, 0},     {"$LEN2", Key::Len2, 0},     {"$LEN", Key::Len, 0},
    {"$TIMER", Key::TimeR, 0},   {"$TIMEF", Key::TimeF, 0},   {"$TIME1", Key::Time1, 0},
    {"$TIME2", Key::Time2, 0},   {"$TIME", Key::Time, 0},     {"$TIMR", Key::HmsR, 0},
    {"$TIMF", Key::HmsF, 0},     {"$TIM1", Key::Hms1, 0},     {"$TIM2", Key::Hms2, 0},
    {"$TIM", Key::Hms, 0},       {"$MAXX2", Key::CutMax, 0},  {"$MAXY2", Key::CutMax, 1},
    {"$MAXZ2", Key::CutMax, 2},  {"$MAXX", Key::PathMax, 0},  {"$MAXY", Key::PathMax, 1},
    {"$MAXZ", Key::PathMax, 2},  {"$MAXS", Key::MaxS, 0},     {"$MINX2", Key::CutMin, 0},
    {"$MINY2", Key::CutMin, 1},  {"$MINZ2", Key::CutMin, 2},  {"$MINX", Key::PathMin, 0},
    {"$MINY", Key::PathMin, 1},  {"$MINZ", Key::PathMin, 2},  {"$MAXF2", Key::MaxF2, 0},
    {"$MAXF", Key::MaxF, 0},     {"$MINF", Key::MinF, 0},     {"$RAPIDFEEDRATE", Key::RapidFeedrate, 0},
    {"$RAPIDFX", Key::RapidF, 0}, {"$RAPIDFY", Key::RapidF, 1}, {"$RAPIDFZ", Key::RapidF, 2},
    {"$SIZE", Key::Size, 0},     {"$LINES", Key::Lines, 0},   {"$G5", Key::WorkSystem, 0},
    {"$WK", Key::WorkRow, 0},
};

// Returns the first table entry that the text at this point begins with, ignoring case, or null.
// Because the first match wins, "$MAXX2" must be tested before "$MAXX", or the "2" would be left
// behind as plain text.
const KeyEntry* FindKey(const char* at) {
  for (const KeyEntry& entry : KEYS) {
    // On other controllers "$GCODEW" therefore matches "$GCODE", and its "W" is copied as ordinary
    // text.
    if (entry.key == Key::GCodeW && g_controllerProduct != PRODUCT_FANUC) continue;
    const size_t n = std::strlen(entry.text);
    // The length test comes first so that the view of n characters can't reach past the end of the
    // line.
    if (std::strlen(at) >= n && platform::StartsWithIgnoringCase(std::string_view(at, n), entry.text)) {
      return &entry;
    }
  }
  return nullptr;
}

void WriteInt(FILE* out, double v) { std::fprintf(out, "%7d", Round(v)); }
// Each part is rounded before adding, so the total agrees with the two parts as printed: 10.4 and
// 10.4 give 20, not 21.
void WriteSum(FILE* out, double a, double b) { std::fprintf(out, "%7d", Round(a) + Round(b)); }
void WriteTruncated(FILE* out, double v) { std::fprintf(out, "%7d", static_cast<int32_t>(v)); }
void WriteExtent(FILE* out, double v) { std::fprintf(out, "%9.3f", v); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "$G5" and a digit n: the row of G5n. Returns the characters taken after the key.
size_t WriteWorkSystem(FILE* out, const char* after) {
  // With no digit nothing is taken, and the character after the key is copied as text.
  if (!IsDigit(after[0])) return 0;
  const int32_t n = after[0] - '0';
  // G54 to G59 are rows 1 to 6, so "$G54" writes row 1. Digits 0 to 3 write nothing but are still
  // consumed.
  if (n >= 4) WriteWorkRow(out, n - 3);
  return 1;
}

// "$WK" and a row number. Returns the characters taken after the key.
size_t WriteWorkRowKey(FILE* out, const char* after) {
  size_t digits = 0;
  int32_t row = 0;
  for (; IsDigit(after[digits]); ++digits) {
    // The number stops growing once it is past the last row, so a long run of digits can't
    // overflow. The remaining digits are still counted and skipped, and WriteWorkRow then rejects
    // the row.
    if (row < WORK_COORDINATE_ROWS) row = row * 10 + (after[digits] - '0');
  }
  if (digits > 0) WriteWorkRow(out, row);
  return digits;
}

// Writes the value of a key; returns the characters taken after the key text.
size_t WriteKeyValue(FILE* out, const KeyEntry& entry, const char* after) {
  // Only the extent and rapid keys use the axis; it is 0 in the other entries.
  const int32_t a = entry.axis;
  switch (entry.key) {
    case Key::DCode: WriteCodeList(out, g_usedDNumbers, 1, USED_OFFSET_NUMBERS - 1); break;
    case Key::HCode: WriteCodeList(out, g_usedHNumbers, 1, USED_OFFSET_NUMBERS - 1); break;
    case Key::TCode: WriteToolList(out); break;
    case Key::GCodeW: WriteWorkSystemCodes(out); break;
    case Key::GCode: WriteCodeList(out, g_nc.usedGCodes, 0, USED_CODE_COUNT - 1); break;
    case Key::MCode: WriteCodeList(out, g_nc.usedMCodes, 0, USED_CODE_COUNT - 1); break;
    case Key::Nc: std::fputs(g_ncPath, out); break;
    case Key::Ttl: std::fputs(g_ttlPath, out); break;
    case Key::Ctl: std::fputs(g_ctlPath, out); break;
    case Key::Mtl: std::fputs(g_mtlPath, out); break;
    case Key::LenR: WriteInt(out, g_rapidLikeLength); break;
    case Key::LenF: WriteInt(out, g_cuttingLength); break;
    case Key::Len1: WriteInt(out, g_rapidPathLength); break;
    case Key::Len2: WriteInt(out, g_feedPathLength); break;
    case Key::Len: WriteSum(out, g_feedPathLength, g_rapidPathLength); break;
    case Key::TimeR: WriteInt(out, g_rapidLikeTime); break;
    case Key::TimeF: WriteInt(out, g_cuttingTime); break;
    case Key::Time1: WriteInt(out, g_rapidTime); break;
    case Key::Time2: WriteInt(out, g_feedTime); break;
    case Key::Time: WriteSum(out, g_feedTime, g_rapidTime); break;
    case Key::HmsR: WriteDurationHms(out, Round(g_rapidLikeTime)); break;
    case Key::HmsF: WriteDurationHms(out, Round(g_cuttingTime)); break;
    case Key::Hms1: WriteDurationHms(out, Round(g_rapidTime)); break;
    case Key::Hms2: WriteDurationHms(out, Round(g_feedTime)); break;
    // Rounded part by part like "$TIME", so both keys show the same total.
    case Key::Hms: WriteDurationHms(out, Round(g_feedTime) + Round(g_rapidTime)); break;
    case Key::CutMax: WriteExtent(out, g_cutMax[a]); break;
    case Key::PathMax: WriteExtent(out, g_pathMax[a]); break;
    case Key::MaxS: std::fprintf(out, "%8d", static_cast<int32_t>(g_maxSpindleSpeed)); break;
    case Key::CutMin: WriteExtent(out, g_cutMin[a]); break;
    case Key::PathMin: WriteExtent(out, g_pathMin[a]); break;
    case Key::MaxF2: WriteTruncated(out, g_maxCuttingFeed); break;
    case Key::MaxF: WriteTruncated(out, g_maxFeed); break;
    case Key::MinF: WriteTruncated(out, g_minFeed); break;
    case Key::RapidFeedrate:
      if (g_rapidFeedrate == RAPID_FEEDRATE_NONE) {
        std::fputs("NO", out);
      } else {
        WriteTruncated(out, g_rapidFeedrate);
      }
      break;
    case Key::RapidF: WriteTruncated(out, g_machineRapid[a]); break;
    case Key::Size: WriteFileSize(out); break;
    case Key::Lines: std::fprintf(out, "%8d", g_nc.ncLineNumber); break;
    // These two keys take an argument from the text behind them, so they return how many
    // characters they used; the others fall through to 0.
    case Key::WorkSystem: return WriteWorkSystem(out, after);
    case Key::WorkRow: return WriteWorkRowKey(out, after);
  }
  return 0;
}

// ---- Template and fixed text ----------------------------------------------

void CopyTemplateLine(FILE* out, const char* line) {
  size_t i = 0;
  while (line[i] != '\0') {
    if (line[i] != '$') {
      std::fputc(line[i++], out);
      continue;
    }
    const KeyEntry* entry = FindKey(line + i);
    if (entry == nullptr) {
      // An unknown key loses its "$" and the character after it, never the line feed.
      ++i;
      // "$QTY" thus comes out as "TY". The check for the terminator keeps a "$" at the very end of
      // the line from stepping past it.
      if (line[i] != '\0' && line[i] != '\n') ++i;
      continue;
    }
    // Skips the key first, because WriteKeyValue is handed the text behind it, then skips whatever
    // argument that call consumed.
    i += std::strlen(entry->text);
    i += WriteKeyValue(out, *entry, line + i);
    // A key that ends a line without a line feed gets one here; a line ending in plain text does
    // not.
    if (line[i] == '\0') std::fputc('\n', out);
  }
}

FILE* OpenTemplate() {
  // The bare name is tried first, then the same name in g_programDir. Null means that neither
  // opened.
  FILE* file = OpenFileStream(TEMPLATE_NAME, "rb");
  if (file != nullptr) return file;
  const std::string path = platform::JoinPath(g_programDir, TEMPLATE_NAME);
  return OpenFileStream(path.c_str(), "rb");
}

void CopyTemplate(FILE* out, FILE* form) {
  TextLineSource source;
  StartTextLines(source, form);
  char line[TEMPLATE_LINE_BYTES + 1];
  while (ReadTextLine(source, line, TEMPLATE_LINE_BYTES) > 0) CopyTemplateLine(out, line);
}

void WriteFixedText(FILE* out) {
  const bool english = g_languageEnglish != 0;
  // X, Y and Z in this text follow the plane and tool axis mapping, whereas the template's extent
  // keys index axes 0, 1 and 2 directly.
  const int32_t a1 = g_planeAxisIndex1, a2 = g_planeAxisIndex2, t = g_toolAxisIndex;
  std::fprintf(out, english ? "<<< \"%s\" Cutting Information >>>\n" : "<<< \"%s\" の加工情報出力 >>>\n",
               g_ncPath);
  std::fputs(english ? "※:\"verify_form.def\" is not found.\n"
                     : "※:\"verify_form.def\"が見つかりません。一部適当に出力しておきます。\n",
             out);
  std::fprintf(out, english ? "Length of Rapid Path:%7d\n" : "早送り長さ:%7d\n", Round(g_rapidPathLength));
  std::fprintf(out, english ? "Length of Feed Path:%7d\n" : "切削送り長さ:%7d\n", Round(g_feedPathLength));
  std::fprintf(out, english ? "Time:%7d\n" : "全加工時間:%7d\n", Round(g_feedTime) + Round(g_rapidTime));
  std::fprintf(out, english ? "Maximum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n" : "最大 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n",
               g_pathMax[a1], g_pathMax[a2], g_pathMax[t]);
  std::fprintf(out, english ? "Minimum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n" : "最小 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n",
               g_pathMin[a1], g_pathMin[a2], g_pathMin[t]);
}

bool AppendText(std::string& out, const char* text, size_t outSize) {
  out += text;
  // The comparison is strict to leave room for the terminating zero in a buffer of outSize bytes.
  return out.size() < outSize;
}

}  // namespace

void WriteDurationHms(FILE* stream, int32_t seconds) {
  const int32_t hours = seconds / 3600;
  // 3725 seconds are 62 whole minutes, of which 2 remain after the hour, giving " 01:02:05".
  const int32_t minutes = seconds / 60 % 60;
  const int32_t rest = seconds % 60;
  std::fprintf(stream, hours > 99 ? " %d:%02d:%02d" : " %02d:%02d:%02d", hours, minutes, rest);
}

bool MakeCuttingReportPath(char* out, size_t outSize) {
  if (outSize == 0) return false;
  // Emptied up front, so a failure further down leaves an empty string rather than stale text.
  out[0] = '\0';
  std::string path;
  // Mode 1 gives one fixed name in g_verifyDir; otherwise the name is derived from the NC path.
  // Both end in "." so that g_verifySuffix can follow directly.
  if (g_namingModeVerify == 1) {
    char joined[512];
    if (!JoinDirectoryAndFileName(g_verifyDir, "verify.", joined, sizeof joined)) return false;
    path = joined;
  } else {
    path = g_ncPath;
    // The extension is cut at the last "." after the last separator.
    const size_t cut = path.find_last_of(".\\/");
    // If the last of these characters is a separator, the file name has no extension and a dot in
    // a folder name is left alone: "a.b/PART" stays whole, while "a.b/PART.NC" loses ".NC".
    if (cut != std::string::npos && path[cut] == '.') path.resize(cut);
    path += "_verify.";
  }
  if (!AppendText(path, g_verifySuffix, outSize)) return false;
  path = platform::ToSlashes(path);
  if (path.size() >= outSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

void WriteCuttingInformationReport(platform::WindowHandle window, int32_t unattended) {
  (void)window;  // the default program opens on its own
  char path[512];
  if (!MakeCuttingReportPath(path, sizeof path)) return;
  // Only the fixed report's folder is created when missing.
  const std::string folder = g_namingModeVerify == 1 ? platform::ToSlashes(g_verifyDir) : std::string();
  // Nobody answers a box in an unattended report: its failure goes to the log.
  FILE* out = OpenOutputFile(g_createModeVerify == 1 ? 1 : 0, path, folder.c_str(), unattended == 0 ? 1 : 0);
  if (out == nullptr) {
    if (unattended != 0) LogPathMessage(path, LanguageText("書き込み保護されています", "Write protect"));
    return;
  }
  FILE* form = OpenTemplate();
  if (form != nullptr) {
    CopyTemplate(out, form);
    std::fclose(form);
  } else {
    WriteFixedText(out);
  }
  // Read before closing, since the stream can't be queried afterwards.
  const bool failed = std::ferror(out) != 0;
  // fclose stands first in the condition so that it runs in either mode; it also flushes buffered
  // text, so a write error may only show up here.
  if ((std::fclose(out) != 0 || failed) && unattended != 0) {
    LogPathMessage(path, "Write Error");
    return;
  }
  // Opened only after the file is closed, so that the viewer finds the complete text.
  if (unattended == 0) platform::OpenWithDefaultProgram(path);
}
