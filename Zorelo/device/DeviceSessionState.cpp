/*
 * Holds the state shared by the device threads and the server session. The port handle and the
 * timer lock are local here and reached only through functions, while the other values are open to
 * direct use. The removal counter has three writers that test and change it under one mutex,
 * because the atomic alone would not make the two steps one.
 */
#include "Zorelo/device/DeviceSessionState.h"

#include "Zorelo/device/ComPort.h"
#include "common/Utility.h"

std::atomic<DWORD> g_dwType{USB_TYPE_NONE};
std::atomic<DWORD> g_dwDevice{static_cast<DWORD>(-1)};
std::atomic<DWORD> g_dwPort{0};
std::atomic<DWORD> g_bTimerRun{1};
std::atomic<LONG> g_cRemovals{-1};
std::mutex g_csRemovals;
std::atomic<DWORD> g_dwBackgroundThreadId{0};
std::atomic<DWORD> g_bPassThroughStarted{0};
std::atomic<BYTE> g_bServerSessionActive{0};
std::atomic<DWORD> g_dwCountryCode{0};
std::atomic<BYTE> g_bDeviceFound{0};
std::atomic<DWORD> g_dwScanMode{0};
std::atomic<DWORD> g_bScanThreadRunning{0};
std::atomic<DWORD> g_dwFoundBaudRate{static_cast<DWORD>(-1)};
std::array<std::atomic<DWORD>, kComPortCount> g_adwBootLoaderAnnouncements{};
std::atomic<DWORD> dwErrCharCount{static_cast<DWORD>(-1)};

namespace {

std::atomic<HANDLE> g_hPort{INVALID_HANDLE_VALUE};
// Held from the start: the first WM_TIMER comes only after a connection.
std::atomic<BYTE> g_bTimerLock{1};

} // namespace

HANDLE getPort() {
    return g_hPort;
}

// Use the result within one expression. It works on a copy of the handle and stores that copy back
// when destroyed, so a named one kept longer would overwrite a setPort made in between.
PortHandleReference getWPort(const char* callerText) {
    LogFormat(TRACE_DEBUG1, "%s:%s: 0x%04x", callerText, "getWPort ", HandleLogValue(g_hPort));
    return PortHandleReference(g_hPort);
}

// The previous handle is logged but not closed; whoever replaces a valid one must have closed it
// first, as OnRemoval does through DropPort.
void setPort(const char* callerText, HANDLE handle) {
    const HANDLE previous = g_hPort;
    const char* state = previous == INVALID_HANDLE_VALUE ? "OK" : "*** ALREADY VALID ***";
    LogFormat(TRACE_DEBUG1, "%s:%s: %s 0x%04x (prev: 0x%04x)", callerText, "setPort ", state,
              HandleLogValue(handle), HandleLogValue(previous));
    g_hPort = handle;
}

bool IsPortInvalid() {
    return g_hPort == INVALID_HANDLE_VALUE;
}

DWORD getUSBType() {
    return g_dwType;
}

std::atomic<DWORD>& setUSBType(const char* callerText) {
    LogFormat(TRACE_DEBUG1, "%s:%s %u", callerText, "setUSBType", g_dwType.load());
    return g_dwType;
}

void TimerLock(const char* callerText, bool lock) {
    LogFormat(TRACE_DEBUG2, "%s:%s <%s>", callerText, "TimerLock", lock ? "lock" : "unlock");
    g_bTimerLock = lock ? 1 : 0;
}

bool IsTimerLocked() {
    return g_bTimerLock != 0;
}

bool DeviceBeenRemoved(const char* callerText) {
    // Read once, so that the log lines and the result speak of the same count even if another
    // thread changes it.
    const LONG count = g_cRemovals;
    if (count > 0)
        LogFormat(TRACE_DEBUG2, "Removal count = %d", count);
    const bool removed = count != -1 && count != 0;
    LogFormat(TRACE_DEBUG4, "%s:%s: device <%s> (count: %d)", callerText, "DeviceBeenRemoved",
              removed ? "removed" : "not removed", count);
    return removed;
}

// Turns only -1 into 0. Removals still waiting are kept: a count of 2 stays 2.
void CountDeviceArrival() {
    const std::lock_guard lock(g_csRemovals);
    if (g_cRemovals == -1)
        g_cRemovals = 0;
}

void CountDeviceRemoval() {
    const std::lock_guard lock(g_csRemovals);
    // From -1 the count must go straight to 1; adding one would give 0, and the first removal
    // would be lost.
    if (g_cRemovals == -1)
        g_cRemovals = 1;
    else
        ++g_cRemovals;
}

void CountRemovalHandled() {
    const std::lock_guard lock(g_csRemovals);
    // Never counts below 0, because -1 has its own meaning of no device event yet.
    if (g_cRemovals > 0)
        --g_cRemovals;
}

void ReportPortCloseException(int site) {
    LogFormat(TRACE_ERROR, "[BGTd] Port handle close %02d - EXCEPTION THROWN", site);
}
