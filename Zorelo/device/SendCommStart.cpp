/*
 * Opens the conversation with the device: writes a start request, reads the answer and derives the
 * device type from it. A failed write returns before either out-parameter is touched. After a
 * successful write both are set, and without an answer the type, also stored in g_dwDevice, is
 * DEVICE_TYPE_UNKNOWN.
 */
#include "Zorelo/device/DeviceConnection.h"

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/Utility.h"

#include <array>

namespace {

constexpr const char* kSendCommStartTag = "SendCommStart";
constexpr DWORD kFrameBufferSize = 32;

} // namespace

bool SendCommStart(const PortContext& port, DWORD& deviceType, ConnectionValues& values) {
    LogFormat(TRACE_DEBUG2, "[%s] Start", kSendCommStartTag);
    std::array<BYTE, kFrameBufferSize> buffer{};
    DWORD length = kFrameBufferSize;
    (void)CreateRequest(buffer.data(), length);
    // Taken out of the request now, because the same buffer is cleared below for the answer.
    const ConnectionValues drawn{buffer[START_VALUE_A_OFFSET], buffer[START_VALUE_B_OFFSET]};

    const SendContext context = port.Request(kSendCommStartTag);
    DWORD written = 0;
    // A write that reports success but sent fewer bytes than the frame has counts as failed too.
    if (!context.port.Write(kSendCommStartTag, context.portName, buffer.data(), length, written) ||
        written != length) {
        LogFormat(TRACE_ERROR, "[%s] Couldn't write to device", kSendCommStartTag);
        return false;
    }

    deviceType = DEVICE_TYPE_UNKNOWN;
    buffer.fill(0);
    DWORD bytesRead = 0;
    AnswerReadState state;
    const bool answered = ReadDataFromDev(context.Answer(kSendCommStartTag, TRACE_DEBUG3, 0), state,
                                          buffer.data(), 1, bytesRead) == READ_OK;
    if (answered)
        deviceType = DeviceTypeOfStartAnswer(buffer[0], buffer[1]);
    else
        LogFormat(TRACE_ERROR, "[%s] Couldn't read from device", kSendCommStartTag);
    g_dwDevice = deviceType;
    values = drawn;
    LogFormat(TRACE_DEBUG2, "[%s] End", kSendCommStartTag);
    return answered;
}
