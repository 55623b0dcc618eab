/*
 * Finds the shell by a checked cast; without one, the time-out falls back to SyncConfiguration's
 * default.
 */
#include "Zorelo/shell/SyncShell.h"

SyncShell* GetSyncShell() {
    return dynamic_cast<SyncShell*>(GetSuiteApplication());
}

DWORD ConfiguredTimeoutSeconds() {
    const SyncShell* shell = GetSyncShell();
    return shell ? shell->GetConfiguration().Timeout : SyncConfiguration{}.Timeout;
}
