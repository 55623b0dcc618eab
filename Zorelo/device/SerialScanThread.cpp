/*
 * Listens on one open port for the text a device announces itself with, and tells the scan the
 * result through globals. SerialScanThread copies its parameters, lets a PortListener read until
 * something ends the loop, closes the port if no device was found and then clears
 * g_bScanThreadRunning. The listener reads an announcement and judges it: one from the application
 * is enough, while the boot loader's have to add up to kBootLoaderAnnouncements, a count that
 * BootLoaderCount carries over from one scan of the port to the next.
 */
#include "Zorelo/device/PortScan.h"

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ScanParameters.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/messages/ThreadId.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kApplicationAnnouncement = "ATV0";
constexpr std::string_view kBootLoaderAnnouncement = "AT\r\n";
constexpr DWORD kAnnouncementTail = 4; // bytes read after the 'A'
constexpr BYTE kAnnouncementStart = 'A';

enum class Heard { nothing, application, bootLoader };

// The boot-loader announcements of one port, kept across scans.
class BootLoaderCount {
public:
    // A port number outside the array gets no counter: its announcements are still counted, but
    // only within this scan.
    explicit BootLoaderCount(DWORD comNumber)
        : m_counter(comNumber < kComPortCount ? &g_adwBootLoaderAnnouncements[comNumber] : nullptr),
          m_count(m_counter ? m_counter->load() : 0) {}
    // The count is worked on in m_count and stored back only here, so later scans see it once the
    // listener is gone.
    ~BootLoaderCount() {
        if (m_counter)
            *m_counter = m_count;
    }
    BootLoaderCount(const BootLoaderCount&) = delete;
    BootLoaderCount& operator=(const BootLoaderCount&) = delete;

    // True on the announcement that makes the port a boot loader's.
    bool countAnnouncement() { return ++m_count >= kBootLoaderAnnouncements; }
    void reset() { m_count = 0; }

private:
    std::atomic<DWORD>* m_counter;
    DWORD m_count;
};

class PortListener {
public:
    explicit PortListener(const ScanParameters& scan) : m_scan(scan) {}

    // Reads announcements until the device is heard, the time or the attempts run out, or a removal comes.
    void listen() {
        int attempts = 0;
        while (g_dwPort == 0 && !g_bDeviceFound && attempts < kScanAttempts) {
            if (DeviceBeenRemoved("SerialScanThread"))
                break;
            // A boot-loader announcement sets the attempts back to 0, and the increment below
            // makes them 1. A port that keeps announcing is therefore bounded by the time limit
            // rather than by the attempts.
            if (judge(readAnnouncement(attempts)))
                attempts = 0;
            if (g_bDeviceFound)
                break;
            if (elapsedSeconds() > timeLimit())
                break;
            ++attempts;
        }
    }

    [[nodiscard]] std::time_t elapsedSeconds() const { return platform::clock().now() - m_started; }

private:
    [[nodiscard]] std::time_t timeLimit() const {
        // With 3 seconds per attempt, 10 attempts would give 10 * 3 + 2 = 32 seconds.
        return static_cast<std::time_t>(kScanAttempts * m_scan.secondsPerAttempt + 2);
    }

    [[nodiscard]] std::optional<Heard> readAnnouncement(int attempt) {
        std::array<BYTE, 1 + kAnnouncementTail> buffer{};
        DWORD bytesRead = 0;
        AnswerReadState state;
        // The error count lives in a global between reads: it goes into the state here and comes
        // back after the call, whether or not the read worked.
        state.errorCharCount = dwErrCharCount;
        const ReadContext announcement{.severity = TRACE_WARNING,
                                       .logText = "[SSTd]",
                                       .port = m_scan.port,
                                       .portName = m_scan.portConfig.portName.c_str(),
                                       .timeout = kAnnouncementTimeout,
                                       .category = 2,
                                       .expectedFirst = kAnnouncementStart,
                                       .canRun = &m_scan.canRun.flag};
        const int result = ReadDataFromDev(announcement, state, buffer.data(), kAnnouncementTail, bytesRead);
        dwErrCharCount = state.errorCharCount;
        if (result != READ_OK) {
            LogFormat(TRACE_DEBUG2, "[SSTd] Thread ID 0x%X failed to ReadDataFromDev, attempt #%d",
                      platform::currentThreadId(), attempt);
            g_bDeviceFound = 0;
            return std::nullopt;
        }
        // The view covers the first four of the buffer's five bytes, the 'A' included: A, T, V, 0
        // for the application and A, T, CR, LF for the boot loader.
        const std::string_view text(reinterpret_cast<const char*>(buffer.data()), kAnnouncementTail);
        if (text == kApplicationAnnouncement)
            return Heard::application;
        if (text == kBootLoaderAnnouncement)
            return Heard::bootLoader;
        return Heard::nothing;
    }

    // True when the attempts start again.
    bool judge(std::optional<Heard> heard) {
        // A failed read arrives as an empty optional, equals neither value and so costs an
        // attempt.
        if (heard == Heard::application) {
            found();
            LogFormat(TRACE_DEBUG2, "[SSTd] Application is connected at %u on COM%d", m_scan.baudRate,
                      m_scan.comNumber);
            g_dwScanMode = SCAN_MODE_APPLICATION;
            return false;
        }
        if (heard == Heard::bootLoader) {
            LogMessage("[SSTd] Bootloader signal received\n", TRACE_DEBUG3);
            // The count may come from earlier scans: stored one short of kBootLoaderAnnouncements,
            // the first announcement heard here already finds the device.
            if (m_bootLoader.countAnnouncement()) {
                found();
                LogFormat(TRACE_DEBUG2, "[SSTd] Bootloader is connected at %u on COM%d", m_scan.baudRate,
                          m_scan.comNumber);
            }
            g_dwScanMode = SCAN_MODE_BOOT_LOADER;
            return true;
        }
        return false;
    }

    void found() {
        g_bDeviceFound = 1;
        g_dwPort = m_scan.comNumber;
        g_dwFoundBaudRate = m_scan.baudRate;
        // The destructor stores this 0, so the next scan of the port counts from the start.
        m_bootLoader.reset();
    }

    const ScanParameters& m_scan;
    const std::time_t m_started = platform::clock().now();
    BootLoaderCount m_bootLoader{m_scan.comNumber};
};

// The port handed to the scan is the global port: closing it through the
// global leaves no stale handle behind for the next scan to close again.
void closeUnansweredPort(const ScanParameters& scan) {
    const std::string text = platform::formatString("[SSTd] Closing port COM%u", scan.comNumber);
    (void)scan.port.functions.pCloseDevFun(text.c_str(), getWPort(text.c_str()));
    TimerLock("SerialScanThread", false);
}

} // namespace

UINT SerialScanThread(void* scanParameters) {
    ScanParameters scan = *static_cast<const ScanParameters*>(scanParameters);
    scan.secondsPerAttempt = kScanSecondsPerAttempt;
    g_bDeviceFound = 0;
    std::time_t elapsed = 0;
    {
        // The listener's block ends before the running flag is cleared, so the count is stored by
        // the time the next scan can start.
        PortListener listener(scan);
        LogFormat(TRACE_DEBUG2, "[SSTd] SerialScanThread - ID 0x%X started for COM%d, baud rate %d",
                  platform::currentThreadId(), scan.comNumber, scan.baudRate);
        listener.listen();
        elapsed = listener.elapsedSeconds();
    }
    if (!g_bDeviceFound)
        closeUnansweredPort(scan);
    ThreadExitReport(
        platform::formatString("[SSTd] COM %u after %d seconds", scan.comNumber, static_cast<int>(elapsed))
            .c_str(),
        nullptr);
    // Lets listenOnPort go on, so it has to come after the results are set and an unanswered port
    // is closed.
    g_bScanThreadRunning = 0;
    return 0;
}
