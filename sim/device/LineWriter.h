#pragma once
// Puts the device's bytes on the line, no faster than one byte per
// interval when an interval is set (the line rate, or a slow-line fault).
// Every wait can be cut short by the stop signal.

#include "sim/common/HexText.h"

#include <chrono>

namespace sim {

class LineWriter {
public:
    // stopFd becomes readable when the device is to stop.
    LineWriter(int fd, int stopFd) : m_fd(fd), m_stopFd(stopFd) {}

    // False when stopped before all bytes were sent.
    [[nodiscard]] bool send(std::span<const std::uint8_t> bytes, std::chrono::nanoseconds interval) const;

    // The time one byte takes at a rate in bits per second (start, 8 data, stop).
    [[nodiscard]] static std::chrono::nanoseconds byteTime(std::uint32_t bitsPerSecond);

    // Waits until the deadline; false when the stop signal came first.
    [[nodiscard]] bool waitUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    [[nodiscard]] bool writeAll(std::span<const std::uint8_t> bytes) const;

    int m_fd;
    int m_stopFd;
};

} // namespace sim
