// The Qt backend's font hook: text drawn with QPainter straight into the
// surface memory (an RGB32 QImage over the pixels), in the desktop's fonts.
#pragma once

#include "platform/font_renderer.h"

namespace platform {

// The Qt renderer; install it with SetFontRenderer once the application
// object exists. Without an application object it hands every call to the
// default renderer, as Qt cannot use fonts then.
FontRenderer* QtFontRenderer();

}  // namespace platform
