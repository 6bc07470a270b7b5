/* A simulator module that refuses at INIT. */
#define FAKE_INIT_ANSWER 0
#include "../fake_sim_body.h"
