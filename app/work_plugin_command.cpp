/*
 * Lets a modifier plug-in edit the current work in place. The handler first asks for the plug-in's
 * own settings, then passes it the Basic Model heights if it wants them, takes a backup and hands
 * over the live geometry and layers. The backup has to come before the edit, because a size the
 * layers cannot hold is undone from it. RederiveWorkGrid runs last, whether the edit was kept,
 * undone or not made.
 */
#include "app/work_plugin_command.h"

#include <algorithm>
#include <cstdint>

#include "app/commands.h"
#include "app/model_commands.h"
#include "app/work_edit_commands.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "platform/message_box.h"
#include "work/work_backup.h"
#include "work/work_grid.h"

namespace {

constexpr uint32_t BOX_FLAGS = platform::BoxOk | platform::BoxTopMost;

// The geometry of the work before a plug-in may change it.
struct GridGeometry {
  int32_t nx, ny;
  double pitch, origin[3], gridMax[3];
};

GridGeometry CurrentGeometry() {
  GridGeometry g{g_workNx, g_workNy, g_workPitch, {}, {}};
  std::copy_n(g_workOrigin, 3, g.origin);
  std::copy_n(g_workGridMax, 3, g.gridMax);
  return g;
}

// Puts the work back as it was before the call: the geometry remembered, and
// the layers from the backup pair just taken when it is kept.
void RestoreWork(const GridGeometry& before) {
  g_workNx = before.nx;
  g_workNy = before.ny;
  g_workPitch = before.pitch;
  std::copy_n(before.origin, 3, g_workOrigin);
  std::copy_n(before.gridMax, 3, g_workGridMax);
  if (g_keepBackupLayers == 0 || g_workBackupValid == 0) return;
  // The old counts size the copy, and they are widened first so that the product cannot overflow
  // 32 bits.
  const uint64_t cells = static_cast<uint64_t>(before.nx) * static_cast<uint64_t>(before.ny);
  // The live layers are either pair A or pair B, and the backup is the other one, so the live
  // pointer tells which way to copy.
  const bool onA = g_workHeights == g_workHeightsA;
  std::copy_n(onA ? g_workHeightsB : g_workHeightsA, cells, g_workHeights);
  std::copy_n(onA ? g_workAttributesB : g_workAttributesA, cells, g_workAttributes);
}

void ModifyWork(platform::WindowHandle window, const ModPluginEntries& plugin) {
  if (plugin.modWork == nullptr) return;
  // Remembered before the call, because the plug-in gets pointers to the globals themselves.
  const GridGeometry before = CurrentGeometry();
  int32_t answer = 0;
  plugin.modWork(g_workGridMax, g_workOrigin, &g_workPitch, &g_workNx, &g_workNy, g_workHeights, g_workAttributes,
                 g_keepLineNumberLayer != 0 ? g_workLineNumbers : nullptr, &answer);
  // The host does not reallocate: a size the layers cannot hold is refused.
  if (WorkGeometryValid(g_workNx, g_workNy, g_workPitch, g_workOrigin)) return;
  RestoreWork(before);
  platform::MessageBox(window,
                       LanguageText("プラグインが返したワークサイズが不正です。", "The plug-in returned an invalid work size."),
                       "Work Size", BOX_FLAGS);
}

intptr_t WorkPluginCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  const int32_t slot = static_cast<int32_t>(id - CMD_WORK_PLUGIN_BASE);
  if (g_workState == 0 || !PluginSlotInUse(slot, g_modPluginCount, g_modPlugins[slot].module)) return 0;
  const ModPluginEntries& plugin = g_modPlugins[slot];
  if (plugin.parameter != nullptr) {
    // Starts at 1, so a plug-in that leaves the answer alone goes on; 0 cancels before the backup
    // is touched.
    int32_t answer = 1;
    plugin.parameter(&answer);
    if (answer == 0) return 0;
  }
  float* model = nullptr;
  if (plugin.getBasicModel != nullptr) {
    model = BasicModelForPlugin(window);
    plugin.getBasicModel(model);
  }
  SetCursorTo(g_waitCursor);
  SaveWorkBackup();
  // A null model stops the edit only for a plug-in that asked for one.
  if (plugin.getBasicModel != nullptr && model == nullptr)
    platform::MessageBox(window, "Please select!", "Basic Model", BOX_FLAGS);
  else
    ModifyWork(window, plugin);
  RederiveWorkGrid(window);
  return 0;
}

}  // namespace

void RegisterWorkPluginCommandHandlers() {
  for (uint32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    RegisterCommandHandler(CMD_WORK_PLUGIN_BASE + slot, WorkPluginCommand);
}
