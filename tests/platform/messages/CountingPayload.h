#pragma once
// A payload that counts how many of its kind have been freed.

#include "platform/messages/Message.h"

#include <atomic>
#include <memory>

namespace testing_support {

class CountingPayload final : public platform::MessagePayload {
public:
    explicit CountingPayload(std::atomic<int>& freed) : m_freed(freed) {}
    ~CountingPayload() override { ++m_freed; }
    [[nodiscard]] std::span<BYTE> bytes() override { return {}; }

    [[nodiscard]] static std::unique_ptr<platform::MessagePayload> make(std::atomic<int>& freed) {
        return std::make_unique<CountingPayload>(freed);
    }

private:
    std::atomic<int>& m_freed;
};

} // namespace testing_support
