/*
 * Serves the older framing's memory reads and writes from the settings block, once withinBlock has
 * accepted the command and range.
 */
#include "sim/device/OlderMemory.h"

#include "sim/device/RequestCodes.h"

#include <algorithm>

namespace sim {

namespace {

// The only command byte the device knows: plain memory access.
constexpr std::uint8_t kMemoryCommand = 0;

bool withinBlock(const DeviceSession& session, std::uint8_t command, std::size_t address, std::size_t count) {
    // The sum is formed in std::size_t, so address 0xFFFF with count 255 gives 65790 instead of
    // wrapping at 16 bits.
    return command == kMemoryCommand && address + count <= session.settings.block().size();
}

} // namespace

Reply answerOlderRead(DeviceSession& session, const OlderRead& read, ConnectionValues values) {
    if (!withinBlock(session, read.command, read.address, read.count))
        return shortAnswer(kErrorChar);
    const auto data = std::span(session.settings.block()).subspan(read.address, read.count);
    return olderDataAnswer(data, values);
}

Reply answerOlderWrite(DeviceSession& session, const OlderWrite& write) {
    if (!withinBlock(session, write.command, write.address, write.data.size()))
        return shortAnswer(kErrorChar);
    // A copy is changed and handed over whole, and the reply is whatever storeBlock returns.
    Bytes block = session.settings.block();
    std::copy(write.data.begin(), write.data.end(), block.begin() + write.address);
    return session.storeBlock(std::move(block));
}

} // namespace sim
