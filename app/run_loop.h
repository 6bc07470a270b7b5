// The simulation run on the UI thread: the handler of the run commands, the
// start of a run, the part that every entry goes through and the end. The
// loop itself is the block loop (run_block.h) with its step loops
// (run_step.h); time slices and continuations are run_slices.h, stops and
// pauses run_stops.h, the FAST run fast_run.h.
#pragma once

#include <cstdint>

#include "config/sounds.h"
#include "platform/window.h"

// The handler of 32774..32778 (and 32831 once the optimised outputs exist):
// starts a run, or continues the suspended one in the command's mode.
intptr_t RunCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);

// The start steps shared by the normal and the FAST run, before and after
// the run mode is chosen.
void BeginRunStart(platform::WindowHandle window);
// Where the run's alarms go: above unattended step 4 the log is opened, the
// NC path written as its line and the alarms sent there; else message boxes.
void ChooseAlarmOutput();
// Opens the run's inputs: a run that machines (modes 1-3) first needs its
// tool, controller and machine tables read (else the table's own message),
// then the NC input (reader plug-in or file; else "The NC data does not
// exist."). On failure the start is undone (pool stopped, outputs closed, run
// menus enabled, run mode 0) and g_runStoppedShort set. False then.
bool OpenRunInput(platform::WindowHandle window);

// The part of every entry: foreground and the view DC, the end test and the
// block loop until the run yields, pauses or ends; the DC is given back.
void RunCommonPart(platform::WindowHandle window);

// Ends the run through FinishRun (not by the user); the view DC is given back first.
void EndRun(platform::WindowHandle window);

// True while nothing may be drawn: the window is minimised or there is no display.
bool RunViewHidden();
// The stop-mode buttons drawn at once through a view DC of their own, unless the view is hidden.
void DrawStopButtonsNow(platform::WindowHandle window);
// Plays a run sound when "SOUND" is on and the run mode lets it sound (1 or
// 2; a FAST run 2 only).
void PlayRunSound(const SoundBlock* block, platform::SoundMode mode);
