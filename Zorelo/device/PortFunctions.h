#pragma once
// The port operations that every device routine is written against, so that
// a serial port and a socket serve the same protocol code.

#include "platform/WinTypes.h"

#include <string>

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

// Ports are opened without overlapped I/O: a transfer takes no overlapped record.
using PortReadFunction = bool (*)(const char* logText, HANDLE port, const char* portName, BYTE* buffer,
                                  DWORD count, DWORD& bytesRead);
using PortWriteFunction = bool (*)(const char* logText, HANDLE port, const char* portName, const BYTE* buffer,
                                   DWORD count, DWORD& bytesWritten);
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

// An open port with the operations that work on it, which travel together so
// that a handle is never handed to another port's operations. An operation
// the port lacks fails.
struct DevicePort {
    HANDLE handle = INVALID_HANDLE_VALUE;
    PortFunctions functions;

    bool Read(const char* logText, const char* portName, BYTE* buffer, DWORD count, DWORD& bytesRead) const {
        if (functions.pReadFnc)
            return functions.pReadFnc(logText, handle, portName, buffer, count, bytesRead);
        bytesRead = 0;
        return false;
    }
    bool Write(const char* logText, const char* portName, const BYTE* buffer, DWORD count,
               DWORD& bytesWritten) const {
        if (functions.pWriteFnc)
            return functions.pWriteFnc(logText, handle, portName, buffer, count, bytesWritten);
        bytesWritten = 0;
        return false;
    }
    bool Drain(const char* logText) const {
        return functions.pDrainFnc && functions.pDrainFnc(logText, handle);
    }
    bool Purge(const char* logText) const {
        return functions.pPurgeFnc && functions.pPurgeFnc(logText, handle);
    }
    bool SetRate(const char* logText, DWORD rate) const {
        return functions.pRateFnc && functions.pRateFnc(logText, handle, rate);
    }
};
