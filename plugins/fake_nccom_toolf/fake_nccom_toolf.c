/* An NC-comment module with only the file form of the tool entry. */
#define FAKE_TOOLF_ONLY
#include "../fake_nccom_body.h"
