/*
 * Writes frames to the device port with retries, waits for them to leave, and logs their request
 * codes.
 */
#include "Zorelo/server/PortWrites.h"

#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr int kWriteAttempts = 15;

} // namespace

bool WriteToPort(const DevicePort& port, const BYTE* bytes, DWORD count, DWORD& written) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        // Cleared for each attempt, so that a count left from an earlier one cannot pass for
        // success.
        written = 0;
        (void)port.Write("WriteToPort", "none", bytes, count, written);
        // A partial write also ends the attempts: 5 of 64 bytes gives true with written at 5, so
        // the caller must compare the counts.
        if (written > 0)
            return true;
    }
    return false;
}

bool WaitForTransmitEmpty(const DevicePort& port) {
    return port.Drain("WriteToPort");
}

// The frame must hold at least three bytes; its size is not checked here.
void LogRequestHeader(const char* prefix, std::span<const BYTE> frame) {
    if (frame[0] == frame[1] && frame[1] == frame[2]) {
        LogFormat(TRACE_DEBUG1, "%s: msg request %s)", prefix, GetRequestName(frame[0]).c_str());
        return;
    }
    std::string line =
        platform::formatString("%s: msg request 1st 3 bytes should be same and are not", prefix);
    for (std::size_t i = 0; i < 3; ++i)
        platform::appendFormat(line, " %u(0x%x, %s)", frame[i], frame[i], GetRequestName(frame[i]).c_str());
    LogMessage(line, TRACE_DEBUG1);
}
