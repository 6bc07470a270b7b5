/* A read module with every entry under its plain name. */
#define ENTRY(name) name
#include "../fake_read_body.h"
