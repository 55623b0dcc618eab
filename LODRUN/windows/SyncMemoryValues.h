#pragma once
// What the journey program reads of the sync program's "SyncMemory": the
// connected device's serial, and whether a mileage download can be handed over.

#include "platform/WinTypes.h"

#include <optional>
#include <string>

class CSharedMemory;

inline constexpr const char* kSyncMemoryName = "SyncMemory";
inline constexpr DWORD kSyncMemorySize = 8120;

// The serial text of the connected device: only while the block says a
// device of type 0, 3 or 6 is connected and its settings decode; nothing
// otherwise (no device, the older device type, a block left from before).
[[nodiscard]] std::optional<std::string> ConnectedSerial(CSharedMemory& block);

enum class HandOverCheck {
    Ready,
    Downloading, // the server session runs
    NoDevice,
    NoSyncWindow,
};
// The text id of the box for a refusal.
[[nodiscard]] UINT RefusalTextId(HandOverCheck check);

// Whether the sync program can take a download now, and its window.
[[nodiscard]] HandOverCheck CheckHandOver(CSharedMemory& block, HWND& syncWindow);
