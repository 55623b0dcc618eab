#include "sim/device/RequestHandlers.h"

#include "sim/device/RequestCodes.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

constexpr std::size_t kLocationIdSize = 4;
constexpr std::size_t kOdometerSize = 4;
constexpr std::uint8_t kFullProgress = 100;

Reply acknowledge(DeviceSession& session, const Request&) {
    return session.acknowledgement();
}

Reply getDetails(DeviceSession& session, const Request&) {
    return checkedAnswer(kDetailsAnswerStart, detailsBody(session.profile.details));
}

Reply getSettings(DeviceSession& session, const Request&) {
    return checkedAnswer(kSettingsAnswerStart, session.settings.block());
}

Reply setSettings(DeviceSession& session, const Request& request) {
    if (request.payload.size() != settings_message::kSize)
        return shortAnswer(kErrorChar);
    return session.storeBlock(request.payload);
}

Reply endCommunication(DeviceSession& session, const Request&) {
    session.state = SessionState{};
    return session.acknowledgement();
}

Reply deleteLocation(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kLocationIdSize)
        return shortAnswer(kErrorChar);
    return session.acknowledgement();
}

// The odometer value is copied into the settings block bit for bit.
Reply resetOdometer(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kOdometerSize)
        return shortAnswer(kErrorChar);
    Bytes block = session.settings.block();
    std::copy(request.payload.begin(), request.payload.end(), block.begin() + settings_message::kOdometer);
    return session.storeBlock(std::move(block));
}

Reply setProgress(DeviceSession& session, const Request& request) {
    if (request.payload.size() != 1 || request.payload[0] > kFullProgress)
        return shortAnswer(kErrorChar);
    session.state.progress = request.payload[0];
    return session.acknowledgement();
}

constexpr std::array<RequestHandler, 8> kHandlers{{
    {REQ_GET_DETAILS, &getDetails},
    {REQ_DELETE_LOCATION, &deleteLocation},
    {REQ_GET_SETTINGS, &getSettings},
    {REQ_SET_SETTINGS, &setSettings},
    {REQ_END_COMMUNICATION, &endCommunication},
    {REQ_KEEP_ALIVE, &acknowledge},
    {REQ_RESET_ODO, &resetOdometer},
    {REQ_SET_PROGRESS, &setProgress},
}};

} // namespace

const RequestHandler* findRequestHandler(std::uint8_t request) {
    auto found = std::find_if(kHandlers.begin(), kHandlers.end(), [request](const RequestHandler& handler) {
        return handler.request == request;
    });
    return found == kHandlers.end() ? nullptr : &*found;
}

} // namespace sim
