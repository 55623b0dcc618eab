#pragma once
// Faults the device can be told to show. Each counted fault applies to the
// next N requests it can apply to, or to all of them.

#include "sim/common/HexText.h"
#include "sim/device/Reply.h"
#include "sim/device/RequestCodes.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace sim {

class Countdown {
public:
    static constexpr int kAlways = -1;

    Countdown() = default;
    explicit Countdown(int remaining) : m_remaining(remaining) {}

    // True when the fault applies this time; counts it.
    [[nodiscard]] bool take();
    [[nodiscard]] int remaining() const { return m_remaining; }

private:
    int m_remaining = 0;
};

// "all", or a count of requests.
[[nodiscard]] std::optional<Countdown> parseCountdown(std::string_view text);

// The bytes the garbage fault sends unless told others.
[[nodiscard]] Bytes defaultGarbage();

struct FaultPlan {
    Countdown silence;          // the request is ignored
    Countdown refuseResend;     // answered FD FF
    Countdown refuseCorrupt;    // answered FE FF
    Countdown badChecksum;      // a checked answer goes out with a wrong checksum
    Countdown garbage;          // garbageBytes go out before the answer
    Countdown leadingErrorChar; // 0xFC goes out before the answer
    Bytes garbageBytes = defaultGarbage();
    std::chrono::milliseconds byteDelay{0}; // slow line: pause between bytes sent
    // When set, the faults are kept for requests of this code; every other unit is answered plainly.
    std::optional<RequestCode> onlyRequest;
};

// What goes on the line for one request, faults applied. answer is asked for
// only when no silence or refusal takes the request's place.
template <typename AnswerFn> [[nodiscard]] Bytes answerWithFaults(FaultPlan& plan, AnswerFn answer);

[[nodiscard]] Bytes applyAnswerFaults(FaultPlan& plan, Reply reply);

template <typename AnswerFn> Bytes answerWithFaults(FaultPlan& plan, AnswerFn answer) {
    if (plan.silence.take())
        return {};
    if (plan.refuseResend.take())
        return shortAnswer(kRefusalResend).bytes;
    if (plan.refuseCorrupt.take())
        return shortAnswer(kRefusalCorrupt).bytes;
    return applyAnswerFaults(plan, answer());
}

} // namespace sim
