#include "app/status_bar.h"

