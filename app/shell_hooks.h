// Fills the hook tables of the lower layers with the shell's, the view's,
// the kernel's and the NC state's functions. Called once at start-up.
#pragma once

void InstallShellHooks();
