/*
 * Collects the first bytes a device sends, one per read, and logs each as it comes. There is no
 * overall time limit: with a silent device the loop runs until the flag is cleared or a read
 * fails.
 */
#include "Zorelo/device/DeviceStartupReader.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/ThreadPriority.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

namespace {

constexpr const char* kStartupIdent = "ReadDeviceStartup";
constexpr auto kIdlePause = std::chrono::milliseconds(50);

} // namespace

std::vector<BYTE> ReadDeviceStartup(const DevicePort& port, const char* portName, const RunFlag& canRun) {
    (void)SetCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    std::vector<BYTE> received;
    received.reserve(kStartupBytes);
    while (received.size() < kStartupBytes && CanRun(canRun)) {
        BYTE byte = 0;
        DWORD got = 0;
        // A failed read ends the loop but keeps the bytes received so far.
        if (!port.Read(kStartupIdent, portName, &byte, 1, got))
            break;
        // No byte yet is not an error; after the pause the loop tests the flag again.
        if (got == 0) {
            platform::clock().sleepFor(kIdlePause);
            continue;
        }
        std::string text;
        CUtilities::bytep2string(text, &byte);
        LogMessage(std::string(kStartupIdent) + ": " + text, TRACE_DEBUG1);
        received.push_back(byte);
    }
    (void)SetCurrentThreadPriority(THREAD_PRIORITY_BELOW_NORMAL);
    return received;
}
