/*
 * Builds the details request once and sends the same frame up to three times, until an answer
 * parses. A failed exchange and an answer that does not parse each use up one attempt, but only
 * the latter is reported from here as an event.
 */
#include "Zorelo/device/DeviceDetailsRequest.h"

#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"
#include "common/Utility.h"

#include <array>

namespace {

constexpr int kAttempts = 3;
constexpr DWORD kFrameBufferSize = 128;
constexpr const char* kExchangeIdent = "GetDetails:10";
constexpr const char* kRefusedIdent = "GetDetails:13";

} // namespace

bool GetDetails(DWORD deviceType, DevDetails& details, const SendContext& context) {
    std::array<BYTE, kFrameBufferSize> frame{};
    // Goes in as the room in the buffer; the exchanges send as many bytes as it holds after
    // CreateRequest.
    DWORD frameLength = kFrameBufferSize;
    if (!CreateRequest(REQ_GET_DETAILS, false, false, frame.data(), frameLength, nullptr, 0))
        return false;
    SendContext exchange = context;
    exchange.logText = kExchangeIdent;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Answer and length start afresh for each attempt, so nothing from a refused answer is
        // parsed again.
        DetailsAnswer answer{};
        DWORD length = kDetailsAnswerSize;
        if (!SendCommandAndRetrieveData({frame.data(), frameLength}, exchange, answer.data(), length,
                                        kDetailsAnswerStart))
            continue;
        if (ParseDetailsAnswer(answer, details))
            return true;
        // The device type travels in the event's error code, the refused answer as its data.
        ReportDeviceEvent(kRefusedIdent, EVENT_UNEXPECTED_ANSWER, TRACE_WARNING, context.category,
                          context.portName, deviceType, answer);
    }
    return false;
}
