/* A simulator module whose menu text fills its buffer without terminator. */
#define FAKE_WILD
#include "../fake_sim_body.h"
