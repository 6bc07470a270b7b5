/*
 * Holds the one shared copy of the camera state; the start values apply until the view writes its
 * own.
 */
#include "work/view_camera.h"

ViewState g_view;

double g_viewCentreX = 0.0;
double g_viewCentreY = 0.0;
double g_viewCentreZ = 0.0;
double g_eyeDistance = DEFAULT_EYE_DISTANCE;

int32_t g_displayStep = 1;

int32_t g_visibleCells = 0;
int32_t g_visibleCellsLastColumn = 0;
int32_t g_visibleCellsFirstRow = 0;
int32_t g_visibleCellsLastRow = 0;

int32_t g_mouseCellX = -1;
int32_t g_mouseCellY = 0;
