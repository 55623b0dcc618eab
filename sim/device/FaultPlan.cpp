/*
 * Counts down the planned faults and alters a finished answer: the check byte is spoilt first,
 * then garbage, 0xFC and the answer are lined up in that order.
 */
#include "sim/device/FaultPlan.h"

#include "sim/common/CommandLine.h"

#include <limits>

namespace sim {

bool Countdown::take() {
    if (m_remaining == 0)
        return false;
    // An endless countdown stays at -1, so it never runs out.
    if (m_remaining != kAlways)
        --m_remaining;
    return true;
}

std::optional<Countdown> parseCountdown(std::string_view text) {
    if (text == "all")
        return Countdown(Countdown::kAlways);
    auto count = parseNumber(text, std::numeric_limits<int>::max());
    if (!count)
        return std::nullopt;
    return Countdown(static_cast<int>(*count));
}

Bytes defaultGarbage() {
    return {0x13, 0x37, 0x42};
}

Bytes applyAnswerFaults(FaultPlan& plan, Reply reply) {
    if (reply.silent())
        return {};
    // An answer without a check byte uses up no count. XOR with a nonzero value is certain to
    // change the byte.
    if (reply.checkByteAt && plan.badChecksum.take())
        reply.bytes[*reply.checkByteAt] ^= 0x5A;
    Bytes line;
    if (plan.garbage.take())
        line = plan.garbageBytes;
    if (plan.leadingErrorChar.take())
        line.push_back(kErrorChar);
    line.insert(line.end(), reply.bytes.begin(), reply.bytes.end());
    return line;
}

} // namespace sim
