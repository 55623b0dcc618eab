#pragma once
// The server's three-letter commands, answered one after the other until
// the server sends "SYN" (or "WIZ", or a read fails).

#include "Zorelo/server/ServerSession.h"

#include <array>

inline constexpr std::size_t kCommandBufferSize = 278;
using CommandBuffer = std::array<BYTE, kCommandBufferSize>;

// Text 33669: the server stopped answering.
inline constexpr DWORD IDS_SERVER_NOT_ANSWERING = 33669;

enum class DialogueEnd {
    PassThrough, // "SYN"
    Failed,      // a command or its body did not come; the socket is closed
    Wizard,      // "WIZ" was answered; the thread ends without the end phase
};

[[nodiscard]] DialogueEnd RunCommandDialogue(ServerSession& session);
