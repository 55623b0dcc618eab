#pragma once
// The sync program's watcher of "SyncMemory": a settings block or a command
// that a sibling program writes becomes work for BackgroundThread, and a
// stop request ("S" incremented) the program's exit.

#include "Zorelo/device/DeviceThreadsDialog.h"

#include <atomic>
#include <chrono>

// The watcher runs for the whole program; whoever starts it may ask it to
// end, which it does within one wait slice.
struct ChangesWatcherControl {
    DeviceThreadsDialog& dialog;
    // The stop requests counted before the program claimed its instance:
    // one raised since, even before the watcher looks, ends the program.
    DWORD stopRequestsBeforeStart;
    std::atomic<bool> stopRequested{false};
};

inline constexpr auto kWatchSlice = std::chrono::milliseconds(500);

// Thread procedure; the parameter is a ChangesWatcherControl.
UINT ChangesWatcher(void* control);
