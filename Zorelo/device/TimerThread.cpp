/*
 * Drives the background thread by posting messages to it and does no device work itself. Each
 * round may look for an unannounced device, then offers a timer tick unless the last one is still
 * being handled. The timer lock, shared with the handler, keeps ticks from piling up in the queue.
 */
#include "Zorelo/device/TimerThread.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/ThreadPriority.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "platform/udev/SerialPortInfo.h"

namespace {

constexpr const char* kTimerThreadTag = "TimerThread";

// A device that was plugged in before the program started sends no arrival.
void checkForUnannouncedDevice() {
    LogFormat(TRACE_DEBUG3, "%s: USBCheck: port: 0x%x g_dwPort: 0x%x", kTimerThreadTag,
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(getPort())), g_dwPort.load());
    // All three must hold, so an open port, a connected device or an already known USB type
    // prevents a second arrival message.
    if (!IsPortInvalid() || g_dwPort != 0 || getUSBType() != USB_TYPE_NONE)
        return;
    LogFormat(TRACE_DEBUG1, "%s: (pri: %d) no port, sending no-type device arrival USB event",
              kTimerThreadTag, GetCurrentThreadPriority());
    PostToBackgroundThread(kTimerThreadTag, WM_USBDEVICECHANGE, platform::udev::DBT_DEVICEARRIVAL,
                           USB_TYPE_NONE);
}

void offerTimerTick() {
    if (IsTimerLocked())
        return;
    // Taken before the post: the handler could otherwise release the lock before it was set, and
    // it would then stay held.
    TimerLock(kTimerThreadTag, true);
    PostToBackgroundThread(kTimerThreadTag, WM_TIMER);
}

} // namespace

UINT TimerThread(void*) {
    LogFormat(TRACE_DEBUG1, "%s: begin, g_bTimerRun: %s", kTimerThreadTag, g_bTimerRun ? "true" : "false");
    // Zero makes the first round check at once.
    std::time_t lastCheck = 0;
    while (g_bTimerRun) {
        const std::time_t now = platform::clock().now();
        // After a check at second 100, second 103 is still too early and 104 is due.
        if (now - lastCheck > kUsbCheckSeconds) {
            checkForUnannouncedDevice();
            lastCheck = now;
        }
        offerTimerTick();
        platform::clock().sleepFor(kTimerTick);
    }
    ThreadExitReport("[TimerThread] End", nullptr);
    return 0;
}
