#pragma once
// One posted message: its number, its two parameters and what it owns.

#include "platform/WinTypes.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform {

// What a message carries beyond its two numbers (the heap buffers that pass
// from sender to receiver). It is freed with its message: when the receiver
// is done with it, when a post fails, or when the queue holding it goes away.
class MessagePayload {
public:
    virtual ~MessagePayload() = default;
    [[nodiscard]] virtual std::span<BYTE> bytes() = 0;
};

class BytePayload final : public MessagePayload {
public:
    explicit BytePayload(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    [[nodiscard]] std::span<BYTE> bytes() override { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

struct Message {
    // The window a window message was posted to; null for a thread message.
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::unique_ptr<MessagePayload> payload;
};

} // namespace platform
