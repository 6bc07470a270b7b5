/* An NC-comment module with every entry. */
#include "../fake_nccom_body.h"
