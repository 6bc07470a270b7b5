/* The recording simulator module with every entry of its family. */
#include "../fake_sim_record_body.h"
