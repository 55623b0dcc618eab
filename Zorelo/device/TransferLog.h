#pragma once
// What the port and socket transfers write into the log.

#include "platform/WinTypes.h"

#include <string>

enum class TransferDirection { receive, send };

// "rx" or "tx".
[[nodiscard]] const char* DirectionText(TransferDirection direction);
// One byte as the traces show it, e.g. "0x41 (A)".
[[nodiscard]] std::string ByteText(BYTE byte);
// The bytes as a hex dump of 4 offset digits and 16 bytes a line, with header.
[[nodiscard]] std::string TransferHexDump(const char* title, const BYTE* bytes, DWORD count);
// The system's text of a Win32 or Windows Sockets number, without a line break.
[[nodiscard]] std::string ErrorCodeText(DWORD code);
// Traces everything from now on (level 7) after a failed transfer; the change is logged with the reason.
void RaiseTraceLevel(const std::string& reason);
