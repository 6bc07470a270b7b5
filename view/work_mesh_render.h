// The mesh display: the displayed grid lines of the visible part of the work
// as polylines in the work colour, with the bottom outline and the corner
// edges in view, into the back buffer. UI thread only.
#pragma once

// Draws the mesh over what the caller has prepared: the background filled
// and the view clip region selected. Removes the clip region at its end.
// Nothing in no-display mode.
void RenderWorkMesh();
