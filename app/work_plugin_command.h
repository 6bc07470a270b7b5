// The work-modifier plug-in commands (one per mod slot, inserted into the
// Work menu at start-up): the plug-in's own settings, the Basic Model when it
// wants one, and the work handed over to be edited in place.
#pragma once

// Registers the handlers of the three mod slots.
void RegisterWorkPluginCommandHandlers();
