#pragma once
// What every device command shares: its frame built with CreateRequest into
// a buffer of the command's size, sent under the command's log ident.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <optional>
#include <span>
#include <vector>

// The size of a command's frame buffer unless it says otherwise.
inline constexpr DWORD kCommandFrameBufferSize = 128;

// The request frame, or nothing when it does not fit the buffer size or the
// code builds no frame (logged).
[[nodiscard]] std::optional<std::vector<BYTE>> BuildRequestFrame(BYTE code, std::span<const BYTE> payload,
                                                                 bool compress,
                                                                 DWORD bufferSize = kCommandFrameBufferSize);

// The caller's context under another log ident, or with another time-out pair.
[[nodiscard]] SendContext WithIdent(const SendContext& context, const char* ident);
[[nodiscard]] SendContext WithTimeouts(const SendContext& context, DWORD answerTimeout, DWORD overallTimeout);

// Builds the request and sends it with scwa under the ident; true when acknowledged.
[[nodiscard]] bool SendAcknowledgedRequest(DWORD deviceType, BYTE code, std::span<const BYTE> payload,
                                           const char* ident, const SendContext& context,
                                           bool compress = false, DWORD bufferSize = kCommandFrameBufferSize);
