#pragma once
// The port operations that every device routine is written against, so that
// a serial port and a socket serve the same protocol code.

#include "platform/WinTypes.h"

#include <string>

// An overlapped I/O record: never passed, since ports are opened without overlapped I/O.
struct OverlappedRecord;

// Flow modes of PortConfig.
inline constexpr DWORD PORT_FLOW_XONXOFF = 0;
inline constexpr DWORD PORT_FLOW_HARDWARE = 1;
inline constexpr DWORD PORT_FLOW_NONE = 2;

// The serial settings OpenComPort reads.
struct PortConfig {
    std::string portName; // the device path, e.g. /dev/ttyUSB0
    DWORD baudRate = 0;
    DWORD dataBits = 0; // low byte used
    DWORD parity = 0;   // Windows parity code, low byte used
    DWORD stopBits = 0; // Windows code (0 = one stop bit), low byte used
    DWORD flowMode = 0;
    std::string secondText; // not read by OpenComPort
    DWORD noHandshake = 0;  // in hardware mode, non-zero leaves CTS/RTS handshaking off
};

using PortReadFunction = bool (*)(const char* logText, HANDLE port, const char* portName, BYTE* buffer,
                                  DWORD count, DWORD& bytesRead, OverlappedRecord* overlapped);
using PortWriteFunction = bool (*)(const char* logText, HANDLE port, const char* portName, const BYTE* buffer,
                                   DWORD count, DWORD& bytesWritten, OverlappedRecord* overlapped);
using PortOpenFunction = HANDLE (*)(const char* logText, const PortConfig& config);
// Leaves INVALID_HANDLE_VALUE in port whatever the outcome.
using PortCloseFunction = bool (*)(const char* logText, HANDLE& port);

struct PortFunctions {
    PortReadFunction pReadFnc = nullptr;
    PortWriteFunction pWriteFnc = nullptr;
    PortOpenFunction pOpenDevFun = nullptr;
    PortCloseFunction pCloseDevFun = nullptr;
};
