/* The recording simulator module with only MENUITEM, GETWORK and CUTWORK. */
#define FAKE_SIM_MINIMAL
#include "../fake_sim_record_body.h"
