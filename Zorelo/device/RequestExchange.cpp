/*
 * Turns a command code and payload into a frame and sends it. SendAcknowledgedRequest builds the
 * frame first and calls scwa only if that worked, so a request that does not fit is not sent. The
 * two context helpers change a copy, so the caller's context keeps its own ident and time-outs.
 */
#include "Zorelo/device/RequestExchange.h"

#include "Zorelo/frames/RequestFrames.h"
#include "common/Utility.h"

std::optional<std::vector<BYTE>> BuildRequestFrame(BYTE code, std::span<const BYTE> payload, bool compress,
                                                   DWORD bufferSize) {
    std::vector<BYTE> frame(bufferSize);
    // Carries the buffer's capacity into CreateRequest and the frame's length out of it; the
    // resize below cuts off the unused rest, so a 10-byte frame built in 128 bytes shrinks to 10.
    DWORD length = bufferSize;
    if (!CreateRequest(code, compress, false, frame.data(), length,
                       payload.empty() ? nullptr : payload.data(), static_cast<DWORD>(payload.size()))) {
        LogFormat(TRACE_ERROR, "BuildRequestFrame: request %u (%u payload bytes) does not fit %u bytes", code,
                  static_cast<unsigned>(payload.size()), bufferSize);
        return std::nullopt;
    }
    frame.resize(length);
    return frame;
}

SendContext WithIdent(const SendContext& context, const char* ident) {
    SendContext renamed = context;
    renamed.logText = ident;
    return renamed;
}

SendContext WithTimeouts(const SendContext& context, DWORD answerTimeout, DWORD overallTimeout) {
    SendContext timed = context;
    timed.readTimeout = answerTimeout;
    timed.overallTimeout = overallTimeout;
    return timed;
}

bool SendAcknowledgedRequest(DWORD deviceType, BYTE code, std::span<const BYTE> payload, const char* ident,
                             const SendContext& context, bool compress, DWORD bufferSize) {
    const auto frame = BuildRequestFrame(code, payload, compress, bufferSize);
    return frame && scwa(deviceType, *frame, WithIdent(context, ident));
}
