#include "Zorelo/device/DeviceConnection.h"

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/Utility.h"

#include <array>

namespace {

constexpr const char* kName = "SendCommStart";
constexpr DWORD kFrameBufferSize = 32;

} // namespace

bool SendCommStart(const PortContext& port, DWORD& deviceType, ConnectionValues& values) {
    LogFormat(TRACE_DEBUG2, "[%s] Start", kName);
    std::array<BYTE, kFrameBufferSize> buffer{};
    DWORD length = kFrameBufferSize;
    (void)CreateRequest(buffer.data(), length);
    const ConnectionValues drawn{buffer[START_VALUE_A_OFFSET], buffer[START_VALUE_B_OFFSET]};

    const SendContext context = port.Request(kName);
    DWORD written = 0;
    if (!context.port.Write(kName, context.portName, buffer.data(), length, written) || written != length) {
        LogFormat(TRACE_ERROR, "[%s] Couldn't write to device", kName);
        return false;
    }

    deviceType = DEVICE_TYPE_UNKNOWN;
    buffer.fill(0);
    DWORD bytesRead = 0;
    AnswerReadState state;
    const bool answered = ReadDataFromDev(context.Answer(kName, TRACE_DEBUG3, 0), state, buffer.data(), 1,
                                          bytesRead) == READ_OK;
    if (answered)
        deviceType = DeviceTypeOfStartAnswer(buffer[0], buffer[1]);
    else
        LogFormat(TRACE_ERROR, "[%s] Couldn't read from device", kName);
    g_dwDevice = deviceType;
    values = drawn;
    LogFormat(TRACE_DEBUG2, "[%s] End", kName);
    return answered;
}
