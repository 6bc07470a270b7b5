#include "config/ctl_rewrite.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/controller_memory.h"
#include "config/controller_settings.h"
#include "config/files.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "config/table_write_time.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

enum class RewriteKind { DOffsets, HOffsets, WorkCoordinates };

// One line of the table: its text and its line end ("\n", "\r\n" or none).
struct TableLine {
  std::string_view text;
  std::string_view end;
};

std::vector<TableLine> SplitTableLines(std::string_view bytes) {
  std::vector<TableLine> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t feed = bytes.find('\n', at);
    size_t stop = feed == std::string_view::npos ? bytes.size() : feed;
    size_t textEnd = stop > at && bytes[stop - 1] == '\r' && feed != std::string_view::npos ? stop - 1 : stop;
    size_t next = feed == std::string_view::npos ? bytes.size() : feed + 1;
    lines.push_back({bytes.substr(at, textEnd - at), bytes.substr(textEnd, next - textEnd)});
    at = next;
  }
  return lines;
}

// The memory entry a line holds when it is one this rewrite replaces.
bool FindRewrittenEntry(std::string_view text, RewriteKind kind, MemoryEntry& entry) {
  // Scanned as the reader sees the line: its first piece, ending in a line feed.
  std::string line(text.substr(0, TABLE_LINE_BYTES - 1));
  line += '\n';
  if (!FindMemoryEntry(line.c_str(), entry)) return false;
  switch (kind) {
    case RewriteKind::HOffsets: return entry.kind == MEMORY_H && entry.row >= 1;
    case RewriteKind::DOffsets: return entry.kind == MEMORY_D && entry.row >= 1;
    case RewriteKind::WorkCoordinates:
      return (entry.kind == MEMORY_WK || entry.kind == MEMORY_G5) && entry.row >= 1;
  }
  return false;
}

// The line of tool offset entry n without its line end; empty when the
// entry's written values are all zero.
std::string ToolOffsetLine(RewriteKind kind, int32_t n) {
  bool lengths = kind == RewriteKind::HOffsets;
  float offset = lengths ? g_hOffsetMemory[n] : g_dOffsetMemory[n];
  float wear = lengths ? g_hWearMemory[n] : g_dWearMemory[n];
  char letter = lengths ? 'H' : 'D';
  if (g_g10Mode < 2) {
    if (offset == 0.0f) return {};
    return platform::FormatC("MEMORY %c%02d= %f", letter, n, static_cast<double>(offset));
  }
  if (offset == 0.0f && wear == 0.0f) return {};
  return platform::FormatC("MEMORY %c%02d= %f,%f", letter, n, static_cast<double>(offset), static_cast<double>(wear));
}

// The line of work coordinate row in the G5 or WK form; empty for a zero row.
std::string WorkCoordinateLine(int32_t row, bool g5Form) {
  const float* r = g_workOffsets[row];
  if (r[0] == 0.0f && r[1] == 0.0f && r[2] == 0.0f) return {};
  double x = r[0], y = r[1], z = r[2];
  return g5Form ? platform::FormatC("MEMORY G5%d= (%f,%f,%f)", row + 3, x, y, z)
                : platform::FormatC("MEMORY WK%d= (%f,%f,%f)", row, x, y, z);
}

std::string EntryLine(RewriteKind kind, int32_t n, bool g5Form) {
  return kind == RewriteKind::WorkCoordinates ? WorkCoordinateLine(n, g5Form) : ToolOffsetLine(kind, n);
}

// The rewritten table: every line copied but the entries of the kind, which
// are replaced or dropped, then the entries the table did not have.
std::string RewriteTable(std::string_view bytes, RewriteKind kind) {
  const int32_t last = kind == RewriteKind::WorkCoordinates ? WORK_COORDINATE_ROWS - 1 : TOOL_OFFSET_ENTRIES - 1;
  std::vector<bool> done(static_cast<size_t>(last) + 1, false);
  std::vector<TableLine> lines = SplitTableLines(bytes);
  const std::string_view style = !lines.empty() && !lines[0].end.empty() ? lines[0].end : std::string_view("\n");
  std::string out;
  out.reserve(bytes.size() + 256);
  for (const TableLine& line : lines) {
    MemoryEntry entry;
    if (!FindRewrittenEntry(line.text, kind, entry)) {
      out.append(line.text).append(line.end);
      continue;
    }
    done[static_cast<size_t>(entry.row)] = true;
    std::string replaced = EntryLine(kind, entry.row, entry.kind == MEMORY_G5);
    if (!replaced.empty()) out.append(replaced).append(line.end);
  }
  bool lineOpen = !out.empty() && out.back() != '\n';
  for (int32_t n = 1; n <= last; ++n) {
    if (done[static_cast<size_t>(n)]) continue;
    bool g5Form = n <= 6 && g_controllerProduct == PRODUCT_FANUC;
    std::string appended = EntryLine(kind, n, g5Form);
    if (appended.empty()) continue;
    if (lineOpen) out.append(style);  // the table's last line had no line end
    lineOpen = false;
    out.append(appended).append(style);
  }
  return out;
}

bool ReadWholeStream(FILE* file, std::string& bytes) {
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  return std::ferror(file) == 0;
}

// Writes bytes as a new file at path (which must not exist); false, with
// nothing left at path, when the file cannot be made or any write fails.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  FILE* file = OpenFileStream(path.c_str(), "wbx");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) platform::RemoveFile(path);
  return written;
}

int32_t RewriteControllerTable(RewriteKind kind) {
  std::string table;
  FILE* file = OpenFileStreamFound(g_ctlPath, "rb", table);
  if (file == nullptr) return -1;
  std::string bytes;
  bool read = ReadWholeStream(file, bytes);
  std::fclose(file);
  if (!read) return -1;

  const std::string newPath = table + ".new";
  const std::string bakPath = table + ".bak";
  platform::RemoveFile(newPath);  // a stale one (or a link planted there) is never written through
  if (!WriteNewFile(newPath, RewriteTable(bytes, kind))) return -1;
  if (!platform::RenameFile(table, bakPath)) {
    platform::RemoveFile(newPath);
    return -1;
  }
  if (!platform::RenameFile(newPath, table)) {
    platform::RenameFile(bakPath, table);
    platform::RemoveFile(newPath);
    return -1;
  }
  g_ctlWriteTime = GetTableWriteTime(table.c_str());
  return 1;
}

}  // namespace

int32_t SaveCtlToolOffsets(int32_t kind) {
  return RewriteControllerTable(kind == 1 ? RewriteKind::HOffsets : RewriteKind::DOffsets);
}

int32_t SaveCtlWorkCoordinates() { return RewriteControllerTable(RewriteKind::WorkCoordinates); }
