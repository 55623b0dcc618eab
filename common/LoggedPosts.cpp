/*
 * Writes a post's target, message and parameters to the debug log, then hands the post to the
 * platform layer and returns its result.
 */
#include "common/LoggedPosts.h"

#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"

BOOL PostThreadMessageLogged(const char* caller, DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam,
                             std::unique_ptr<platform::MessagePayload> payload) {
    // Both parameters are widened to match %llx, which reads 64 bits whatever the width of WPARAM
    // and LPARAM.
    LogFormat(TRACE_DEBUG2, "%s:%s thr: 0x%x msg: %s (%d,0x%x) WP: 0x%llx LP: 0x%llx", caller, "tIIptm",
              threadId, decodeWindowsMessage(message).c_str(), static_cast<int>(message), message,
              static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
    // Ownership of the payload leaves here, so nothing after this call may read it.
    return platform::PostThreadMessage(threadId, message, wParam, lParam, std::move(payload));
}

BOOL PostMessageLogged(const char* caller, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       std::unique_ptr<platform::MessagePayload> payload) {
    // The temporary string from decodeWindowsMessage lives until the whole call ends, so its
    // c_str() stays valid while the line is formatted.
    LogFormat(TRACE_DEBUG1, "%s:%s hwnd: 0x%x msg: %s (%d, 0x%x) WP: 0x%llx LP: 0x%llx", caller, "tIIpm",
              platform::windowNumber(window), decodeWindowsMessage(message).c_str(),
              static_cast<int>(message), message, static_cast<unsigned long long>(wParam),
              static_cast<unsigned long long>(lParam));
    return platform::PostMessage(window, message, wParam, lParam, std::move(payload));
}
