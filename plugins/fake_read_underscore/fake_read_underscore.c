/* A read module exporting every entry only with a leading "_". */
#define ENTRY(name) _##name
#include "../fake_read_body.h"
