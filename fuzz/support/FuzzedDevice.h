#pragma once
// A device whose answers are the fuzzer's bytes, behind the scripted port the
// device tests use: the bytes come once, or anew after every request, and
// silence follows them, which costs only time on the fuzz clock.

#include "Zorelo/device/CommandSenders.h"
#include "tests/Zorelo/device/ScriptedPort.h"

#include <span>
#include <vector>

namespace fuzzing {

class FuzzedDevice {
public:
    FuzzedDevice(std::span<const BYTE> answers, bool answerEveryRequest) {
        if (!answers.empty())
            m_port.send(std::vector<BYTE>(answers.begin(), answers.end()));
        if (answerEveryRequest)
            m_port.answerEveryWrite();
    }

    [[nodiscard]] const SendContext& context() const { return m_context; }

private:
    device_testing::ScriptedPort m_port;
    RunFlag m_canRun{TRUE};
    SendContext m_context{"fuzz", m_port.port(), "ttyFUZZ", 2, &m_canRun, 2, 6};
};

} // namespace fuzzing
