/*
 * Maps request codes to the functions that answer them and holds the simpler of those functions. A
 * caller looks up the handler by its code, may check whether the boot loader serves it, and calls
 * it with the session, which carries state and settings from one request to the next. Handlers
 * that expect a fixed payload check its size before touching the session and answer a wrong one
 * with the error character.
 */
#include "sim/device/RequestHandlers.h"

#include "sim/device/FirmwareRequests.h"
#include "sim/device/LineRequests.h"
#include "sim/device/LogRequests.h"
#include "sim/device/RequestCodes.h"
#include "sim/device/UnitRequests.h"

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

Reply getSettings(DeviceSession& session, const Request&) {
    return checkedAnswer(kSettingsAnswerStart, session.settings.block());
}

// Takes whole blocks only; a payload of any size but 1024 leaves the settings as they were.
Reply setSettings(DeviceSession& session, const Request& request) {
    if (request.payload.size() != settings_message::kSize)
        return shortAnswer(kErrorChar);
    return session.storeBlock(request.payload);
}

Reply endCommunication(DeviceSession& session, const Request&) {
    // Puts the session state back to its defaults, while the settings block is kept.
    session.state = SessionState{};
    return session.acknowledgement();
}

// Checks the size of the location id and acknowledges; no location is looked up, so an unknown id
// is acknowledged too.
Reply deleteLocation(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kLocationIdSize)
        return shortAnswer(kErrorChar);
    return session.acknowledgement();
}

// The odometer value is copied into the settings block bit for bit.
Reply resetOdometer(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kOdometerSize)
        return shortAnswer(kErrorChar);
    // Works on a copy, so the session's block changes through storeBlock alone, as it does for a
    // full settings write.
    Bytes block = session.settings.block();
    std::copy(request.payload.begin(), request.payload.end(), block.begin() + settings_message::kOdometer);
    return session.storeBlock(std::move(block));
}

Reply setProgress(DeviceSession& session, const Request& request) {
    // The size is tested first, so an empty payload is never indexed. Values 0 to 100 are taken,
    // 101 is refused.
    if (request.payload.size() != 1 || request.payload[0] > kFullProgress)
        return shortAnswer(kErrorChar);
    session.state.progress = request.payload[0];
    return session.acknowledgement();
}

constexpr bool kBootLoaderToo = true;
constexpr bool kApplicationOnly = false;

// The count must match the entries: a larger one would leave entries with request 0 and a null
// function. Codes without an entry, such as REQ_ADD_LOCATION and REQ_PRG_FIRMW, are not found
// here.
constexpr std::array<RequestHandler, 18> kHandlers{{
    {REQ_GET_DETAILS, &getDetails, kBootLoaderToo},
    {REQ_DELETE_LOCATION, &deleteLocation, kApplicationOnly},
    {REQ_GET_SETTINGS, &getSettings, kApplicationOnly},
    {REQ_SET_SETTINGS, &setSettings, kApplicationOnly},
    {REQ_BATCH_COMMAND, &batch, kBootLoaderToo},
    {REQ_END_COMMUNICATION, &endCommunication, kBootLoaderToo},
    {REQ_REBOOT, &reboot, kBootLoaderToo},
    {REQ_SET_SERIAL_NUMBER, &setSerialNumber, kApplicationOnly},
    {REQ_KEEP_ALIVE, &acknowledge, kBootLoaderToo},
    {REQ_SET_BAUDRATE, &setBaudRate, kApplicationOnly},
    {REQ_RESET_ODO, &resetOdometer, kApplicationOnly},
    {REQ_SET_PROGRESS, &setProgress, kBootLoaderToo},
    {REQ_START_PRG_FIRMW, &startFirmware, kBootLoaderToo},
    {REQ_END_PRG_FIRMW, &endFirmware, kBootLoaderToo},
    {REQ_GET_WAYPOINT_LOC, &getWaypoint, kApplicationOnly},
    {REQ_GET_MILEAGE_DATA, &getMileage, kApplicationOnly},
    {REQ_REBOOT_TO_BOOT_MODE, &rebootToBootLoader, kBootLoaderToo},
    {REQ_SET_PC_REC_DATA_PAR, &setReceiveParameters, kApplicationOnly},
}};

} // namespace

// Expects the code without its flag bits: 0x84 must come in as 4. The result points into a
// constant table and stays valid; nullptr means no handler.
const RequestHandler* findRequestHandler(std::uint8_t request) {
    auto found = std::find_if(kHandlers.begin(), kHandlers.end(), [request](const RequestHandler& handler) {
        return handler.request == request;
    });
    return found == kHandlers.end() ? nullptr : &*found;
}

} // namespace sim
