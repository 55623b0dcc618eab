#pragma once
// The send patterns every device command goes out through: write the frame,
// read and judge the answer, report what went wrong, send again within the
// retry count.

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

#include <span>
#include <vector>

// What a request needs of the port and the calling thread.
struct SendContext {
    const char* logText = "";
    DevicePort port;
    const char* portName = "none";
    WORD category = 0;
    const RunFlag* canRun = nullptr;
    DWORD readTimeout = 1;    // seconds, for each answer read
    DWORD overallTimeout = 3; // seconds, from the first attempt

    // The read of an answer to the request, logged under logText.
    [[nodiscard]] ReadContext Answer(const char* logText, int severity, BYTE expectedFirst,
                                     ProgressCallback progress = nullptr) const {
        return {.severity = severity,
                .logText = logText,
                .port = port,
                .portName = portName,
                .timeout = readTimeout,
                .category = category,
                .expectedFirst = expectedFirst,
                .canRun = canRun,
                .progress = progress};
    }
};

// The request answered by the device type's two-byte acknowledgement (or FC FF).
[[nodiscard]] bool scwa(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context);

// Status codes of scwa2.
enum AckStatus : int {
    ACK_EXPECTED = 0,
    ACK_OVERALL_TIMEOUT = 1,
    ACK_REFUSED_FD = 2,
    ACK_REFUSED_FE = 3,
    ACK_ERROR_CHARACTER = 4,
    ACK_OTHER = 5,
};
[[nodiscard]] int scwa2(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context);

// The application's retry count (2 without a running program).
[[nodiscard]] int RetryCount();

// A checked answer of known total length. length goes in as the total and
// comes out as the bytes after the start byte.
[[nodiscard]] bool SendCommandAndRetrieveData(std::span<const BYTE> frame, const SendContext& context,
                                              BYTE* answer, DWORD& length, BYTE expectedStart);

// The expected type that takes a variable-length answer of any type.
inline constexpr BYTE kAnyAnswerType = 0;

// A variable-length answer; answer stays empty when the device had no data.
[[nodiscard]] bool scarvld(std::span<const BYTE> frame, const SendContext& context, std::vector<BYTE>& answer,
                           BYTE expectedType, ProgressCallback progress);

// Largest answers the variable-length reader accepts.
inline constexpr DWORD kMaxShortFormAnswer = 0xFFFF;
inline constexpr DWORD kMaxMileageAnswer = 8u << 20;
