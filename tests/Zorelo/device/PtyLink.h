#pragma once
// The two steps every test that speaks to the simulated device by hand
// takes on its open port: hear the announcement, and write bytes whole.

#include "Zorelo/device/ComPort.h"

#include <chrono>
#include <span>
#include <string>

namespace device_testing {

// Reads until an announcement "ATV0" CR LF has come whole, for at most 3 s,
// then drops whatever else the line holds, as the link does.
[[nodiscard]] inline bool awaitAnnouncement(HANDLE port) {
    std::string heard;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (heard.find("ATV0\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        BYTE chunk[16];
        DWORD got = 0;
        if (!TorvaIIReadFile("test", port, "pty", chunk, sizeof chunk, got))
            return false;
        heard.append(reinterpret_cast<char*>(chunk), got);
    }
    return heard.find("ATV0\r\n") != std::string::npos && PurgeComPortInput("test", port);
}

[[nodiscard]] inline bool writeWhole(HANDLE port, std::span<const BYTE> bytes) {
    DWORD written = 0;
    return TorvaIIWriteFile("test", port, "pty", bytes.data(), static_cast<DWORD>(bytes.size()), written) &&
           written == bytes.size();
}

} // namespace device_testing
