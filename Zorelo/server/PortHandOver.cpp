/*
 * Asks BackgroundThread for the device port and waits on the calling thread's message queue for
 * the answer. TakePortOver posts the request once, nextMessage fetches a message within the time
 * limit, and answerOf turns it into an outcome. The first message decides, whatever it is:
 * anything but WM_USB_HANDLE counts as a refusal.
 */
#include "Zorelo/server/PortHandOver.h"

#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"

#include <optional>

namespace {

constexpr const char* kPortHandOverTag = "InternetThread";
constexpr std::chrono::milliseconds kHandOverLook{100};

// The first message to come within the wait, or nothing.
std::optional<platform::Message> nextMessage() {
    // The limit is checked only after a look that found nothing, so a message already queued is
    // taken even when the time is up.
    const std::time_t deadline = platform::clock().now() + kHandOverWait.count();
    platform::Message message;
    while (!platform::waitForMessage(message, kHandOverLook))
        if (platform::clock().now() >= deadline)
            return std::nullopt;
    return message;
}

PortHandOver::Outcome answerOf(const platform::Message& message) {
    switch (message.message) {
    case WM_USB_HANDLE:
        LogFormat(TRACE_DEBUG1, "%s: rx WM_USB_HANDLE", kPortHandOverTag);
        return PortHandOver::Outcome::Granted;
    case WM_INTERNET_THREAD_END:
        LogFormat(TRACE_DEBUG1, "%s: rx WM_INTERNET_THREAD_END", kPortHandOverTag);
        break;
    default:
        LogFormat(TRACE_DEBUG1, "%s: rx %s", kPortHandOverTag,
                  GetRequestName(static_cast<BYTE>(message.message)).c_str());
        break;
    }
    return PortHandOver::Outcome::Refused;
}

} // namespace

PortHandOver TakePortOver() {
    LogMessage("[ITd] bPassThrough", TRACE_DEBUG1);
    // Looking at the queue makes the system create it for this thread; a message posted to a
    // thread without a queue is lost. PM_NOREMOVE leaves anything already waiting in place.
    platform::Message peeked;
    (void)platform::PeekMessage(peeked, platform::PM_NOREMOVE);
    PostToBackgroundThread(kPortHandOverTag, WM_START_PASSTHROUGH, platform::currentThreadId(), 0);
    LogMessage("[ITd] Send Start Passthrough", TRACE_DEBUG1);
    for (;;) {
        const auto message = nextMessage();
        if (!message) {
            LogFormat(TRACE_WARNING, "%s: *** TIMEOUT waiting for WM_USB_HANDLE or WM_INTERNET_THREAD_END",
                      kPortHandOverTag);
            LogFormat(TRACE_DEBUG1, "%s: QUIT message processed so end passthrough: bPassThrough = FALSE",
                      kPortHandOverTag);
            // The default values say TimedOut with an invalid handle.
            return {};
        }
        const PortHandOver::Outcome outcome = answerOf(*message);
        if (outcome != PortHandOver::Outcome::Granted)
            return {outcome, INVALID_HANDLE_VALUE};
        // A grant with an invalid handle is passed over without a new request, and the full wait
        // starts again: one that comes after 15 seconds allows 20 more.
        const HANDLE port = reinterpret_cast<HANDLE>(message->wParam);
        if (port != INVALID_HANDLE_VALUE)
            return {outcome, port};
    }
}
