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
// Waits until everything written has left the line.
using PortDrainFunction = bool (*)(const char* logText, HANDLE port);
// Drops what has arrived and not been read.
using PortPurgeFunction = bool (*)(const char* logText, HANDLE port);
// Moves the port's own end of the line to another rate.
using PortRateFunction = bool (*)(const char* logText, HANDLE port, DWORD rate);
// Read and write time-outs of that many seconds each.
using PortTimeoutFunction = bool (*)(const char* logText, HANDLE port, DWORD seconds);

// A null operation is one the port does not have (a socket has no line to
// drain, purge or switch).
struct PortFunctions {
    PortReadFunction pReadFnc = nullptr;
    PortWriteFunction pWriteFnc = nullptr;
    PortOpenFunction pOpenDevFun = nullptr;
    PortCloseFunction pCloseDevFun = nullptr;
    PortDrainFunction pDrainFnc = nullptr;
    PortPurgeFunction pPurgeFnc = nullptr;
    PortRateFunction pRateFnc = nullptr;
    PortTimeoutFunction pTimeoutFnc = nullptr;
};
