#pragma once
// Routines of the server session that no program of the suite calls: kept
// for the server versions that asked for them.

#include "Zorelo/server/CommandDialogue.h"
#include "platform/WinTypes.h"
#include "platform/net/SocketIo.h"

#include <array>
#include <vector>

// Empties the program's main log file.
void TruncateMainLog();

// Compares the registry's "Reg" version (high word major, low word minor)
// with the first two bytes of a VER block; an older registry posts WM_DOWNLOAD
// with a copy of the command buffer. Always 1.
BOOL UpdateRegVersion(const CommandBuffer& buffer);

// What SenUsrLoc sends, and owns from its start.
struct UserLocationUpload {
    std::vector<std::array<BYTE, 5>> entries;
    SOCKET socket = INVALID_SOCKET;
};
// Thread procedure: sends each entry in one 5-byte send, then frees the record. Returns 0.
UINT SenUsrLoc(void* parameter);

// True when no device is connected or its head does not answer.
[[nodiscard]] bool IsDeviceOffline();
