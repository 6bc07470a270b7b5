#include "nc/comment_tool.h"

#include <vector>

#include "config/nc_tool_data.h"
#include "config/plugins.h"
#include "config/run_state.h"
#include "config/table_scan.h"
#include "config/tool_assembly.h"
#include "nc/nc_state.h"
#include "nc/plugin_tool.h"
#include "nc/run_state.h"

int32_t g_ncCommentPluginEnabled = 1;

namespace {

constexpr int32_t STOP_ASKING = 2;

// Each entry is handed a copy of the NC path or line (text) that it may
// write into.

// Steps 1 and 2: slot 0's name freed, a scratch copy of slot 0 (with its
// shift and pen) filled by the entry; the name written becomes slot 0's.
// On an answer above 0 the scratch tool is installed as tool 0 and the tool
// in use. Returns the answer.
int32_t AskTool(PluginCommentToolEntry entry, const char* text) {
  std::vector<char> source = ModuleTextCopy(text);
  ToolDefinition& slot = g_toolDefinitions[0];
  slot.name.reset();
  ToolDefinition scratch = slot;
  float shift = g_toolShift[0];
  int32_t pen = g_toolPen[0];
  ModuleTextBuffer name;
  int32_t answer = 0;
  float* d = scratch.dims;
  entry(source.data(), &scratch.kind, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], name.bytes, &shift,
        &pen, &answer);
  slot.name = TakeModuleToolName(name);
  if (answer <= 0) return answer;
  CompleteToolDimensions(scratch);
  scratch.present = 1;
  scratch.name = slot.name;
  slot = scratch;
  g_currentTool = slot;
  g_currentToolKind = slot.kind;
  g_toolShift[0] = g_currentToolShift = shift;
  g_toolPen[0] = pen;
  TakePen(pen);
  g_selectedToolNo = g_activeToolNo = 0;
  g_ncToolLengthDefined = 1;
  g_currentToolLength = g_toolLengths[0];
  g_currentArbor = g_toolArbors[0];
  return answer;
}

// Step 4: a scratch copy of slot 0's length, kept on an answer above 0.
int32_t AskToolLength(PluginCommentToolLengthEntry entry, const char* text) {
  std::vector<char> source = ModuleTextCopy(text);
  ToolLength scratch = g_toolLengths[0];
  float* v = scratch.values;
  int32_t answer = 0;
  entry(source.data(), &scratch.kind, &v[0], &v[1], &v[2], &v[5], &answer);
  if (answer <= 0) return answer;
  CheckModuleToolLength(scratch);
  g_toolLengths[0] = g_currentToolLength = scratch;
  return answer;
}

// Step 5: a scratch copy of slot 0's arbor, kept on an answer above 0.
int32_t AskArbor(PluginCommentArborEntry entry, const char* text) {
  std::vector<char> source = ModuleTextCopy(text);
  ArborDefinition scratch = g_toolArbors[0];
  int32_t answer = 0;
  entry(source.data(), &scratch.loaded, &scratch.type, &scratch.count, scratch.diameters, scratch.heights,
        scratch.codes, &answer);
  if (answer <= 0) return answer;
  CheckModuleArbor(scratch);
  g_toolArbors[0] = g_currentArbor = scratch;
  return answer;
}

bool CommentPluginUsable(PluginCommentToolEntry toolEntry) {
  return g_ncCommentPluginEnabled != 0 && toolEntry != nullptr && g_ncComPlugin.module.handle != nullptr &&
         g_toolDefinitions != nullptr;
}

}  // namespace

void ReadToolFromNcFile() {
  const NcComPluginEntries& plugin = g_ncComPlugin;
  if (!CommentPluginUsable(plugin.toolF)) return;
  if (AskTool(plugin.toolF, g_ncPath) >= 1) g_ncFileToolFound = g_ncFileToolLengthFound = 1;
  if (plugin.toolLenF != nullptr) AskToolLength(plugin.toolLenF, g_ncPath);
  if (plugin.arborF != nullptr) AskArbor(plugin.arborF, g_ncPath);
  if (g_ncToolLengthDefined != 0) MakeNcToolCurrent();
}

void ReadToolFromNcComment() {
  const NcComPluginEntries& plugin = g_ncComPlugin;
  if (g_nc.activeReadPlugin >= 0 || !CommentPluginUsable(plugin.tool)) return;
  if (g_commentToolAnswer != STOP_ASKING) g_commentToolAnswer = AskTool(plugin.tool, g_lineBuffer);
  if (plugin.toolLen != nullptr && g_commentToolLengthAnswer != STOP_ASKING)
    g_commentToolLengthAnswer = AskToolLength(plugin.toolLen, g_lineBuffer);
  if (plugin.arbor != nullptr && g_commentArborAnswer != STOP_ASKING)
    g_commentArborAnswer = AskArbor(plugin.arbor, g_lineBuffer);
  const bool answered = g_commentToolAnswer > 0 || g_commentToolLengthAnswer > 0 || g_commentArborAnswer > 0;
  if (g_ncToolLengthDefined != 0 && answered) MakeNcToolCurrent();
}
