#include "app/editor_link.h"

