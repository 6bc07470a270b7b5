#include "app/editor_link.h"

int32_t g_editorShowsNc = 0;
