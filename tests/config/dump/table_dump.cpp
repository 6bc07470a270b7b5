/*
 * Renders the loaded tool, arbor and machine tables as "name = value" lines through two
 * independent entry points, each with its own Dump. Both write the path and status of their table
 * first and then the records. Empty records are skipped, and within a record the arrays are cut to
 * the part its kind or count makes meaningful, so unused elements don't reach the text.
 * ToolTableDumpText hands each present tool to DumpTool, which reads several arrays at the same
 * index and uses DumpArbor for the tool's arbor.
 */
#include "tests/config/dump/table_dump.h"

#include <cstdint>

#include "app/run_state.h"
#include "config/arbor_table.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "platform/text.h"
#include "tests/config/dump/dump_lines.h"

namespace {

std::string Slot(const char* array, int32_t n, const char* field) {
  return platform::FormatC("%s[%d].%s", array, n, field);
}

// Serves both the common g_arbor and the arbor of a single tool; the caller's name becomes the
// prefix of the labels.
void DumpArbor(Dump& d, const std::string& name, const ArborDefinition& arbor) {
  d.Int((name + ".loaded").c_str(), arbor.loaded);
  // An arbor that isn't loaded leaves just its "loaded = 0" line.
  if (arbor.loaded == 0) return;
  d.Int((name + ".type").c_str(), arbor.type);
  d.Int((name + ".count").c_str(), arbor.count);
  // ARBOR2 and ARBOR3 rows have one diameter more than sections.
  int32_t diameters = arbor.type == ARBOR_TYPE_ARBOR ? arbor.count : arbor.count + 1;
  // With a count of 3, ARBOR_TYPE_ARBOR prints 3 diameters and the other types 4, while the
  // heights below number 3 in both cases.
  d.Floats((name + ".diameters").c_str(), arbor.diameters, diameters);
  d.Floats((name + ".heights").c_str(), arbor.heights, arbor.count);
  if (arbor.type != ARBOR_TYPE_ARBOR3) return;
  std::string codes;
  for (int32_t i = 0; i < arbor.count; ++i) codes += platform::FormatC(i ? ",%d" : "%d", arbor.codes[i]);
  d.Line((name + ".codes").c_str(), codes);
}

void DumpTool(Dump& d, int32_t n) {
  const ToolDefinition& tool = g_toolDefinitions[n];
  d.Int(Slot("g_toolDefinitions", n, "kind").c_str(), tool.kind);
  d.Floats(Slot("g_toolDefinitions", n, "dims").c_str(), tool.dims, 8);
  // The name is optional: a tool without one prints (none), and one with an empty name prints a
  // pair of quotes.
  d.Line(Slot("g_toolDefinitions", n, "name").c_str(), tool.name ? "\"" + *tool.name + "\"" : "(none)");
  const ToolLength& length = g_toolLengths[n];
  d.Int(Slot("g_toolLengths", n, "kind").c_str(), length.kind);
  if (length.kind != TOOL_LENGTH_NONE) d.Floats(Slot("g_toolLengths", n, "values").c_str(), length.values, 6);
  DumpArbor(d, platform::FormatC("g_toolArbors[%d]", n), g_toolArbors[n]);
  d.Floats(platform::FormatC("g_toolShift[%d]", n).c_str(), &g_toolShift[n], 1);
  d.Int(platform::FormatC("g_toolPen[%d]", n).c_str(), g_toolPen[n]);
  const ToolLimit& limit = g_toolLimits[n];
  d.Int(Slot("g_toolLimits", n, "type").c_str(), limit.type);
  if (limit.type != TOOL_LIMIT_NONE) d.Floats(Slot("g_toolLimits", n, "values").c_str(), limit.values, 4);
  const FeedOptimizeTable& table = g_toolFeedOptimize[n];
  for (int32_t k = 0; k < 4; ++k) {
    if (table.present[k] == 0) continue;
    // There is one feed more than there are thresholds, so the first feed stands alone and each
    // threshold is paired with the feed after it. Feeds 100, 80, 50 with thresholds 1, 2 give
    // "100, 1:80, 2:50".
    std::string pairs = platform::FormatC("%.9g", table.feeds[k][0]);
    for (int32_t j = 0; j < table.count[k]; ++j) {
      pairs += platform::FormatC(", %.9g:%.9g", table.thresholds[k][j], table.feeds[k][j + 1]);
    }
    d.Line(platform::FormatC("g_toolFeedOptimize[%d][%d]", n, k).c_str(), pairs);
  }
}

}  // namespace

std::string ToolTableDumpText() {
  Dump d;
  d.Text("g_ttlPath", g_ttlPath);
  d.Int("g_ttlStatus", g_ttlStatus);
  d.Text("g_atlPath", g_atlPath);
  d.Int("g_atlStatus", g_atlStatus);
  DumpArbor(d, "g_arbor", g_arbor);
  d.Int("g_highestMagazine", g_highestMagazine);
  d.Int("g_selectedToolNo", g_selectedToolNo);
  d.Int("g_activeToolNo", g_activeToolNo);
  // The bound is inclusive because the slots run from 0 to g_maxMagazine. The null test in the
  // condition keeps the loop from touching arrays that haven't been allocated.
  for (int32_t n = 0; n <= g_maxMagazine && g_toolDefinitions != nullptr; ++n) {
    if (g_toolDefinitions[n].present == 1) DumpTool(d, n);
  }
  return d.text;
}

std::string MachineTableDumpText() {
  Dump d;
  d.Text("g_mtlPath", g_mtlPath);
  d.Int("g_mtlStatus", g_mtlStatus);
  d.Text("g_machineName", g_machineName);
  d.Int("g_atcType", g_atcType);
  d.Int("g_tCodeFormat", g_tCodeFormat);
  d.Int("g_tCodeOffsetDigits", g_tCodeOffsetDigits);
  d.Floats("g_toolChangeTime", &g_toolChangeTime, 1);
  d.Floats("g_machineRapid", g_machineRapid, 3);
  d.Floats("g_machineRapidAcceleration", g_machineRapidAcceleration, 3);
  d.Floats("g_machineMaximumFeedrate", g_machineMaximumFeedrate, 3);
  d.Floats("g_machineAcceleration", g_machineAcceleration, 3);
  d.Int("g_attachmentCount", g_attachmentCount);
  std::string numbers;
  // The numbers are stored from index 1, so the comma is left out at 1 and element 0 isn't
  // printed.
  for (int32_t i = 1; i <= g_attachmentCount; ++i) numbers += platform::FormatC(i > 1 ? ",%d" : "%d", g_attachmentNumbers[i]);
  d.Line("g_attachmentNumbers", numbers);
  d.Int("g_initialAttachment", g_initialAttachment);
  for (int32_t n = 0; n <= MAX_ATTACHMENTS; ++n) {
    const AttachmentDefinition& a = g_attachments[n];
    // Shape 0 marks a free slot. The loop still visits the rest, so gaps between used slots do no
    // harm.
    if (a.shape == 0) continue;
    d.Int(Slot("g_attachments", n, "shape").c_str(), a.shape);
    d.Int(Slot("g_attachments", n, "steps").c_str(), a.steps);
    d.Floats(Slot("g_attachments", n, "widths").c_str(), a.widths, a.steps);
    d.Floats(Slot("g_attachments", n, "heights").c_str(), a.heights, a.steps);
  }
  return d.text;
}
