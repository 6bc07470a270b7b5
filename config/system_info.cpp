#include "config/system_info.h"

#include <cstring>
#include <string>

#include "platform/system_info.h"
#include "platform/text.h"
#include "platform/window.h"

int32_t g_windowsVersionCode = 200;
char g_windowsVersionName[64] = "";
int32_t g_cpuCount = 1;
int32_t g_idealProcessor = -1;
int32_t g_uxThemeState = -1;

namespace {

void CopyCut(const std::string& text, char* out, size_t size) {
  if (size == 0) return;
  std::string_view cut = platform::CutUtf8(text, size - 1);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
}

}  // namespace

void GetWindowsVersionName(int32_t& code, char* name, size_t nameSize, char* servicePack,
                           size_t servicePackSize) {
  // There is no version record of the desktop the codes describe, so the
  // version is "not recognised": code 0, which the final step makes 200. The
  // name is the system's own, so that the environment shows the real system;
  // the update keys are not available, so no update suffix is added.
  code = 200 + GetWindowsProductCode(0);
  CopyCut(platform::SystemVersionName(), name, nameSize);
  CopyCut("", servicePack, servicePackSize);
}

int32_t GetWindowsProductCode(int32_t) { return 0; }

void GetProcessorInfo() { g_cpuCount = platform::ProcessorCount(); }

int32_t ListOtherWindows(platform::WindowHandle window, int32_t) {
  return platform::CountOtherTopLevelWindows(window);
}

void GetMemoryStatusKb(double& totalPhysical, double& availablePhysical, double& totalPageFile,
                       double& availablePageFile, double& totalVirtual, double& availableVirtual) {
  platform::MemoryStatusKb status = platform::GetMemoryStatusKb();
  totalPhysical = status.totalPhysical;
  availablePhysical = status.availablePhysical;
  totalPageFile = status.totalCommit;
  availablePageFile = status.availableCommit;
  totalVirtual = status.totalAddressSpace;
  availableVirtual = status.availableAddressSpace;
}

void EnableDialogTabTexture(platform::WindowHandle) {
  if (g_uxThemeState == -1) {
    g_uxThemeState = platform::ProbeVisualTheme() == platform::FeatureStatus::NotAvailable ? 0 : 1;
  }
  // With a theme library the tab texture would be enabled here; this system
  // draws tab backgrounds itself.
}

void FreeUxTheme() { g_uxThemeState = -1; }

void DetectVistaAndComposition(int32_t& isVistaOrLater, int32_t& compositionOn) {
  isVistaOrLater = 0;
  compositionOn = 0;
  if (g_windowsVersionCode < 240 || g_windowsVersionCode > 299) return;
  isVistaOrLater = 1;
  if (platform::ProbeDesktopComposition() == platform::FeatureStatus::On) compositionOn = 1;
}

void SetMainThreadIdealProcessor() {}
