/* A read module with unterminated texts, a code page 932 name and 99 path colours. */
#define ENTRY(name) name
#define FAKE_WILD
#include "../fake_read_body.h"
