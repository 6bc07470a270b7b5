/* A read module without KIND: not kept. */
#define ENTRY(name) name
#define FAKE_NO_KIND
#include "../fake_read_body.h"
