/*
 * Requests mileage points and waypoints from a device and appends them to the caller's lists.
 * Mileage arrives as one long answer that is stripped of its framing and parsed as a block, while
 * waypoints arrive one for each repeated request until an answer marks the end.
 */
#include "Zorelo/device/MileageDownload.h"

#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"

#include <array>

namespace {

// Type byte and 32-bit length before the points; checksum and 0xFF after them.
constexpr std::size_t kMileageHeaderSize = 5;
constexpr std::size_t kAnswerTrailerSize = 3;

} // namespace

bool SetPcReceiveDataParameters(DWORD deviceType, DWORD blockSize, DWORD delay, const SendContext& context) {
    std::array<BYTE, 8> payload{};
    PutLe32(payload, 0, blockSize);
    PutLe32(payload, 4, delay);
    return SendAcknowledgedRequest(deviceType, REQ_SET_PC_REC_DATA_PAR, payload, "SetPcReceiveDataParameters",
                                   context);
}

bool GetTorvaMileage(PackedDateTime startDate, std::vector<MileagePoint>& points, const SendContext& context,
                     DWORD& answerLength, ProgressCallback progress) {
    answerLength = 0;
    const auto frame = BuildRequestFrame(REQ_GET_MILEAGE_DATA, Le32Bytes(startDate), false);
    std::vector<BYTE> answer;
    if (!frame || !scarvld(*frame, WithIdent(context, "GetTorvaMileage"), answer, kAnyAnswerType, progress))
        return false;
    answerLength = static_cast<DWORD>(answer.size());
    // An answer of 20 bytes leaves 12 for the points, from offset 5. One shorter than 8 appends
    // nothing yet still counts as read; the test also keeps the unsigned subtraction from
    // wrapping.
    if (answer.size() >= kMileageHeaderSize + kAnswerTrailerSize)
        AppendMileageRecords(std::span<const BYTE>(answer).subspan(
                                 kMileageHeaderSize, answer.size() - kMileageHeaderSize - kAnswerTrailerSize),
                             points);
    return true;
}

bool GetTorvaWayPoints(std::vector<WaypointRecord>& waypoints, const SendContext& context, DWORD& byteCount,
                       ProgressCallback progress) {
    constexpr const char* kIdent = "GetTorvaWayPoints";
    byteCount = 0;
    // The request holds no position: the same frame is sent each time, and which waypoint comes
    // next is up to the device.
    const auto frame = BuildRequestFrame(REQ_GET_WAYPOINT_LOC, {}, false);
    if (!frame)
        return false;
    const SendContext exchange = WithIdent(context, kIdent);
    int count = 0;
    bool complete = false;
    bool result = true;
    do {
        std::vector<BYTE> answer;
        if (!scarvld(*frame, exchange, answer, kAnyAnswerType, nullptr)) {
            result = false;
            break;
        }
        // Tested before parsing, so the end marker is not reported as a malformed waypoint.
        complete = IsLastWaypointAnswer(answer);
        if (!complete) {
            const auto waypoint = ParseWaypointAnswer(answer);
            if (!waypoint) {
                ReportDeviceEvent(kIdent, EVENT_UNEXPECTED_ANSWER, TRACE_WARNING, context.category,
                                  context.portName, static_cast<DWORD>(answer.size()), answer);
                result = false;
                break;
            }
            waypoints.push_back(*waypoint);
            if (progress)
                progress(++count);
        }
        byteCount += static_cast<DWORD>(frame->size());
    } while (CanRun(*context.canRun) && !complete);
    // Also reached after a failed read, so 100 means that the download is over, not that it
    // succeeded.
    if (progress)
        progress(100);
    return result;
}
