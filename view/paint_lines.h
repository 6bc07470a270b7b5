// The full render's walk over the quads of the visible range, back to front,
// a line of quads at a time: the quads of a line culled, shaded and
// coloured together, then their polygons batched by colour in draw order
// and handed to the canvas.
#pragma once

#include "platform/canvas.h"

// Draws the visible quads into dc (the back buffer, its clip selected);
// wholeInside: the work lies wholly in the view, so that no quad is culled
// for lying beyond an edge of it.
void PaintVisibleQuads(platform::DeviceContext* dc, bool wholeInside);
