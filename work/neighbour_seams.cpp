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

int32_t g_keepAliveEnabled = 0;

void (*g_startProgress)(platform::WindowHandle, int32_t, uint64_t, const char*, const char*,
                        const char*) = nullptr;
void (*g_addProgress)(int32_t) = nullptr;
void (*g_updateProgress)(int32_t) = nullptr;
void (*g_endProgress)() = nullptr;

void (*g_projectPointToScreen16)(double, double, double, int16_t*, int16_t*) = nullptr;
platform::DeviceContext* g_viewDc = nullptr;

int32_t g_openForMerge = 0;
int32_t g_openForSwing = 0;
int32_t g_swingAxis = 0;
double g_swingCentre[3] = {0.0, 0.0, 0.0};
double g_swingSin = 0.0;
double g_swingCos = 1.0;

char g_exportPath[256] = "";
