#pragma once
// A well-formed request frame to send, so that the fuzzer spends its bytes on
// the device's side of the exchange.

#include "Zorelo/frames/RequestFrames.h"

#include <vector>

namespace fuzzing {

[[nodiscard]] inline std::vector<BYTE> RequestFrame(BYTE code, const std::vector<BYTE>& payload = {}) {
    DWORD length = 0;
    (void)CreateRequest(code, false, false, nullptr, length, payload.data(),
                        static_cast<DWORD>(payload.size()));
    std::vector<BYTE> frame(length);
    if (!CreateRequest(code, false, false, frame.data(), length, payload.data(),
                       static_cast<DWORD>(payload.size())))
        return {};
    frame.resize(length);
    return frame;
}

} // namespace fuzzing
