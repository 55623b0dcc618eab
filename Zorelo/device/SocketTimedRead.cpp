// Reading an exact number of bytes from the server's socket within a time-out.

#include "Zorelo/device/SocketTransfer.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <algorithm>

namespace {

constexpr DWORD kPauseBetweenPassesMs = 500;

// Without an application object the answer is no, so an incomplete read then ends after its first
// pass.
bool applicationCanRun() {
    const SuiteApplication* application = GetSuiteApplication();
    return application != nullptr && application->m_bCanRun.load();
}

void pauseBetweenPasses() {
    // The abort flag handed over is constantly false, so it does not cut the pause short.
    static constexpr bool kNeverAborted = false;
    SuiteApplication* application = GetSuiteApplication();
    if (CUtilities* log = application ? application->GetUtilities() : nullptr)
        log->AbortableSleep(kPauseBetweenPassesMs, kNeverAborted);
    else
        platform::clock().sleepFor(std::chrono::milliseconds(kPauseBetweenPassesMs));
}

// Collects an exact number of bytes over several passes. m_received is both the write position in
// the buffer and the test for completion, and m_reason gathers why the read stopped, for the
// closing log line. An object serves one run, because the clock starts in the constructor.
class TimedRead {
public:
    // A negative time-out becomes 0, so kConfiguredTimeout must have been replaced before this
    // point.
    TimedRead(const char* logText, SOCKET socket, const char* peerText, BYTE* buffer, DWORD wanted,
              std::chrono::seconds timeout)
        : m_tag(platform::formatString("%s:%s", logText, "ReadSocketWithTimeout")), m_socket(socket),
          m_peerText(peerText), m_buffer(buffer), m_wanted(wanted),
          m_timeout(std::max(timeout.count(), std::time_t{0})), m_start(platform::clock().now()) {}

    // Passes until every byte arrived or something stopped the read.
    DWORD run() {
        std::time_t remaining = m_timeout;
        // A request for zero bytes is complete from the start and succeeds without touching the
        // socket.
        bool more = !complete();
        while (more) {
            // The order matters. A pass comes first, so even a time-out of 0 gets one look at the
            // socket, and completion is tested before the time, so a read whose last bytes arrive
            // late still succeeds.
            more = pass(remaining) && !complete() && withinTime(remaining) && allowedToRun();
            if (more)
                pauseBetweenPasses();
        }
        logEnd();
        return m_received;
    }

    [[nodiscard]] bool complete() const { return m_received == m_wanted; }

private:
    // False when the read stops here.
    bool pass(std::time_t remaining) {
        // Waits for data no longer than the time left, then receives once.
        switch (platform::net::waitReadable(m_socket, std::chrono::seconds(remaining))) {
        case platform::net::WaitResult::failed:
            return stopWithSocketError(":Case Socket Error", TRACE_WARNING);
        case platform::net::WaitResult::timedOut:
            return stop(":Case 0", "*** timeout return from select ***");
        case platform::net::WaitResult::readable:
            break;
        }
        // Asking for just the missing bytes keeps the receive within the buffer. SocketRecv
        // changes count to what arrived, which is then added.
        DWORD count = m_wanted - m_received;
        if (!SocketRecv(m_tag.c_str(), m_peerText, m_socket, m_buffer + m_received, count, 0))
            return stopWithSocketError(":Case 1", TRACE_DEBUG4);
        m_received += count;
        return true;
    }

    bool withinTime(std::time_t& remaining) {
        const std::time_t elapsed = platform::clock().now() - m_start;
        // Works in whole seconds. With a time-out of 5, an elapsed 3 leaves 2 and an elapsed 5
        // leaves 0 for one more pass, while 6 stops the read.
        if (elapsed > m_timeout)
            return stop(":Timeout", "*** timeout ***");
        remaining = std::max<std::time_t>(m_timeout - elapsed, 0);
        return true;
    }

    bool allowedToRun() {
        if (applicationCanRun())
            return true;
        m_reason += ":!GetApp( )->m_bCanRun";
        return false;
    }

    // Returns false in every case, so a caller can note the reason and end the read in one
    // statement.
    bool stop(const char* reason, const char* line) {
        m_reason += reason;
        LogFormat(TRACE_WARNING, "%s: %s", m_tag.c_str(), line);
        RaiseTraceLevel(m_tag);
        return false;
    }

    bool stopWithSocketError(const char* reason, int level) {
        const DWORD error = platform::net::lastSocketError();
        m_reason += reason;
        LogFormat(level, "%s: *** failed (%d) **** %s", m_tag.c_str(), static_cast<int>(error),
                  ErrorCodeText(error).c_str());
        RaiseTraceLevel(m_tag);
        return false;
    }

    void logEnd() const {
        if (complete())
            LogFormat(TRACE_DEBUG1, "%s: OK", m_tag.c_str());
        else
            LogFormat(TRACE_WARNING, "%s: fail%s", m_tag.c_str(), m_reason.c_str());
    }

    std::string m_tag;
    SOCKET m_socket;
    // This text and the buffer below belong to the caller and must outlive the read.
    const char* m_peerText;
    BYTE* m_buffer;
    DWORD m_wanted;
    std::time_t m_timeout; // seconds
    std::time_t m_start;
    DWORD m_received = 0;
    std::string m_reason;
};

} // namespace

bool ReadSocketWithTimeout(const char* logText, SOCKET socket, const char* peerText, BYTE* buffer,
                           DWORD& count, std::chrono::seconds timeout) {
    // Count is left as it was here, so it does not tell the bytes received in this case.
    if (buffer == nullptr)
        return false;
    TimedRead read(logText, socket, peerText, buffer, count, timeout);
    // The wanted number was copied into the object, so count can now take the received one, after
    // a failure too.
    count = read.run();
    return read.complete();
}

bool ReadSocketDefaultTimeout(const char* logText, SOCKET socket, const char* peerText, BYTE* buffer,
                              DWORD& count, std::chrono::seconds timeout) {
    // Only the exact value -1 second selects the configured time-out; 0 is passed on as it is.
    const auto wait =
        timeout == kConfiguredTimeout ? std::chrono::seconds(ConfiguredTimeoutSeconds()) : timeout;
    return ReadSocketWithTimeout(logText, socket, peerText, buffer, count, wait);
}
