/*
 * Writes a START request and reads a one-byte answer, over a limited number of attempts. Only a
 * failed read leads to another attempt; a request that cannot be built or fully written ends the
 * call.
 */
#include "Zorelo/device/LinkRestart.h"

#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/frames/StartCommunication.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

#include <array>

std::optional<BYTE> RestartCommunication(const char* ident, const SendContext& context, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::array<BYTE, START_FRAME_SIZE> frame{};
        DWORD length = START_FRAME_SIZE;
        if (!CreateRequest(frame.data(), length))
            return std::nullopt;
        // Captures this attempt's frame by reference, so its events carry the bytes that were to
        // be written.
        const auto report = [&](DeviceEvent event, int severity, DWORD code = 0) {
            ReportDeviceEvent(ident, event, severity, context.category, context.portName, code, frame);
        };
        DWORD written = 0;
        if (!context.port.Write(ident, context.portName, frame.data(), length, written)) {
            report(EVENT_WRITE_FAILED, TRACE_ERROR, platform::lastError());
            return std::nullopt;
        }
        if (written != length) {
            report(EVENT_SHORT_WRITE, TRACE_WARNING, written);
            return std::nullopt;
        }
        report(EVENT_REQUEST_WRITTEN, TRACE_DEBUG3);
        std::array<BYTE, 2> answer{};
        DWORD bytesRead = 0;
        // A fresh state for each attempt keeps a failed read from affecting the next one.
        AnswerReadState state;
        if (ReadDataFromDev(context.Answer(ident, TRACE_WARNING, 0), state, answer.data(), 1, bytesRead) ==
            READ_OK)
            return answer[0];
    }
    return std::nullopt;
}
