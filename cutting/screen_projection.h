// The projection moved to the work layer, where the strokes project the nodes.
#pragma once

#include "work/screen_projection.h"
