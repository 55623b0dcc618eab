#pragma once
// The process-wide state that the device threads and the server session
// share: the one open device port, the USB interface type, the timer lock,
// the removal counter and the values the port scan leaves for the device
// thread. Most setters log, so that the device log shows who changed what.
//
// Values that more than one thread touches are atomics, the port handle
// too: only the thread that owns the port (or a scan it waits for) changes
// it, but TimerThread reads it.

#include "platform/WinTypes.h"

#include <array>
#include <atomic>
#include <mutex>

inline constexpr DWORD USB_TYPE_NONE = 0;
inline constexpr DWORD USB_TYPE_HIGHSPEED = 1;
inline constexpr DWORD USB_TYPE_SERIALCONVERTER = 2;

// What the scan thread heard.
inline constexpr DWORD SCAN_MODE_BOOT_LOADER = 1;
inline constexpr DWORD SCAN_MODE_APPLICATION = 2;

inline constexpr std::size_t kComPortCount = 256;

extern std::atomic<DWORD> g_dwType;    // USB interface type
extern std::atomic<DWORD> g_dwDevice;  // device type of the last START answer; -1 before any
extern std::atomic<DWORD> g_dwPort;    // COM number of the connected device, 0 = none
extern std::atomic<DWORD> g_bTimerRun; // TimerThread runs while set
extern std::atomic<LONG> g_cRemovals;  // -1 no device event yet, 0 none pending, n removals to handle
extern std::mutex g_csRemovals;        // guards every write of g_cRemovals
extern std::atomic<DWORD> g_dwBackgroundThreadId;
extern std::atomic<DWORD> g_bPassThroughStarted; // set when a pass-through was granted; never cleared
extern std::atomic<BYTE> g_bServerSessionActive;
extern std::atomic<DWORD> g_dwCountryCode; // of the connected device's settings
extern std::atomic<BYTE> g_bDeviceFound;   // the last scan found and connected the device
extern std::atomic<DWORD> g_dwScanMode;
extern std::atomic<DWORD> g_bScanThreadRunning;
extern std::atomic<DWORD> g_dwFoundBaudRate; // -1 until the device is heard
// "AT" CR LF announcements heard per COM number, counted across scans.
extern std::array<std::atomic<DWORD>, kComPortCount> g_adwBootLoaderAnnouncements;
extern std::atomic<DWORD> dwErrCharCount; // error bytes the answer reader counted during scans

// The shared port handle as a plain one, for a caller that assigns it or
// closes it through a reference; what the caller leaves in it is stored
// back when the full expression ends.
class PortHandleReference {
public:
    explicit PortHandleReference(std::atomic<HANDLE>& shared) : m_shared(shared), m_handle(shared.load()) {}
    ~PortHandleReference() { m_shared.store(m_handle); }
    PortHandleReference(const PortHandleReference&) = delete;
    PortHandleReference& operator=(const PortHandleReference&) = delete;

    operator HANDLE&() { return m_handle; }
    PortHandleReference& operator=(HANDLE handle) {
        m_handle = handle;
        return *this;
    }

private:
    std::atomic<HANDLE>& m_shared;
    HANDLE m_handle;
};

// The one open device port.
[[nodiscard]] HANDLE getPort();
// Logs the caller and the handle; the reference lets the caller assign or close it.
PortHandleReference getWPort(const char* callerText);
// Logs whether a valid handle is being replaced, and replaces it in any case.
void setPort(const char* callerText, HANDLE handle);
[[nodiscard]] bool IsPortInvalid();

[[nodiscard]] DWORD getUSBType();
// Logs the caller and the current type; the caller assigns through the reference.
std::atomic<DWORD>& setUSBType(const char* callerText);

// The timer lock: while held, TimerThread posts no WM_TIMER.
void TimerLock(const char* callerText, bool lock);
[[nodiscard]] bool IsTimerLocked();

// True while removals are waiting to be handled. Reads without the lock.
bool DeviceBeenRemoved(const char* callerText);
// The counter's writers, each under g_csRemovals: an arrival or a found
// device ends "no device event yet"; a removal counts one up; the device
// thread counts a handled removal down.
void CountDeviceArrival();
void CountDeviceRemoval();
void CountRemovalHandled();

// Where closing the port threw.
enum PortCloseSite : int {
    PORT_CLOSE_BEFORE_SCAN = 1,
    PORT_CLOSE_REMOVAL = 3,
    PORT_CLOSE_KEEP_ALIVE_AFTER_PASS_THROUGH = 4,
    PORT_CLOSE_SETTINGS_AFTER_PASS_THROUGH = 6,
    PORT_CLOSE_KEEP_ALIVE_ON_TIMER = 7,
    PORT_CLOSE_SET_DEVICE_IDLE = 8,
    PORT_CLOSE_WAYPOINTS_WITHOUT_HEAD = 9,
    PORT_CLOSE_MILEAGE_WITHOUT_HEAD = 10,
    PORT_CLOSE_DELETE_LOCATION_WITHOUT_HEAD = 11,
    PORT_CLOSE_SETTINGS_WRITE = 12,
    PORT_CLOSE_SETTINGS_WRITE_EMPTY_BUFFER = 13,
    PORT_CLOSE_OLDER_SETTINGS_WRITE = 14,
    PORT_CLOSE_SAVE_SETTINGS_WITHOUT_HEAD = 15,
    PORT_CLOSE_COMMAND_WRITE = 16,
    PORT_CLOSE_COMMAND_WITHOUT_HEAD = 17,
    PORT_CLOSE_REOPEN_PORT = 18,
    PORT_CLOSE_THREAD_END = 19,
};

void ReportPortCloseException(int site);
