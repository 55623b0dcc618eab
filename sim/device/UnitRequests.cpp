/*
 * Answers requests that restart the unit, set its serial number or report its details. Each
 * handler that takes a payload condition checks the size first and answers with the error
 * character before touching the session. The handlers work on the shared session, whose profile
 * holds the mode and the serial numbers that the details are built from.
 */
#include "sim/device/UnitRequests.h"

#include "sim/device/ByteFields.h"
#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

constexpr std::string_view kApplicationBanner = "ATV0\r\n";
constexpr std::string_view kBootLoaderBanner = "AT\r\n";
constexpr std::size_t kSerialNumberSize = 4;

// The banner belongs to the mode being entered, not the one being left.
Reply restartIn(DeviceSession& session, DeviceMode mode) {
    session.restart(mode);
    return {bytesOf(mode == DeviceMode::Application ? kApplicationBanner : kBootLoaderBanner), std::nullopt};
}

} // namespace

Reply reboot(DeviceSession& session, const Request& request) {
    if (request.payload.size() != 1)
        return shortAnswer(kErrorChar);
    return restartIn(session, DeviceMode::Application);
}

Reply rebootToBootLoader(DeviceSession& session, const Request& request) {
    if (!request.payload.empty())
        return shortAnswer(kErrorChar);
    return restartIn(session, DeviceMode::BootLoader);
}

Reply setSerialNumber(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kSerialNumberSize)
        return shortAnswer(kErrorChar);
    // Kept so that a failed store can be undone.
    const std::uint32_t previous = session.profile.details.serialNumber;
    // The low byte comes first: 78 56 34 12 becomes 0x12345678.
    session.profile.details.serialNumber = getLittleEndian(request.payload, 0, kSerialNumberSize);
    const Reply answer = session.storeBlock(session.settings.block());
    // A store that answers with the error character puts the old number back, so the details do
    // not show one that was not stored.
    if (answer.bytes.front() == kErrorChar)
        session.profile.details.serialNumber = previous;
    return answer;
}

Reply getDetails(DeviceSession& session, const Request&) {
    // A copy, so that the boot loader's substitution below does not reach the profile.
    DeviceDetails details = session.profile.details;
    if (session.profile.mode == DeviceMode::BootLoader)
        details.serialNumber = details.pcbSerialNumber;
    return checkedAnswer(kDetailsAnswerStart, detailsBody(details));
}

} // namespace sim
