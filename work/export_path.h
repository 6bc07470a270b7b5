// The path the unattended run writes the machined work to.
#pragma once

#include <cstdint>

// The output file of a save; an unattended run fills it from its options.
extern char g_exportPath[256];
