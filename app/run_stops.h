// Stops and pauses of a run: the stop-option commands, the pause before a
// block the stop test stopped at, the paused branch of the run timer, and
// what a run without display does with a stop instead of waiting.
#pragma once

#include <cstdint>

#include "app/run_block.h"

// CMD_STOP_OPTION_BASE + 0..4: sets the stop option.
intptr_t StopOptionCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);

// The run pauses before the block just read ahead (it waits in the line
// buffer). Without display only a partner pauses the run (the first such
// wait logged); any other stop is logged once and Go is answered, so that the
// block is carried out.
PassFlow PauseBeforeBlock(platform::WindowHandle window);

// The run timer while paused: outside the sync modes focus, the blinking
// GO/STOP field and the status bar; then the partner checks.
void OnPausedRunTimer(platform::WindowHandle window);

// The routing of the run keys and the panel's GO/STOP and ESC fields
// (nothing while a partner wait is active):
// G or STOP: a paused run is resumed (G only), a yielded run pauses.
void GoOrStopRun(platform::WindowHandle window, bool goKey);
// The abort key: a paused run is aborted, a yielded run finished by the user.
void AbortOrFinishRun(platform::WindowHandle window);

// Logs the first stop of a run without display that is not waited at.
void LogIgnoredStop(const char* what);
// Logs the first partner wait of a run without display: its NC line and the
// sync mode.
void LogPartnerWait();
// 1 once this run logged an ignored stop, or its first partner wait without
// display (both reset at every run start).
extern int32_t g_ignoredStopLogged;
extern int32_t g_partnerWaitLogged;
