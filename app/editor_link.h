// The link to the external text editor.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "nc/nc_reader.h"

