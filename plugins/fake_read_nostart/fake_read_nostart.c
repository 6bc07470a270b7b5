/* A read module with every entry under its plain name but the start point. */
#define ENTRY(name) name
#define FAKE_NO_STARTPOINT
#include "../fake_read_body.h"
