/*
 * Derives missing tool dimensions, guards the text and values exchanged with plug-in modules, and
 * makes the active tool current. Text passes through oversized zero-filled buffers, and
 * out-of-range kinds or counts are neutralised rather than reported.
 */
#include "nc/plugin_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "config/config_hooks.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/work_box.h"

namespace {

constexpr float DEGREES = 3.14159265358979323846f / 180.0f;

// RADIUS: the flat part inside a corner of radius r that rises to height h.
float RadiusToolCornerWidth(float r, float h) {
  // For radius 5 and height 2 the width is sqrt(25 - 9) = 4; from full height on it is the radius
  // itself.
  if (h >= r) return r;
  return std::sqrt(std::max(0.0f, r * r - (r - h) * (r - h)));
}

}  // namespace

void CompleteToolDimensions(ToolDefinition& tool) {
  float* d = tool.dims;
  switch (tool.kind) {
    case TOOL_KIND_BALL:
      d[1] = d[3] = d[0] * 0.5f;
      break;
    case TOOL_KIND_BULL:
      d[3] = d[1];
      // Diameter 20 with corner 3 leaves a flat part of 7.
      d[2] = d[0] * 0.5f - d[1];
      break;
    case TOOL_KIND_TAPERBALL: {
      const float a = d[5] * DEGREES;
      // At a taper of 0 the bracket is 1, so the diameter is twice the ball radius.
      d[0] = (std::sin(a) * std::tan(a) - std::tan(a) + std::cos(a)) * 2.0f * d[1];
      break;
    }
    case TOOL_KIND_RADIUS:
      d[2] = d[0] * 0.5f - d[1] - RadiusToolCornerWidth(d[1], d[3]);
      break;
    default:
      break;
  }
}

std::optional<std::string> TakeModuleToolName(const ModuleTextBuffer& name) {
  char kept[PLUGIN_TEXT_BYTES];
  StoreModuleText(name.bytes, PLUGIN_TEXT_BYTES, kept, sizeof kept);
  if (kept[0] == '\0') return std::nullopt;
  return std::string(kept);
}

std::vector<char> ModuleTextCopy(const char* text) {
  const size_t length = std::strlen(text);
  std::vector<char> copy(std::max<size_t>(length + 1, PLUGIN_TEXT_BYTES) + MODULE_BUFFER_SLACK, '\0');
  // The terminator is not copied, since the zero fill already supplies it.
  std::memcpy(copy.data(), text, length);
  return copy;
}

void CheckModuleToolLength(ToolLength& length) {
  if (length.kind < TOOL_LENGTH_NONE || length.kind > TOOL_LENGTH_LENGTH3) length.kind = TOOL_LENGTH_NONE;
}

void CheckModuleArbor(ArborDefinition& arbor) {
  if (arbor.count < 0 || arbor.count > 10) arbor.loaded = 0;
}

void MakeNcToolCurrent() {
  SetCurrentTool(g_activeToolNo, 1, 0.0);
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  if (g_toolDialogShown != 0) CallHook(g_configHooks.repaintToolDisplay);
}
