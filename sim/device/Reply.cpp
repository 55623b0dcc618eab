/*
 * Builds the answer forms byte by byte and records where the check value lies, so that a fault can
 * spoil it without parsing the answer.
 */
#include "sim/device/Reply.h"

#include "sim/device/RequestCodes.h"

namespace sim {

Reply noReply() {
    return {};
}

Reply shortAnswer(std::uint8_t first) {
    return {{first, kFiller}, std::nullopt};
}

Reply checkedAnswer(std::uint8_t start, std::span<const std::uint8_t> body) {
    Reply reply;
    reply.bytes.reserve(body.size() + 4);
    reply.bytes.push_back(start);
    reply.bytes.insert(reply.bytes.end(), body.begin(), body.end());
    // The sum covers the body without the start byte and goes out low byte first: 0x1234 is sent
    // as 0x34, 0x12.
    const std::uint16_t checksum = sumChecksum(body);
    reply.checkByteAt = reply.bytes.size();
    reply.bytes.push_back(static_cast<std::uint8_t>(checksum));
    reply.bytes.push_back(static_cast<std::uint8_t>(checksum >> 8));
    reply.bytes.push_back(kFiller);
    return reply;
}

Reply olderDataAnswer(std::span<const std::uint8_t> data, ConnectionValues values) {
    Reply reply;
    reply.bytes.reserve(data.size() + 3);
    reply.bytes.push_back(kOlderAnswerStart);
    reply.bytes.insert(reply.bytes.end(), data.begin(), data.end());
    // Taken before the push, so the size is the check byte's index.
    reply.checkByteAt = reply.bytes.size();
    reply.bytes.push_back(answerCheckByte(data, values));
    reply.bytes.push_back(kFiller);
    return reply;
}

} // namespace sim
