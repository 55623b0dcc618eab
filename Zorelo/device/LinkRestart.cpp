#include "Zorelo/device/LinkRestart.h"

#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/frames/StartCommunication.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

#include <array>

int RetryCount() {
    const SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetRetryCount() : 2;
}

std::optional<BYTE> RestartCommunication(const char* ident, const SendContext& context, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::array<BYTE, START_FRAME_SIZE> frame{};
        DWORD length = START_FRAME_SIZE;
        if (!CreateRequest(frame.data(), length))
            return std::nullopt;
        const auto report = [&](DeviceEvent event, int severity, DWORD code = 0) {
            ReportDeviceEvent(ident, event, severity, context.category, context.portName, code, frame);
        };
        DWORD written = 0;
        if (!context.pWriteFnc(ident, context.port, context.portName, frame.data(), length, written,
                               nullptr)) {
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
        AnswerReadState state;
        if (ReadDataFromDev(TRACE_WARNING, ident, context.pReadFnc, context.port, context.portName, state,
                            context.readTimeout, answer.data(), 1, bytesRead, context.category, 0,
                            *context.canRun, nullptr) == READ_OK)
            return answer[0];
    }
    return std::nullopt;
}
