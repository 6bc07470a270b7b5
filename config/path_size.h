// The length of the path variables a file name is stored in whole (the
// tables, the work and the NC program): long enough for any path a drop or
// a dialog hands over.
#pragma once

#include <cstddef>

inline constexpr size_t PATH_BUFFER_SIZE = 4096;
