#pragma once
// A port that plays back what a device would send, one step at a time, on
// the injected clock: a silent step costs the 1.5 s a real port read waits.

#include "Zorelo/device/PortFunctions.h"
#include "platform/clock/Clock.h"

#include <chrono>
#include <deque>
#include <vector>

namespace device_testing {

class ScriptedPort {
public:
    struct Step {
        std::vector<BYTE> bytes; // empty: the port stays silent for one read
        bool fails = false;      // the read itself fails
    };

    ScriptedPort& send(std::vector<BYTE> bytes) {
        m_steps.push_back({std::move(bytes), false});
        return *this;
    }
    ScriptedPort& silence(int reads = 1) {
        for (int i = 0; i < reads; ++i)
            m_steps.push_back({});
        return *this;
    }
    ScriptedPort& failRead() {
        m_steps.push_back({{}, true});
        return *this;
    }
    // Replays the script from its start after every write, as a device answers each request anew.
    ScriptedPort& answerEveryWrite() {
        m_replay = std::vector<Step>(m_steps.begin(), m_steps.end());
        return *this;
    }

    [[nodiscard]] HANDLE handle() { return this; }
    [[nodiscard]] DevicePort port() { return {handle(), {Read, Write}}; }
    [[nodiscard]] const std::vector<std::vector<BYTE>>& writes() const { return m_writes; }

    static bool Read(const char*, HANDLE port, const char*, BYTE* buffer, DWORD count, DWORD& bytesRead) {
        return static_cast<ScriptedPort*>(port)->read(buffer, count, bytesRead);
    }
    static bool Write(const char*, HANDLE port, const char*, const BYTE* buffer, DWORD count,
                      DWORD& written) {
        auto* self = static_cast<ScriptedPort*>(port);
        self->m_writes.emplace_back(buffer, buffer + count);
        if (!self->m_replay.empty())
            self->m_steps.assign(self->m_replay.begin(), self->m_replay.end());
        written = count;
        return true;
    }

private:
    bool read(BYTE* buffer, DWORD count, DWORD& bytesRead) {
        bytesRead = 0;
        if (m_steps.empty() || m_steps.front().bytes.empty()) {
            const bool fails = !m_steps.empty() && m_steps.front().fails;
            if (!m_steps.empty())
                m_steps.pop_front();
            if (fails)
                return false;
            platform::clock().sleepFor(std::chrono::milliseconds(1500));
            return true;
        }
        std::vector<BYTE>& bytes = m_steps.front().bytes;
        const size_t n = std::min<size_t>(count, bytes.size());
        std::copy_n(bytes.begin(), n, buffer);
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (bytes.empty())
            m_steps.pop_front();
        bytesRead = static_cast<DWORD>(n);
        return true;
    }

    std::deque<Step> m_steps;
    std::vector<Step> m_replay;
    std::vector<std::vector<BYTE>> m_writes;
};

} // namespace device_testing
