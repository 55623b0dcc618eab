#pragma once
// Finding the device: every port described as its USB serial converter is
// opened in turn and listened on by one SerialScanThread; a port where the
// application (or the boot loader) announced itself goes on to the
// connection sequence.

#include "Zorelo/device/DeviceConnection.h"
#include "Zorelo/device/DeviceThreadsDialog.h"
#include "Zorelo/device/IoWaitRecord.h"
#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <ctime>

inline constexpr int kScanAttempts = 5;
inline constexpr DWORD kAnnouncementTimeout = 10; // seconds, each read
inline constexpr int kPortOpenAttempts = 4;
inline constexpr auto kPortOpenPause = std::chrono::milliseconds(100);
inline constexpr auto kScanThreadPoll = std::chrono::milliseconds(100);
// The third "AT" CR LF on a port, counted across scans, finds the boot loader.
inline constexpr DWORD kBootLoaderAnnouncements = 3;

// What a scan fills in for the device thread, and what it needs of it.
struct ScanTarget {
    PortConfig& config;           // the port found, at the rate it was heard
    DeviceConnection& connection; // what the connection sequence learnt
    const IoWaitRecord& waitRecord;
    const RunFlag& canRun;
    DWORD timeout; // T, seconds
};

// True when a device was connected (g_bDeviceFound). The port that led to
// the connection stays open as the global port; every other is closed.
[[nodiscard]] bool ScanComPorts(const ScanTarget& target, DeviceThreadsDialog& dialog);

// Thread procedure: listens on one open port for the device's announcement.
// The parameter is the ScanParameters record, copied at once.
UINT SerialScanThread(void* scanParameters);
