#pragma once
// What ScanComPorts hands each SerialScanThread: the port to listen on, the
// fixed serial settings and the port with its operations. The thread copies the
// record at its start and works on its copy.

#include "Zorelo/device/IoWaitRecord.h"
#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/WinTypes.h"

#include <string>

inline constexpr DWORD kDeviceBaudRate = 57600;
inline constexpr DWORD kScanSecondsPerAttempt = 3;
inline constexpr DWORD kScanMode = 2;

// The device's line: 57600 baud, 8 data bits, no parity, one stop bit, no
// flow control, no handshake.
[[nodiscard]] PortConfig DevicePortConfig(std::string portName);

// A run flag that a copy of the record starts with the original's value.
struct CopiedRunFlag {
    RunFlag flag{TRUE};

    CopiedRunFlag() = default;
    CopiedRunFlag(const CopiedRunFlag& other) : flag(other.flag.load()) {}
    CopiedRunFlag& operator=(const CopiedRunFlag& other) {
        flag = other.flag.load();
        return *this;
    }
};

struct ScanParameters {
    BYTE lastCharacter = 0; // the last byte the answer reader saw
    IoWaitRecord waitRecord;
    CopiedRunFlag canRun; // the scan thread hands its flag to the answer reader
    DWORD comNumber = 0;
    DevicePort port; // opened for this scan, with the serial operations
    DWORD reserved1 = 0;
    BYTE connectionValueA = 0; // copied from the device thread, not used by the scan
    BYTE connectionValueB = 0;
    DWORD secondsPerAttempt = kScanSecondsPerAttempt;
    DWORD mode = kScanMode;
    DWORD deviceType = 0; // copied from the device thread, not used by the scan
    DWORD reserved2 = 0;
    WORD reserved3 = 0;
    DWORD baudRate = kDeviceBaudRate; // reported when the device is heard
    DWORD portCount = 0;
    PortConfig portConfig;
};
