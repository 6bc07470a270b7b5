// Why a DMF file was refused, as the user reads it (in the language of the
// settings): the text that follows the file's path in a box or the log.
#pragma once

#include "work/dmf_file.h"

const char* DmfFaultReason(DmfFault fault);
