/* A simulator module with every entry it needs. */
#include "../fake_sim_body.h"
