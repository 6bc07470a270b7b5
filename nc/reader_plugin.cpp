#include "nc/reader_plugin.h"

#include <cmath>

#include "config/nc_tool_data.h"
#include "config/plugins.h"
#include "config/run_state.h"
#include "config/tool_assembly.h"
#include "nc/move_range.h"
#include "nc/nc_state.h"
#include "nc/plugin_tool.h"
#include "nc/run_state.h"

namespace {

const ReadPluginEntries* ActiveReader() {
  const int32_t slot = g_nc.activeReadPlugin;
  return slot >= 0 && slot < PLUGIN_SLOTS ? &g_readPlugins[slot] : nullptr;
}

bool InMoveRange(const double* point) {
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(point[axis]) || std::fabs(point[axis]) > MOVE_RANGE_MM) return false;
  }
  return true;
}

// Its length after the tool (slot 0's, also as the current length).
void TakeReaderToolLength(PluginToolLengthEntry entry) {
  ToolLength& length = g_toolLengths[0];
  float* v = length.values;
  entry(&length.kind, &v[0], &v[1], &v[2], &v[5]);
  CheckModuleToolLength(length);
  g_currentToolLength = length;
}

// Its arbor after the length (slot 0's, also as the current arbor).
void TakeReaderArbor(PluginArborEntry entry) {
  ArborDefinition& arbor = g_toolArbors[0];
  entry(&arbor.loaded, &arbor.type, &arbor.count, arbor.diameters, arbor.heights, arbor.codes);
  CheckModuleArbor(arbor);
  g_currentArbor = arbor;
}

// VKREADTOOL on slot 0's own fields, shift and pen. A kind of 0 or more
// makes it the tool in use, without length or arbor until the plug-in gives
// them. Slot 0 then holds a tool: making it current builds its assembly,
// and a run that cuts with it finds it.
void TakeReaderTool(const ReadPluginEntries& reader) {
  ToolDefinition& slot = g_toolDefinitions[0];
  slot.kind = 0;
  slot.name.reset();
  ModuleTextBuffer name;
  float* d = slot.dims;
  reader.tool(&slot.kind, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], name.bytes, &g_toolShift[0],
              &g_toolPen[0]);
  slot.name = TakeModuleToolName(name);
  if (slot.kind < 0) return;
  CompleteToolDimensions(slot);
  slot.present = 1;
  g_currentTool = slot;
  g_currentToolKind = slot.kind;
  if (g_toolShift[0] >= 0.0f) g_currentToolShift = g_toolShift[0];
  TakePen(g_toolPen[0]);
  g_ncToolLengthDefined = 1;
  g_selectedToolNo = g_activeToolNo = 0;
  g_toolArbors[0].loaded = g_currentArbor.loaded = 0;
  g_toolLengths[0].kind = g_currentToolLength.kind = TOOL_LENGTH_NONE;
  if (reader.toolLen != nullptr) TakeReaderToolLength(reader.toolLen);
  if (reader.arbor != nullptr) TakeReaderArbor(reader.arbor);
}

// The start point becomes the start of every position. 1 when taken.
int32_t TakeStartPoint(PluginPointEntry entry) {
  double point[3] = {};
  entry(point);
  if (!InMoveRange(point)) {
    g_nc.ncError = NC_ERROR_MOVE_RANGE;
    return 0;
  }
  for (double* position : {g_nc.programStartPoint, g_toolPosition, g_previousToolPosition, g_nc.machinePos,
                           g_nc.prevMachinePos, g_nc.moveStart, g_nc.moveEnd, g_nc.programmedPos}) {
    for (int32_t axis = 0; axis < 3; ++axis) position[axis] = point[axis];
  }
  return 1;
}

// A delivered move must lie within the move range: its end for G00..G03,
// an arc's centre too.
void CheckRecordRange(int32_t motion, const double* end) {
  const bool move = motion >= 0 && motion <= 3;
  const bool arc = motion == 2 || motion == 3;
  if ((move && !InMoveRange(end)) || (arc && !InMoveRange(g_nc.pluginRecordCentre)))
    g_nc.ncError = NC_ERROR_MOVE_RANGE;
}

void ReadRecordInto(int32_t& motion, double* end, int32_t& delivered) {
  delivered = 0;
  const ReadPluginEntries* reader = ActiveReader();
  if (reader == nullptr || reader->path == nullptr) return;
  ModuleTextBuffer text;
  reader->path(&g_nc.pluginRecordLine, &motion, &g_nc.pluginRecordIgnored, end, g_nc.pluginRecordCentre,
               &g_nc.pluginRecordPlane, &g_nc.pluginRecordFeed, text.bytes, g_nc.pluginRecordExtra, &delivered);
  StoreModuleText(text.bytes, PLUGIN_TEXT_BYTES, g_nc.readPluginLineText, sizeof g_nc.readPluginLineText);
  if (delivered != 0) CheckRecordRange(motion, end);
}

}  // namespace

int32_t OpenNcThroughReaderPlugin() {
  const ReadPluginEntries* reader = ActiveReader();
  if (reader == nullptr) return 0;
  if (reader->open != nullptr) reader->open(ModuleTextCopy(g_ncPath).data());
  if (reader->tool != nullptr && g_toolDefinitions != nullptr) TakeReaderTool(*reader);
  if (g_ncToolLengthDefined != 0) MakeNcToolCurrent();
  return reader->startPoint != nullptr ? TakeStartPoint(reader->startPoint) : 0;
}

void ReadPluginPathRecord(int32_t& delivered) { ReadRecordInto(g_nc.pluginRecordMotion, g_nc.pluginRecordEnd, delivered); }

void ReadPluginPathRecordSide(int32_t& delivered) {
  ReadRecordInto(g_nc.panelRecordMotion, g_nc.panelRecordEnd, delivered);
}
