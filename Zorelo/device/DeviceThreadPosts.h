#pragma once
// The two addresses of the device threads' messages: the main dialog's
// window and BackgroundThread's queue. Buffers travel as payloads, freed by
// the receiver or by the message layer when the post fails.

#include "platform/WinTypes.h"
#include "platform/messages/Message.h"

#include <memory>
#include <span>
#include <type_traits>

// A heap copy of the bytes.
[[nodiscard]] std::unique_ptr<platform::MessagePayload> PayloadOf(std::span<const BYTE> bytes);
// A heap copy of a record shared whole between threads.
template <typename Record>
[[nodiscard]] std::unique_ptr<platform::MessagePayload> PayloadOfRecord(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return PayloadOf({reinterpret_cast<const BYTE*>(&record), sizeof record});
}

BOOL PostToDialog(const char* tag, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                  std::unique_ptr<platform::MessagePayload> payload = nullptr);
BOOL PostToBackgroundThread(const char* tag, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                            std::unique_ptr<platform::MessagePayload> payload = nullptr);
