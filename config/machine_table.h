// The machine table (MTL): the machine's name, how it changes tools, the
// tool change time, rapid feeds, accelerations and feed limits per axis, and
// the attachments that can be mounted (g_attachments, tool_records.h).
// A re-read keeps the values of keys the file does not give.
#pragma once

#include <cstdint>

// ATC TYPE values.
inline constexpr int32_t ATC_TYPE_DIRECT = 1;
inline constexpr int32_t ATC_TYPE_WAIT = 2;
inline constexpr int32_t ATC_TYPE_WAIT2 = 3;
// g_tCodeFormat of a T word that carries the length-offset number in its
// last g_tCodeOffsetDigits digits.
inline constexpr int32_t T_CODE_WITH_OFFSET = 4;

extern char g_machineName[256];               // "NAME"
extern int32_t g_atcType;                     // "ATC TYPE" (default DIRECT)
extern int32_t g_tCodeFormat;                 // "ATC TYPE" DIRECT T...: 4, else 0
extern int32_t g_tCodeOffsetDigits;           // its offset digit count (kept across reads)
extern float g_toolChangeTime;                // "TOOL CHANGE TIME", seconds (1.0)
extern float g_machineRapid[3];               // "RAPID(X)" .. "(Z)", mm/min (10000)
extern float g_machineRapidAcceleration[3];   // "RAPID ACCELERATION(X)" .., in G (0.1)
extern float g_machineMaximumFeedrate[3];     // "MAXIMUM FEEDRATE(X)" .., mm/min (10000)
extern float g_machineAcceleration[3];        // "ACCELERATION(X)" / "MAXIMUM ACCELERATION(X)" .., in G (0.3)

extern int32_t g_mtlStatus;             // 1 read, -1 cannot be opened, 0 not read yet
extern int64_t g_mtlWriteTime;          // its last-write time when read (ns since 1970)
extern int32_t g_syncMachineSupported;  // the synchronisation plug-in serves this machine

// Reads g_mtlPath. The ATC type and the T-word form start afresh (also when
// the file cannot be opened, g_mtlStatus -1); the attachment list and the
// initial attachment start afresh when the file opens; other keys keep their
// former values unless the file gives them. An initial attachment outside
// the rows read becomes 0.
void ReadMachineTable();
