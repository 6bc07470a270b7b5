#include "work/view_camera.h"

ViewState g_view;

double g_viewCentreX = 0.0;
double g_viewCentreY = 0.0;
double g_viewCentreZ = 0.0;
double g_eyeDistance = DEFAULT_EYE_DISTANCE;

int32_t g_displayStep = 1;
