// The camera moved to the work layer, where the strokes project the nodes.
#pragma once

#include "work/view_camera.h"
