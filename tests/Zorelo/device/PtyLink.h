#pragma once
// The steps every test that speaks to the simulated device by hand takes on
// its open port: hear the announcement, write bytes whole, read the answer.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceAnswers.h"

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

// An answer read on the open port, with 3 s for it.
[[nodiscard]] inline ReadContext answerOnPty(HANDLE port, const RunFlag& canRun, BYTE expectedFirst = 0) {
    return {.logText = "test",
            .port = {port, SerialPortFunctions()},
            .portName = "pty",
            .timeout = 3,
            .category = 2,
            .expectedFirst = expectedFirst,
            .canRun = &canRun};
}

} // namespace device_testing
