/*
 * Draws two connection values from a seed in seconds and puts them into the start frame, both as
 * its data and as the values handed to CreateWriteFrame. CreateRequest joins the two steps,
 * seeding with the clock.
 */
#include "Zorelo/frames/StartCommunication.h"

#include "Zorelo/frames/OlderDeviceFrames.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

#include <array>
#include <random>

namespace {

constexpr WORD kStartAddress = 0xFFFD;
constexpr BYTE kStartCommand = 0;
constexpr BYTE kLargestA = 3;
constexpr BYTE kLargestB = 15;

} // namespace

ConnectionValues DrawConnectionValues(std::time_t seconds) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seconds));
    std::uniform_int_distribution<int> drawA(1, kLargestA);
    std::uniform_int_distribution<int> drawB(1, kLargestB);
    ConnectionValues values;
    // Both values are redrawn until a is below b: 3 and 2 are thrown away, 3 and 4 are kept.
    do {
        values.a = static_cast<BYTE>(drawA(generator));
        values.b = static_cast<BYTE>(drawB(generator));
    } while (values.a >= values.b);
    return values;
}

bool BuildStartCommunication(ConnectionValues values, BYTE* buffer, DWORD& length) {
    const DWORD available = length;
    // Set before the checks, so a call that fails on a null or short buffer still reports the 12
    // bytes needed.
    length = START_FRAME_SIZE;
    if (buffer == nullptr || available < START_FRAME_SIZE)
        return false;
    const std::array<BYTE, 2> data = {values.a, values.b};
    DWORD written = START_FRAME_SIZE;
    if (!CreateWriteFrame(kStartAddress, kStartCommand, data, values.a, values.b, buffer, written))
        return false;
    // The index is the length left in written, so this byte lands right behind the frame.
    buffer[written] = 0xFF;
    return true;
}

bool CreateRequest(BYTE* buffer, DWORD& length) {
    LogMessage("CreateRequest: START COMMUNICATION", TRACE_DEBUG3);
    return BuildStartCommunication(DrawConnectionValues(platform::clock().now()), buffer, length);
}
