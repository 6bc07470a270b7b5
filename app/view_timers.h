// The view's timers: the inertia spin after a fast view or light drag
// (timers 2 and 3 on one handle, every 10 ms) and the render that waits until
// the wheel has come to rest (timer 4, every 100 ms). UI thread only.
#pragma once

#include <cstdint>

#include "app/run_control.h"
#include "platform/window.h"

// The spin timers TIMER_VIEW_SPIN and TIMER_LIGHT_SPIN: app/run_control.h.
constexpr uint32_t TIMER_WHEEL_REDRAW = 4;
constexpr uint32_t SPIN_PERIOD_MS = 10;
constexpr uint32_t WHEEL_REDRAW_PERIOD_MS = 100;
// A drag released sooner than this after its last step goes on spinning.
constexpr uint32_t SPIN_RELEASE_LIMIT_MS = 75;

// The wheel timer runs (its id, 0 when not), the render waits for it, and
// the tick of the wheel step the wait is measured from.
extern uint32_t g_wheelTimer;
extern int32_t g_wheelZoomPending;
extern uint32_t g_lastWheelTick;

void ResetViewTimerState();

// At a view drag's (light 0) or a light drag's (1) release: starts the spin
// when the last step was fast enough; true when it spins.
bool StartSpinAfterDrag(platform::WindowHandle window, int32_t light);
// The main window's timers of the mouse: the panel's repeat button (1), the
// spins (2, 3) and the wheel (4); any other timer goes to the default.
intptr_t OnMouseTimer(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The ticks of timers 2, 3 and 4.
void OnViewSpinTimer(platform::WindowHandle window);
void OnLightSpinTimer(platform::WindowHandle window);
void OnWheelRedrawTimer(platform::WindowHandle window);
// A wheel step shown: starts the wait for the render (see the timer).
void NoteWheelStep(platform::WindowHandle window);

// One spin step of an angle: `angle` + 2.5 * step as a float, wrapped into
// [0, 360); and of an elevation limited to [low, high], the step's sign
// flipped when the limit in its direction is met exactly.
float SpinAzimuth(double angle, int32_t step);
float SpinElevation(double angle, int32_t* step, double low, double high);
