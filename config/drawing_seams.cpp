// TEMPORARY: see drawing_seams.h.
#include "config/drawing_seams.h"

int32_t g_mouseMode = 0;
// These start null; DeleteGdiResources deletes whatever they hold by then and nulls them again.
platform::DeviceContext* g_backBufferDc = nullptr;
platform::Surface* g_backBufferBitmap = nullptr;
platform::Region* g_viewClipRgn = nullptr;
platform::Font* g_infoFont = nullptr;
platform::Brush* g_controllerColorBrush = nullptr;
