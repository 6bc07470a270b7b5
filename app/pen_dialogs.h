// The dialogs of the Work menu that serve the marks cutting and painting
// leave on the work cells, and the removed volume: which pens' colours to
// strip, which pen or penki to emphasise and how wide, how the difference to
// the Basic Model is painted, and the volume removed since the last backup.
// Each answers 1 on OK and 0 otherwise; the commands act on the work after 1.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The pens whose colour is stripped: set at each click of the dialog (all
// cleared when it opens); the choice is 16 when OK finds all 15 set, else 0.
extern int32_t g_penRemovalFlags[15];
extern int32_t g_penRemovalChoice;

// The signed volume (mm³, positive where material was added) the volume
// dialog shows; its command computes it.
extern double g_removedVolume;

// g_penRemovalFlags and g_penRemovalChoice.
intptr_t ShowClearPenColorsDialog(platform::WindowHandle owner);

// g_emphasisPenNo (1..15, 99 penki) and g_emphasisRadius.
intptr_t ShowEmphasisDialog(platform::WindowHandle owner);

// The difference painting's settings (work/difference.h); "Pen" with a pen
// number outside 1..15 is refused and the dialog stays open.
intptr_t ShowDifferencePaintDialog(platform::WindowHandle owner);

// Shows g_removedVolume by "VOLUME UNIT"; 1 on OK, 0 on anything else.
intptr_t ShowCuttingVolumeDialog(platform::WindowHandle owner);

// Back to the start values (tests).
void ResetPenDialogState();
