// The cheap render of a block that has never been cut: one top polygon and
// the side faces towards the viewer, into the back buffer. UI thread only.
#pragma once

// Fills the back buffer with the background, then (ProjectWorkGrid having
// filled the corner nodes and the bottom corners) draws the block's top and
// its side faces towards the viewer; in mesh mode the mesh instead.
void RenderFlatBlock();
