/*
 * Handles the requests that set the line rate and the pacing of answers. Each checks its payload
 * first and answers kErrorChar with the session untouched if it does not fit; otherwise it stores
 * the values in session.line and acknowledges.
 */
#include "sim/device/LineRequests.h"

#include "sim/device/ByteFields.h"
#include "sim/device/RequestCodes.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

struct RateCode {
    std::uint8_t code;
    std::uint32_t rate;
};
constexpr std::array<RateCode, 12> kRateCodes{{
    {3, 1200},
    {4, 2400},
    {5, 4800},
    {6, 9600},
    {7, 14400},
    {8, 19200},
    {9, 38400},
    {10, 56000},
    {11, 57600},
    {12, 115200},
    {13, 128000},
    {14, 256000},
}};

constexpr std::size_t kReceiveParametersSize = 8;

} // namespace

std::optional<std::uint32_t> lineRateOfCode(std::uint8_t code) {
    const auto* found = std::find_if(kRateCodes.begin(), kRateCodes.end(),
                                     [code](const RateCode& rate) { return rate.code == code; });
    return found == kRateCodes.end() ? std::nullopt : std::optional(found->rate);
}

Reply setBaudRate(DeviceSession& session, const Request& request) {
    // A payload of the wrong length and an unknown code both end as nullopt, so one test refuses
    // both.
    const auto rate = request.payload.size() == 1 ? lineRateOfCode(request.payload[0]) : std::nullopt;
    if (!rate)
        return shortAnswer(kErrorChar);
    session.line.nextRate = *rate;
    session.line.rateSwitched = true;
    return session.acknowledgement();
}

Reply setReceiveParameters(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kReceiveParametersSize)
        return shortAnswer(kErrorChar);
    // For example, 00 01 00 00 E8 03 00 00 gives a block size of 256 and a pause of 1000
    // microseconds.
    session.line.blockSize = getLittleEndian(request.payload, 0, 4);
    session.line.blockPauseMicroseconds = getLittleEndian(request.payload, 4, 4);
    return session.acknowledgement();
}

} // namespace sim
