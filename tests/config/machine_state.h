// Everything the machine table reader writes, taken and put back, so that
// each read can start from the state of a program start.
#pragma once

#include <cstring>

#include "config/machine_table.h"
#include "config/tool_records.h"

// Everything the machine table reader writes, as at program start.
struct MachineState {
  // Take and Restore copy sizeof these members, not sizeof the globals, so an array here must keep
  // the length and element type of its global. A longer one would make Take read, and Restore
  // write, past the global's end.
  char name[256];
  int32_t atcType, tCodeFormat, tCodeOffsetDigits;
  float toolChangeTime, rapid[3], rapidAcceleration[3], maximumFeedrate[3], acceleration[3];
  AttachmentDefinition attachments[MAX_ATTACHMENTS + 1];
  int32_t attachmentNumbers[MAX_ATTACHMENTS + 1], attachmentCount, initialAttachment;
  int32_t status, syncSupported;

  // Copies value by value into a struct that starts uninitialised. A field added above therefore
  // needs a line here and one in Restore: without the first its value is indeterminate, without
  // the second it leaks from one read into the next.
  static MachineState Take() {
    MachineState s;
    std::memcpy(s.name, g_machineName, sizeof s.name);
    s.atcType = g_atcType, s.tCodeFormat = g_tCodeFormat, s.tCodeOffsetDigits = g_tCodeOffsetDigits;
    s.toolChangeTime = g_toolChangeTime;
    std::memcpy(s.rapid, g_machineRapid, sizeof s.rapid);
    std::memcpy(s.rapidAcceleration, g_machineRapidAcceleration, sizeof s.rapidAcceleration);
    std::memcpy(s.maximumFeedrate, g_machineMaximumFeedrate, sizeof s.maximumFeedrate);
    std::memcpy(s.acceleration, g_machineAcceleration, sizeof s.acceleration);
    std::memcpy(s.attachments, g_attachments, sizeof s.attachments);
    std::memcpy(s.attachmentNumbers, g_attachmentNumbers, sizeof s.attachmentNumbers);
    s.attachmentCount = g_attachmentCount, s.initialAttachment = g_initialAttachment;
    s.status = g_mtlStatus, s.syncSupported = g_syncMachineSupported;
    return s;
  }

  // Leaves the snapshot unchanged, so one taken at program start can be put back any number of
  // times, before each test or between two reads inside one.
  void Restore() const {
    std::memcpy(g_machineName, name, sizeof name);
    g_atcType = atcType, g_tCodeFormat = tCodeFormat, g_tCodeOffsetDigits = tCodeOffsetDigits;
    g_toolChangeTime = toolChangeTime;
    std::memcpy(g_machineRapid, rapid, sizeof rapid);
    std::memcpy(g_machineRapidAcceleration, rapidAcceleration, sizeof rapidAcceleration);
    std::memcpy(g_machineMaximumFeedrate, maximumFeedrate, sizeof maximumFeedrate);
    std::memcpy(g_machineAcceleration, acceleration, sizeof acceleration);
    std::memcpy(g_attachments, attachments, sizeof attachments);
    std::memcpy(g_attachmentNumbers, attachmentNumbers, sizeof attachmentNumbers);
    g_attachmentCount = attachmentCount, g_initialAttachment = initialAttachment;
    g_mtlStatus = status, g_syncMachineSupported = syncSupported;
  }
};
