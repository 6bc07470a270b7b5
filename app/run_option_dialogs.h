// The dialogs that set how a run reads the NC program and what it does at an
// interference: the optional block skip switches, the interference checks,
// and the outputs of an optimising run, shown before every interactive
// optimising run. Each edits working copies and stores them on its go button
// (the answer 1); Cancel answers 0 and changes nothing.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Switches 0..9 into g_optionalBlockSkip and g_optionalBlockSkipAny.
intptr_t ShowOptionalBlockSkipDialog(platform::WindowHandle owner);

// The rapid, holder, flute-length and chip-width checks, and
// g_pauseOnInterference derived from them.
intptr_t ShowInterferenceChecksDialog(platform::WindowHandle owner);

// What the optimised NC and the cut data hold and how they are named; the
// optimising run starts only when this answers 1.
int32_t ShowOptimizeNcDialog(platform::WindowHandle owner);
