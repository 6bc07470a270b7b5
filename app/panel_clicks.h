// Left clicks on the information panel: its buttons and fields, the stop
// options, the run's GO/STOP and ESC, GET and PUT with the sync plug-in, and
// the plus and minus buttons that move the control point with auto-repeat
// (timer 1). UI thread only.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/window.h"

constexpr uint32_t TIMER_REPEAT_BUTTON = 1;
constexpr uint32_t REPEAT_FIRST_DELAY_MS = 500;
constexpr uint32_t REPEAT_PERIOD_MS = 1;

// The held button: 0 none, 1 X minus, 2 X plus, 3 Y minus, 4 Y plus, 5 Z
// minus, 6 Z plus, -1 the cursor left it; the step in NC units; 1 while
// timer 1 runs.
extern int32_t g_repeatButton;
extern double g_repeatStep;
extern int32_t g_repeatTimerOn;

// The repeat state of a new press: step 1, no button held.
void ResetRepeatButton();
// The click at a client point on the panel's fields, in their order; true
// when a field took it.
bool HandlePanelClick(platform::WindowHandle window, platform::Point p);
// Timer 1.
void OnRepeatButtonTimer(platform::WindowHandle window);
// The left release: ends the repeat; true when a button was held.
bool EndRepeatButton(platform::WindowHandle window);
