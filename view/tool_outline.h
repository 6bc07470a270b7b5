// The current tool drawn as a wire outline over the view: a radial profile
// of tool, holder and arbor (points (radius, height) from the tip centre
// upwards, each turned into a ring of 36 samples), the machine's attachment
// as stacked square boxes, projected at a tool position and drawn with
// lines. During a run the outline moves without re-rendering the work: the
// box of the last drawing is copied back from the back buffer, then the
// tool is drawn at its new place. UI thread only; nothing in no-display mode.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

inline constexpr int32_t TOOL_PROFILE_POINTS = 46;
inline constexpr int32_t TOOL_RING_SAMPLES = 36;  // every 10 degrees
inline constexpr int32_t TOOL_PROFILE_SAMPLES = TOOL_PROFILE_POINTS * TOOL_RING_SAMPLES;
inline constexpr int32_t TOOL_ATTACHMENT_LAYERS = 5;

struct ToolProfile {
  // Profile points (mm): radius from the tool axis, height above the tip.
  // Empty until AllocateToolProfileBuffers.
  std::vector<float> radius;  // TOOL_PROFILE_POINTS
  std::vector<float> height;
  int32_t cuttingCount = 0;  // points up to and including the flute top
  int32_t shankCount = 0;    // points up to and including the shank top
  int32_t count = 0;         // all points, the arbor's included
  int32_t samplesPerRing = TOOL_RING_SAMPLES;
  // radius[k] * cos(j * 10 deg) and radius[k] * sin(j * 10 deg) at k * 36 + j.
  std::vector<float> ringX;  // TOOL_PROFILE_SAMPLES
  std::vector<float> ringY;
  // Projected samples: the x of all count * 36 samples, then their y.
  std::vector<int16_t> screenXY;  // 2 * TOOL_PROFILE_SAMPLES
  // Per attachment layer its bottom square's 4 corners, then its top
  // square's, on the screen; attachmentLayers of them are projected.
  platform::Point attachmentCorners[TOOL_ATTACHMENT_LAYERS][8] = {};
  int32_t attachmentLayers = 0;
};

extern ToolProfile g_toolProfile;

// Allocates the profile buffers (again after every tool-table read; the
// profile is then empty until BuildToolProfile). Nothing in no-display mode.
void AllocateToolProfileBuffers();
// Frees them. Nothing in no-display mode.
void FreeToolProfileBuffers();

// Rebuilds the profile and its rings from the current tool's assembly
// (cutting/tool_assembly.h) at the work pitch. Never writes more than
// TOOL_PROFILE_POINTS points, whatever the tool and arbor records claim.
void BuildToolProfile();

// Projects every ring sample and attachment corner for the tool standing at
// position (control coordinates, as g_toolPosition).
void ProjectToolAtPosition(const double position[3]);

// Draws the projected outline on dc inside the view's clip region, then
// records its screen box in g_pendingBlitRect (ProjectToolProfile).
void DrawTool(platform::DeviceContext* dc);

// The screen box of the projected outline into g_pendingBlitRect.
void ProjectToolProfile();

// Moves the tool drawing to position: copies the previous box from backDc
// to dc, then draws the tool there. Nothing when the current tool slot holds
// no tool.
void RefreshToolArea(platform::DeviceContext* dc, const platform::DeviceContext* backDc,
                     const double position[3]);
