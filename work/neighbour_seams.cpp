#include "work/neighbour_seams.h"

void (*g_setRotationCentreAtWorkCentre)() = nullptr;
void (*g_setDisplayStep)(int32_t) = nullptr;
double g_viewCentreX = 0.0;
double g_viewCentreY = 0.0;
double g_eyeDistance = 300.0;
float g_discolorLower[3] = {0.0f, 0.0f, 0.0f};
float g_discolorUpper[3] = {0.0f, 0.0f, 0.0f};
int32_t g_discolorUserSet[3] = {0, 0, 0};
int64_t g_stopCell = 0;

int32_t g_paintMarkState = 0;
int32_t g_watchedCellLine = 0;
