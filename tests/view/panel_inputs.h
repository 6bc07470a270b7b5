// What the information panel reads besides its layout, back to the values of
// a program start, for the fixtures that draw it: the run and pause state,
// the stop option, the NC state and the sync plug-in's buttons.
#pragma once

#include "config/controller_settings.h"
#include "config/machine_table.h"
#include "config/plugins.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"
#include "view/info_panel.h"

inline void ResetPanelInputs() {
  g_nc = NcState{};
  g_stopOption = 0;
  g_running = 0;
  g_runMode = 0;
  g_waitingForGo = g_waitingForPartner = 0;
  g_syncMachineSupported = 0;
  g_syncPlugin.get = g_syncPlugin.put = nullptr;
  ResetInfoPanelState();
}
