/*
 * Hands the device threads' messages to their two destinations, the main window and
 * BackgroundThread's queue, through the logged post helpers. Each post takes over its payload and
 * moves it on, so the caller no longer holds the buffer once the call is made.
 */
#include "Zorelo/device/DeviceThreadPosts.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/LoggedPosts.h"

#include <vector>

// The bytes are copied here, so the span need only stay valid for this call.
std::unique_ptr<platform::MessagePayload> PayloadOf(std::span<const BYTE> bytes) {
    return std::make_unique<platform::BytePayload>(std::vector<BYTE>(bytes.begin(), bytes.end()));
}

BOOL PostToDialog(const char* tag, UINT message, WPARAM wParam, LPARAM lParam,
                  std::unique_ptr<platform::MessagePayload> payload) {
    const SyncShell* shell = GetSyncShell();
    return PostMessageLogged(tag, shell ? shell->GetMainWindow() : nullptr, message, wParam, lParam,
                             std::move(payload));
}

BOOL PostToBackgroundThread(const char* tag, UINT message, WPARAM wParam, LPARAM lParam,
                            std::unique_ptr<platform::MessagePayload> payload) {
    return PostThreadMessageLogged(tag, g_dwBackgroundThreadId, message, wParam, lParam, std::move(payload));
}
